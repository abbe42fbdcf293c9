/*
 * Numbers the tasks of a sweep plan as mixed-radix numbers over the axes' value lists and turns
 * them into folders and a CSV listing. TaskCount gives the range of valid indices, TaskAxisValues
 * decodes one index into a value per axis, and TaskListCsv walks every index through it, quoting
 * values with CsvCell. The column order of AxisColumns and the setting order of TaskAxisValues are
 * the same, so the rows line up with the header.
 */
#include "cli/sweep/sweep_tasks.h"

#include <cstdio>
#include <filesystem>

namespace kelvora::cli {

std::int64_t TaskCount(const SweepPlan& plan) {
  std::int64_t n = 1;
  // An axis with no values makes the product 0, so the plan has no tasks.
  for (const SweepAxis& a : plan.axes) n *= static_cast<std::int64_t>(a.values.size());
  return n;
}

std::vector<PlanSetting> TaskAxisValues(const SweepPlan& plan, std::int64_t index) {
  // The last axis varies fastest, so the digits are taken from the end.
  std::vector<const std::string*> chosen(plan.axes.size());
  // Counts k down from the last axis to 0 without wrapping the unsigned index; index is expected
  // in 0 .. TaskCount-1. Example with sizes 2 and 3, index 4: 4 % 3 = 1 and index becomes 1, then
  // 1 % 2 = 1, giving values 1 and 1.
  for (std::size_t k = plan.axes.size(); k-- > 0;) {
    const SweepAxis& a = plan.axes[k];
    const auto size = static_cast<std::int64_t>(a.values.size());
    chosen[k] = &a.values[static_cast<std::size_t>(index % size)];
    index /= size;
  }
  std::vector<PlanSetting> values;
  for (std::size_t k = 0; k < plan.axes.size(); ++k) {
    // Every name of an axis gets that axis's one chosen value, so an axis with two names yields
    // two settings.
    for (const std::string& name : plan.axes[k].names) values.push_back({name, *chosen[k]});
  }
  return values;
}

std::vector<std::string> AxisColumns(const SweepPlan& plan) {
  std::vector<std::string> names;
  for (const SweepAxis& a : plan.axes) names.insert(names.end(), a.names.begin(), a.names.end());
  return names;
}

std::string TaskFolder(const SweepPlan& plan, std::int64_t index) {
  char name[32];
  // "%04lld" pads to four digits and widens when needed: 7 gives task-0007, 12345 gives
  // task-12345; 32 bytes hold any 64-bit value.
  std::snprintf(name, sizeof name, "task-%04lld", static_cast<long long>(index));
  return (std::filesystem::path(plan.folder) / name).string();
}

std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // Doubles each quote inside the cell, so a"b becomes "a""b".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string TaskListCsv(const SweepPlan& plan) {
  std::string csv = "task";
  for (const std::string& name : AxisColumns(plan)) csv += "," + name;
  csv += "\n";
  for (std::int64_t i = 0; i < TaskCount(plan); ++i) {
    csv += std::to_string(i);
    for (const PlanSetting& s : TaskAxisValues(plan, i)) csv += "," + CsvCell(s.value);
    csv += "\n";
  }
  return csv;
}

}  // namespace kelvora::cli
