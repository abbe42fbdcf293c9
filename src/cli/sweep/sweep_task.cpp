#include "cli/sweep/sweep_task.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/cli_errors.h"
#include "cli/config/easy_square.h"
#include "cli/run/held_run.h"
#include "cli/run/interrupt_guard.h"
#include "cli/run/resume_plan.h"
#include "cli/run/run_session.h"
#include "cli/standard_error.h"
#include "cli/sweep/sweep_changes.h"
#include "cli/sweep/sweep_record.h"
#include "cli/sweep/sweep_result.h"
#include "cli/sweep/sweep_settings.h"
#include "cli/sweep/sweep_tasks.h"
#include "kelvora/atomic_file.h"
#include "kelvora/checkpoint_io.h"
#include "kelvora/config_io.h"
#include "kelvora/extended_text.h"
#include "kelvora/file_path.h"
#include "kelvora/run_stats.h"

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

RunPlan FreshPlan(const SweepPlan& plan, std::int64_t index, const TaskFiles& files) {
  RunPlan p;
  p.command = "sweep";
  p.out = files.out;
  p.targetStep = plan.steps;
  const TaskSwitches switches = TaskSwitchesOf(plan, index);
  p.step.Cool = switches.cool;
  p.step.Fv = switches.fv;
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

// The task's folder is the sweep's own: a link planted there is refused,
// never written through.
void WriteFileIn(const std::string& path, const std::string& text) {
  NamingPath(path, [&] { WriteFileAtomically(path, text, LinkPolicy::Refuse); });
}

void WriteResult(const TaskFiles& files, const Model& m, const RunOutcome& outcome,
                 double seconds, int threads) {
  const RunStats stats = ComputeRowStats(m, outcome.stepsDone, threads);
  TaskResult r;
  r.status = outcome.faultStep ? "fault" : "done";
  r.stepsDone = outcome.stepsDone;
  r.kineticEnergy = ExtendedToDecimal(stats.KineticEnergy);
  r.radiusOfGyration = ExtendedToDecimal(stats.RadiusOfGyration);
  r.faultStep = outcome.faultStep;
  r.faultMessage = OneLine(outcome.faultText);
  r.wallSeconds = seconds;
  if (stats.PotentialEnergy) r.potentialEnergy = ExtendedToDecimal(*stats.PotentialEnergy);
  if (stats.TotalEnergy) r.totalEnergy = ExtendedToDecimal(*stats.TotalEnergy);
  r.momentumX = ExtendedToDecimal(stats.MomentumX);
  r.momentumY = ExtendedToDecimal(stats.MomentumY);
  r.momentumZ = ExtendedToDecimal(stats.MomentumZ);
  r.warningStep = outcome.runawayStep;
  WriteFileIn(files.result, ResultLine(r));
}

// A task started by --jobs begins with the stop signals blocked, so that a
// stop sent before this process could note it waits instead of killing it;
// with the guard in place it is noted now.
void UnblockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : InterruptGuard::Caught) sigaddset(&signals, s);
  sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

int StoppedBeforeRun(std::int64_t index, bool quiet) {
  if (!quiet) {
    WriteStandardError("task " + std::to_string(index) + ": interrupted before its run began\n");
  }
  return ExitInterrupted;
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
          (folder / "result.csv").string(),
          (folder / TaskRecordName).string()};
}

RunLock HoldTask(const SweepPlan& plan, std::int64_t index) {
  const std::string folder = TaskFolder(plan, index);
  MakeFolder(FolderOf(folder));
  return HoldRun(folder);
}

int RunSweepTask(const SweepPlan& plan, std::int64_t index, const TaskRunOptions& options) {
  CheckIndex(plan, index);
  // From here to the end a stop request is noted, not obeyed at once, so
  // that no file is left half-written outside the run as well as in it.
  const InterruptGuard interrupt;
  UnblockStopSignals();
  // A start file that cannot be read stops the task before its lock makes
  // the plan's folder of tasks.
  if (plan.start.kind == SweepStart::File) LoadConfiguration(plan.start.file);
  const TaskFiles files = TaskFilesOf(plan, index);
  // Taken before the result is looked at, so that a task another process
  // is finishing is not taken for unfinished.
  const std::optional<RunLock> taskLock = HoldTaskUnlessStartedForIt(plan, index);
  SetAsideChangedTasks(plan, index, index, options.rerunChanged, options.quiet);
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
    // The task's own run log, wherever the folder is now: a task folder
    // copied or moved with its plan never writes into the old place.
    if (run.log) run.log->path = files.log;
    m = c.State;
  } else {
    // Recorded before any of the run's files exist, so that a task with
    // run files always says what made them.
    const std::string record = TaskRecordText(ExpectedRecord(plan, index, StartRecord(plan)));
    m = StartModel(plan, index, files);
    ApplyTaskSettings(m, plan, index);
    MakeFolder(files.folder);
    WriteFileIn(files.record, record);
    run = FreshPlan(plan, index, files);
  }
  run.step.Threads = options.threads;
  run.quiet = options.quiet;
  run.links = LinkPolicy::Refuse;
  if (interrupt.Interrupted()) return StoppedBeforeRun(index, options.quiet);
  RunOutcome outcome;
  const int status = RunSession(m, run, &outcome);
  if (status == ExitDone || status == ExitArithmeticFault) {
    WriteResult(files, m, outcome, std::chrono::duration<double>(Clock::now() - started).count(),
                options.threads);
  }
  return status;
}

}  // namespace kelvora::cli
