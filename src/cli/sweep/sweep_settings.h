#pragma once
// A task's own model: the random start its seed gives, and the plan's
// settings with the task's axis values applied as `run --set` applies them.

#include <cstdint>

#include "cli/sweep/sweep_plan.h"
#include "kelvora/model.h"

namespace kelvora::cli {

// The plan's random start with the task's seed, taon count, box and speed
// where axes give them.
Model RandomStartModel(const SweepPlan& plan, std::int64_t index);

// Whether the task runs with Cool and the FV rules: the plan's, or its
// axes'.
struct TaskSwitches {
  bool cool = false;
  bool fv = true;
};
TaskSwitches TaskSwitchesOf(const SweepPlan& plan, std::int64_t index);

// The plan's [set] settings, then the task's axis values that are settings
// of `run --set` (not those of the start or the run's switches).
void ApplyTaskSettings(Model& m, const SweepPlan& plan, std::int64_t index);

// The settings ApplyTaskSettings applies, as "NAME=VALUE" words of --set.
std::vector<std::string> TaskAssignments(const SweepPlan& plan, std::int64_t index);

}  // namespace kelvora::cli
