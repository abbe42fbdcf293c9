// kelvora-cli sweep: the tasks of a sweep plan listed, run one at a time
// (for a scheduler), run all on this machine, collected into one table, or
// handed to Slurm as a job array.

#include <cstdio>
#include <filesystem>
#include <limits>

#include "cli/args.h"
#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/standard_error.h"
#include "cli/standard_output.h"
#include "cli/standard_streams.h"
#include "cli/sweep/sweep_changes.h"
#include "cli/sweep/sweep_collect.h"
#include "cli/sweep/sweep_collect_target.h"
#include "cli/sweep/sweep_help.h"
#include "cli/sweep/sweep_jobs.h"
#include "cli/sweep/sweep_plan.h"
#include "cli/sweep/sweep_slurm.h"
#include "cli/sweep/sweep_task.h"
#include "cli/sweep/sweep_tasks.h"
#include "kelvora/config_io.h"

namespace kelvora::cli {

namespace {

// Exactly one of these must be given; their order decides which pair a conflict message names,
// e.g. --task with --collect reports "--task and --collect".
constexpr const char* Modes[] = {"list", "task", "jobs", "collect", "slurm"};
// Options only the Slurm script uses; any other mode refuses them.
constexpr const char* SlurmOnly[] = {"partition", "time", "max-running"};
// Upper bound for --threads and --jobs, so their values fit the int they are cast to.
constexpr std::int64_t IntMax = std::numeric_limits<int>::max();

std::string Mode(const ParsedArgs& args) {
  std::string mode;
  for (const char* m : Modes) {
    if (!args.Has(m)) continue;
    if (!mode.empty()) throw UsageError(SweepCommandName, "--" + mode + " and --" + m + " cannot be combined");
    mode = m;
  }
  if (mode.empty()) throw UsageError(SweepCommandName, "give one of --list, --task, --jobs, --collect, --slurm");
  for (const char* o : SlurmOnly) {
    if (args.Has(o) && mode != "slurm") throw UsageError(SweepCommandName, std::string("--") + o + " needs --slurm");
  }
  if (args.Has("threads") && mode != "task" && mode != "jobs") {
    throw UsageError(SweepCommandName, "--threads needs --task or --jobs");
  }
  // --rerun-changed is allowed with --slurm because folders are checked and moved aside before the
  // script is printed.
  if (args.Has("rerun-changed") && mode != "task" && mode != "jobs" && mode != "slurm") {
    throw UsageError(SweepCommandName, "--rerun-changed needs --task, --jobs or --slurm");
  }
  return mode;
}

std::optional<int> Threads(const ParsedArgs& args) {
  const auto t = args.Value("threads");
  if (!t) return std::nullopt;
  // Zero is accepted here. For --task an absent value is also passed on as 0, while --jobs
  // receives the absence itself.
  return static_cast<int>(IntegerOption(SweepCommandName, "threads", *t, 0, IntMax));
}

std::string ExecutablePath() {
  std::error_code error;
  // The running binary found through Linux's /proc, so the script calls this same executable.
  const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw FileError("/proc/self/exe", error.message());
  return p.string();
}

int Slurm(const SweepPlan& plan, const ParsedArgs& args) {
  SlurmOptions o;
  o.tool = ExecutablePath();
  // Made absolute so the script does not depend on the directory it is run from.
  o.plan = std::filesystem::absolute(plan.path).string();
  o.tasks = TaskCount(plan);
  o.partition = args.Value("partition");
  o.time = args.Value("time");
  // --max-running must be at least 1; without it maxRunning keeps its default.
  if (const auto k = args.Value("max-running")) o.maxRunning = IntegerOption(SweepCommandName, "max-running", *k, 1);
  WriteStandardOutput(SlurmScript(o));
  return ExitDone;
}

// Every task folder is checked before anything runs or is handed to a
// scheduler, so that an edited plan stops the sweep whole, not task by task.
void SetAsideChanged(const SweepPlan& plan, const ParsedArgs& args) {
  SetAsideChangedTasks(plan, 0, TaskCount(plan) - 1, args.Has("rerun-changed"), args.Has("quiet"));
}

int Collect(const SweepPlan& plan, const std::string& out) {
  // The target is checked before any task file is read, so a refused --collect reads and writes
  // nothing.
  CheckCollectTarget(plan, out);
  std::vector<std::string> notes;
  const std::string csv = CollectResults(plan, notes);
  // Notes go to standard error before the table is written, and a failure to write them does not
  // stop the table.
  for (const std::string& n : notes) WriteStandardError(n + "\n");
  WriteTextArgument(out, csv);
  return ExitDone;
}

int Run(const std::string& mode, const SweepPlan& plan, const ParsedArgs& args) {
  if (mode == "list") {
    WriteStandardOutput(TaskListCsv(plan));
    return ExitDone;
  }
  if (mode == "task") {
    // Only the lower bound 0 is checked here; the index is then handed to RunSweepTask.
    const std::int64_t index = IntegerOption(SweepCommandName, "task", *args.Value("task"), 0);
    // This mode does not call SetAsideChanged; --rerun-changed and --quiet go to RunSweepTask
    // instead.
    return RunSweepTask(plan, index,
                        {Threads(args).value_or(0), args.Has("quiet"), args.Has("rerun-changed")});
  }
  if (mode == "jobs") {
    const auto jobs = static_cast<int>(IntegerOption(SweepCommandName, "jobs", *args.Value("jobs"), 1, IntMax));
    // All folders are checked before any job starts, so a refusal leaves every task unrun.
    SetAsideChanged(plan, args);
    return RunSweepJobs(plan, {jobs, Threads(args), args.Has("quiet")});
  }
  if (mode == "collect") return Collect(plan, *args.Value("collect"));
  // The only mode left is slurm.
  SetAsideChanged(plan, args);
  return Slurm(plan, args);
}

}  // namespace

int SweepCommand(const Words& words) {
  const ParsedArgs args = ParseArgs(
      SweepCommandName, words,
      {{"list", false}, {"task", true}, {"jobs", true}, {"collect", true}, {"slurm", false},
       {"partition", true}, {"time", true}, {"max-running", true}, {"threads", true},
       {"quiet", false}, {"rerun-changed", false}});
  // Help is handled before positionals are required, so --help works without a plan.
  if (args.help) return PrintHelp(SweepCommandName);
  RequirePositionals(SweepCommandName, args, {"PLAN.toml"});
  // The mode is checked before the plan is read, so an option mistake is reported without opening
  // PLAN.toml.
  const std::string mode = Mode(args);
  const SweepPlan plan = ReadSweepPlan(args.positionals[0]);
  return Run(mode, plan, args);
}

}  // namespace kelvora::cli
