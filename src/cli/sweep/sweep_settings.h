#pragma once
// A task's own model: the random start its seed gives, and the plan's
// settings with the task's axis values applied as `run --set` applies them.

#include <cstdint>

#include "cli/sweep/sweep_plan.h"
#include "kelvora/model.h"

namespace kelvora::cli {

// The plan's random start with the task's seed (from the seed axis, if any).
Model RandomStartModel(const SweepPlan& plan, std::int64_t index);

// The plan's [set] settings, then the task's axis values other than seed.
void ApplyTaskSettings(Model& m, const SweepPlan& plan, std::int64_t index);

// The settings ApplyTaskSettings applies, as "NAME=VALUE" words of --set.
std::vector<std::string> TaskAssignments(const SweepPlan& plan, std::int64_t index);

}  // namespace kelvora::cli
