/*
 * Builds the results table by reading each task's files in its folder. For each index Row takes
 * the tail cells from the result line when one exists, or from the checkpoint's step or nothing
 * otherwise, then splices the axis values in between the status cell and the rest. Every tail has
 * seven cells, status first.
 */
#include "cli/sweep_collect.h"

#include <filesystem>

#include "cli/checkpoint_io.h"
#include "cli/cli_errors.h"
#include "cli/config_io.h"
#include "cli/sweep_result.h"
#include "cli/sweep_task.h"
#include "cli/sweep_tasks.h"

namespace kelvora::cli {

namespace {

// The cells after the settings for a task without a result.
std::string UnfinishedCells(const TaskFiles& files) {
  // Status "pending" and six empty cells.
  if (!std::filesystem::exists(files.checkpoint)) return "pending,,,,,,";
  const Checkpoint c = ReadCheckpointFile(files.checkpoint);
  // Only steps_done is filled, with the checkpoint's step.
  return "interrupted,,," + std::to_string(c.Step) + ",,,";
}

std::string FinishedCells(const TaskResult& r) {
  return r.status + "," + r.kineticEnergy + "," + r.radiusOfGyration + "," +
         std::to_string(r.stepsDone) + "," + (r.faultStep ? std::to_string(*r.faultStep) : "") +
         "," + CsvCell(r.faultMessage) + "," + SecondsText(r.wallSeconds);
}

std::string Row(const SweepPlan& plan, std::int64_t index) {
  const TaskFiles files = TaskFilesOf(plan, index);
  std::string status;
  std::string tail;
  if (std::filesystem::exists(files.result)) {
    const std::optional<TaskResult> r = ParseResultLine(ReadTextFile(files.result));
    // A result file that does not parse stops the whole table rather than giving a wrong row.
    if (!r) throw FileError(files.result, "not a task result");
    tail = FinishedCells(*r);
  } else {
    tail = UnfinishedCells(files);
  }
  // Both tail builders put a comma after the status, so the split always finds one: "done,0.1,..."
  // for task 3 gives "3,done,<axis values>,0.1,...".
  const std::size_t comma = tail.find(',');
  std::string row = std::to_string(index) + "," + tail.substr(0, comma);
  for (const PlanSetting& v : TaskAxisValues(plan, index)) row += "," + CsvCell(v.value);
  return row + tail.substr(comma) + "\n";
}

}  // namespace

std::string CollectResults(const SweepPlan& plan) {
  std::string csv = "task,status";
  for (const SweepAxis& a : plan.axes) csv += "," + CsvCell(a.name);
  csv += ",kinetic_energy,radius_of_gyration,steps_done,fault_step,fault_message,wall_seconds\n";
  for (std::int64_t i = 0; i < TaskCount(plan); ++i) csv += Row(plan, i);
  return csv;
}

}  // namespace kelvora::cli
