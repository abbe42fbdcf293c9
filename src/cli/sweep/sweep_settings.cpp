/*
 * Turns one task of a sweep plan into its random start, its Cool and FV switches and its --set
 * words. Each function starts from the plan's own values and then walks TaskAxisValues for the
 * task. An axis value of a name it handles replaces the plan's value for that name.
 */
#include "cli/sweep/sweep_settings.h"

#include "cli/config/setting_option.h"
#include "cli/real_argument.h"
#include "cli/sweep/sweep_help.h"
#include "cli/sweep/sweep_names.h"
#include "cli/sweep/sweep_tasks.h"
#include "kelvora/number_text.h"
#include "kelvora/random_start.h"

namespace kelvora::cli {

Model RandomStartModel(const SweepPlan& plan, std::int64_t index) {
  const RandomStartPlan& r = plan.start.random;
  RandomStartOptions options;
  // The seed is 0 when neither the plan nor an axis gives one.
  options.seed = static_cast<std::uint64_t>(r.seed.value_or(0));
  if (r.present) options.present = static_cast<int>(*r.present);
  if (r.box) options.box = RealArgument(SweepCommandName, "box", *r.box);
  if (r.speed) options.speed = RealArgument(SweepCommandName, "speed", *r.speed);
  for (const PlanSetting& v : TaskAxisValues(plan, index)) {
    // Conversion errors from ParseInt64 or RealArgument are not caught here and leave the
    // function.
    if (v.name == "seed") options.seed = static_cast<std::uint64_t>(ParseInt64(v.value));
    if (v.name == "present") options.present = static_cast<int>(ParseInt64(v.value));
    if (v.name == "box") options.box = RealArgument(SweepCommandName, "box", v.value);
    if (v.name == "speed") options.speed = RealArgument(SweepCommandName, "speed", v.value);
  }
  return MakeRandomStart(options);
}

TaskSwitches TaskSwitchesOf(const SweepPlan& plan, std::int64_t index) {
  TaskSwitches s{plan.cool, plan.fv};
  for (const PlanSetting& v : TaskAxisValues(plan, index)) {
    // Only text equal to FlagText(true) switches the option on; any other value turns it off.
    if (v.name == "cool") s.cool = v.value == FlagText(true);
    if (v.name == "fv") s.fv = v.value == FlagText(true);
  }
  return s;
}

std::vector<std::string> TaskAssignments(const SweepPlan& plan, std::int64_t index) {
  std::vector<std::string> words;
  // The [set] settings come first, then the axis values.
  for (const PlanSetting& s : plan.fixed) words.push_back(s.name + "=" + s.value);
  for (const PlanSetting& v : TaskAxisValues(plan, index)) {
    const std::optional<PlanName> name = AxisName(v.name);
    // Axes that AxisName does not know, or that it marks as no setting, are left out of the words.
    if (name && name->setting) words.push_back(v.name + "=" + v.value);
  }
  return words;
}

void ApplyTaskSettings(Model& m, const SweepPlan& plan, std::int64_t index) {
  ApplySettings(SweepCommandName, m, TaskAssignments(plan, index));
}

}  // namespace kelvora::cli
