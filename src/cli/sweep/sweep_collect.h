#pragma once
// One table of a sweep's results, one row per task, for pandas and
// spreadsheets.

#include <string>
#include <vector>

#include "cli/sweep/sweep_plan.h"

namespace kelvora::cli {

// The header "task,status,<axis names>,kinetic_energy,radius_of_gyration,
// steps_done,fault_step,fault_message,wall_seconds,potential_energy,
// total_energy,momentum_x,momentum_y,momentum_z,warning" and a row per task
// (warning: the step of the runaway warning, empty when there was none).
// Status is that of the task's result ("done", "fault"), or "interrupted"
// (a checkpoint and no result: steps_done is the checkpoint's step),
// "pending" (not started) or "damaged" (a file of the task that cannot be
// read: the other cells of the row are empty but for the values the task
// is known to have). The axis values are those the task's settings record
// says it ran with, the plan's only for a task not started yet or started
// by an earlier version. Numbers are the shortest decimals that read back
// to the same 80-bit values, written unchanged; text cells that a
// spreadsheet would take for a formula get a leading apostrophe; cells a
// task lacks are empty. `notes` gets one line per task that is damaged or
// whose row differs from the plan, for standard error.
std::string CollectResults(const SweepPlan& plan, std::vector<std::string>& notes);

// A text cell as CSV: with a leading apostrophe when it begins with '=',
// '+', '-', '@', a tab or a carriage return, then quoted as CsvCell quotes.
std::string TextCell(const std::string& text);

}  // namespace kelvora::cli
