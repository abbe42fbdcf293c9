#pragma once
// The tasks of a sweep plan: every combination of its axes' values,
// numbered from 0 with the last axis varying fastest (as nested loops with
// the first axis outermost), and the folder each task runs in.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/sweep/sweep_plan.h"

namespace kelvora::cli {

// The product of the axes' sizes; 1 for a plan without axes.
std::int64_t TaskCount(const SweepPlan& plan);

// Task `index`'s value of every name of every axis, in the order of the
// axes and of their names.
std::vector<PlanSetting> TaskAxisValues(const SweepPlan& plan, std::int64_t index);

// Every name of every axis, in that order: the tables' axis columns.
std::vector<std::string> AxisColumns(const SweepPlan& plan);

// "PLAN.d/task-0007": four digits at least, more when the plan needs them.
std::string TaskFolder(const SweepPlan& plan, std::int64_t index);

// The tasks as CSV: "task" and one column per axis name, one row per task.
std::string TaskListCsv(const SweepPlan& plan);

// A cell of CSV: in double quotes, with doubled quotes, when it holds a
// comma, a quote or a line break.
std::string CsvCell(const std::string& text);

}  // namespace kelvora::cli
