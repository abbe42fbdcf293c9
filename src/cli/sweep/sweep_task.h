#pragma once
// One task of a sweep, run in its own folder: OUT, run log, checkpoint and
// a one-line result. A task with a result is finished and not run again; a
// task with a checkpoint goes on from it, so that a scheduler may stop and
// restart a task at any time. A task is run by one process at a time: a
// second one exits at once with "<task folder> is in use by process <pid>
// on <host>". Everything the task writes in its folder refuses symbolic
// links: the folder is the tool's own.

#include <cstdint>
#include <string>

#include "cli/sweep/sweep_plan.h"
#include "kelvora/run_lock.h"

namespace kelvora::cli {

// The files of a task folder; `record` holds the settings it was started
// with (sweep_record.h).
struct TaskFiles {
  std::string folder, start, out, log, checkpoint, result, record;
};
TaskFiles TaskFilesOf(const SweepPlan& plan, std::int64_t index);

struct TaskRunOptions {
  int threads = 0;  // as run's --threads
  bool quiet = false;
  bool rerunChanged = false;  // move a folder of other settings aside instead of refusing
};

// Takes the run lock of task `index` (beside its folder, making the plan's
// folder of tasks when needed). Throws RunLockInUse when another process
// runs the task.
RunLock HoldTask(const SweepPlan& plan, std::int64_t index);

// Runs task `index` and returns the exit status of its run (that of the
// finished run when it has a result already; ExitInterrupted when stopped
// before its run began). Throws UsageError for an index out of range and
// FileError for a file step that fails or a folder made under other
// settings (sweep_changes.h).
int RunSweepTask(const SweepPlan& plan, std::int64_t index, const TaskRunOptions& options);

}  // namespace kelvora::cli
