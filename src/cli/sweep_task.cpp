#include "cli/sweep_task.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/checkpoint_io.h"
#include "cli/cli_errors.h"
#include "cli/config_io.h"
#include "cli/easy_square.h"
#include "cli/resume_plan.h"
#include "cli/run_session.h"
#include "cli/sweep_result.h"
#include "cli/sweep_settings.h"
#include "cli/sweep_tasks.h"
#include "kelvora/atomic_file.h"
#include "kelvora/run_stats.h"
#include "cli/extended_text.h"
#include "cli/held_run.h"
#include "kelvora/file_path.h"
#include "cli/standard_error.h"

namespace kelvora::cli {

namespace {

using Clock = std::chrono::steady_clock;

void CheckIndex(const SweepPlan& plan, std::int64_t index) {
  const std::int64_t n = TaskCount(plan);
  if (index < 0 || index >= n) {
    throw UsageError("sweep", "--task " + std::to_string(index) + " is out of range: the plan has " +
                                  std::to_string(n) + " tasks, 0 .. " + std::to_string(n - 1));
  }
}

void MakeFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw FileError(folder, error.message());
}

// The start every task of the plan begins from, before the task's settings.
// A built start is saved in the task folder and read back from there, so
// that the task runs exactly what `run` runs from that file.
Model StartModel(const SweepPlan& plan, std::int64_t index, const TaskFiles& files) {
  if (plan.start.kind == SweepStart::File) return LoadConfiguration(plan.start.file);
  Model m = plan.start.kind == SweepStart::Square ? EasySquareModel()
                                                  : RandomStartModel(plan, index);
  MakeFolder(files.folder);
  SaveConfiguration(m, files.start, LinkPolicy::Refuse);
  return LoadConfiguration(files.start);
}

RunPlan FreshPlan(const SweepPlan& plan, const TaskFiles& files) {
  RunPlan p;
  p.command = "sweep";
  p.out = files.out;
  p.targetStep = plan.steps;
  p.step.Cool = plan.cool;
  p.step.Fv = plan.fv;
  p.log = GrowingOutputPlan{files.log, plan.logEvery, std::nullopt};
  p.checkpoint = files.checkpoint;
  p.checkpointEvery = plan.checkpointEvery;
  return p;
}

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

void WriteResult(const TaskFiles& files, const Model& m, const RunOutcome& outcome,
                 double seconds) {
  const RunStats stats = ComputeRunStats(m, outcome.stepsDone);
  TaskResult r;
  r.status = outcome.faultStep ? "fault" : "done";
  r.stepsDone = outcome.stepsDone;
  r.kineticEnergy = ExtendedToDecimal(stats.KineticEnergy);
  r.radiusOfGyration = ExtendedToDecimal(stats.RadiusOfGyration);
  r.faultStep = outcome.faultStep;
  r.faultMessage = OneLine(outcome.faultText);
  r.wallSeconds = seconds;
  NamingPath(files.result,
             [&] { WriteFileAtomically(files.result, ResultLine(r), LinkPolicy::Refuse); });
}

// A finished task is not run again; its status is that of its run.
std::optional<int> FinishedStatus(const TaskFiles& files, std::int64_t index, bool quiet) {
  if (!std::filesystem::exists(files.result)) return std::nullopt;
  const std::optional<TaskResult> r = ParseResultLine(ReadTextFile(files.result));
  if (!r) throw FileError(files.result, "not a task result; remove it to run the task again");
  if (!quiet) {
    WriteStandardError("task " + std::to_string(index) + ": finished already (" + r->status + ")\n");
  }
  return r->status == "done" ? ExitDone : ExitArithmeticFault;
}

// `sweep --jobs` holds the lock of each task it starts until the task's
// process ends; that process runs under its parent's lock.
std::optional<RunLock> HoldTaskUnlessStartedForIt(const SweepPlan& plan, std::int64_t index) {
  try {
    return HoldTask(plan, index);
  } catch (const RunLockInUse& e) {
    if (e.holder().pid == static_cast<long long>(::getppid()) && e.holder().host == HostName()) {
      return std::nullopt;
    }
    throw;
  }
}

}  // namespace

TaskFiles TaskFilesOf(const SweepPlan& plan, std::int64_t index) {
  const std::filesystem::path folder = TaskFolder(plan, index);
  return {folder.string(),
          (folder / "start.kvl").string(),
          (folder / "out.kvl").string(),
          (folder / "run.csv").string(),
          (folder / "run.ckpt").string(),
          (folder / "result.csv").string()};
}

RunLock HoldTask(const SweepPlan& plan, std::int64_t index) {
  const std::string folder = TaskFolder(plan, index);
  MakeFolder(FolderOf(folder));
  return HoldRun(folder);
}

int RunSweepTask(const SweepPlan& plan, std::int64_t index, const TaskRunOptions& options) {
  CheckIndex(plan, index);
  // A start file that cannot be read stops the task before its lock makes
  // the plan's folder of tasks.
  if (plan.start.kind == SweepStart::File) LoadConfiguration(plan.start.file);
  const TaskFiles files = TaskFilesOf(plan, index);
  // Taken before the result is looked at, so that a task another process
  // is finishing is not taken for unfinished.
  const std::optional<RunLock> taskLock = HoldTaskUnlessStartedForIt(plan, index);
  if (const std::optional<int> status = FinishedStatus(files, index, options.quiet)) return *status;
  MakeFolder(files.folder);
  const RunLock checkpointLock = HoldRun(files.checkpoint);
  const auto started = Clock::now();
  Model m;
  RunPlan run;
  if (std::filesystem::exists(files.checkpoint)) {
    const Checkpoint c = ReadCheckpointFile(files.checkpoint);
    run = ResumePlan(c, files.checkpoint, files.out);
    run.command = "sweep";
    m = c.State;
  } else {
    m = StartModel(plan, index, files);
    ApplyTaskSettings(m, plan, index);
    MakeFolder(files.folder);
    run = FreshPlan(plan, files);
  }
  run.step.Threads = options.threads;
  run.quiet = options.quiet;
  run.links = LinkPolicy::Refuse;
  RunOutcome outcome;
  const int status = RunSession(m, run, &outcome);
  if (status == ExitDone || status == ExitArithmeticFault) {
    WriteResult(files, m, outcome, std::chrono::duration<double>(Clock::now() - started).count());
  }
  return status;
}

}  // namespace kelvora::cli
