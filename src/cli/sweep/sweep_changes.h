#pragma once
// Task folders made under other settings than the plan now gives. They are
// never reused: the sweep stops before running anything, or with
// --rerun-changed moves each aside (never deletes it) and runs the task
// again.

#include <cstdint>
#include <string>

#include "cli/sweep/sweep_plan.h"
#include "cli/sweep/sweep_record.h"

namespace kelvora::cli {

struct TaskFolderCheck {
  enum State {
    Unstarted,   // no folder, or none of a run's files in it: nothing to keep
    Same,        // its record gives the plan's settings
    Changed,     // its record gives others
    Unrecorded,  // a run's files but no record: started by an earlier version
    Damaged,     // a record that cannot be read
  } state = Unstarted;
  std::string why;  // Changed: the first difference; Damaged: the reason
};

// Whether any of a run's files (OUT, run log, checkpoint, result) is in
// task `index`'s folder.
bool TaskHasRunFiles(const SweepPlan& plan, std::int64_t index);

// The state of task `index`'s folder, `start` from StartRecord.
TaskFolderCheck CheckTaskFolder(const SweepPlan& plan, std::int64_t index, const TaskRecord& start);

// For every task from `first` to `last` whose folder must not be reused:
// throws FileError naming the first, or with `rerunChanged` moves its
// folder aside, saying so on standard error unless `quiet`.
void SetAsideChangedTasks(const SweepPlan& plan, std::int64_t first, std::int64_t last,
                          bool rerunChanged, bool quiet);

// Renames `folder` to `folder.old-<n>` with the smallest n from 1 that is
// free, without ever replacing anything. Returns the new name.
std::string MoveAside(const std::string& folder);

}  // namespace kelvora::cli
