#pragma once
// One table of a sweep's results, one row per task, for pandas and
// spreadsheets.

#include <string>

#include "cli/sweep_plan.h"

namespace kelvora::cli {

// The header "task,status,<axis names>,kinetic_energy,radius_of_gyration,
// steps_done,fault_step,fault_message,wall_seconds" and a row per task.
// Status is that of the task's result ("done", "fault"), or "interrupted"
// (a checkpoint and no result: steps_done is the checkpoint's step) or
// "pending" (not started). Numbers are the shortest decimals that read back
// to the same 80-bit values; cells a task lacks are empty.
std::string CollectResults(const SweepPlan& plan);

}  // namespace kelvora::cli
