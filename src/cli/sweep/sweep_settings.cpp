#include "cli/sweep/sweep_settings.h"

#include "cli/config/random_start.h"
#include "cli/config/setting_assignment.h"
#include "cli/real_argument.h"
#include "cli/sweep/sweep_tasks.h"
#include "kelvora/number_text.h"

namespace kelvora::cli {

namespace {

constexpr char Name[] = "sweep";

}  // namespace

Model RandomStartModel(const SweepPlan& plan, std::int64_t index) {
  const RandomStartPlan& r = plan.start.random;
  RandomStartOptions options;
  options.seed = static_cast<std::uint64_t>(r.seed.value_or(0));
  for (const PlanSetting& v : TaskAxisValues(plan, index)) {
    if (v.name == "seed") options.seed = static_cast<std::uint64_t>(ParseInt64(v.value));
  }
  if (r.present) options.present = static_cast<int>(*r.present);
  if (r.box) options.box = RealArgument(Name, "box", *r.box);
  if (r.speed) options.speed = RealArgument(Name, "speed", *r.speed);
  return MakeRandomStart(options);
}

std::vector<std::string> TaskAssignments(const SweepPlan& plan, std::int64_t index) {
  std::vector<std::string> words;
  for (const PlanSetting& s : plan.fixed) words.push_back(s.name + "=" + s.value);
  for (const PlanSetting& v : TaskAxisValues(plan, index)) {
    if (v.name != "seed") words.push_back(v.name + "=" + v.value);
  }
  return words;
}

void ApplyTaskSettings(Model& m, const SweepPlan& plan, std::int64_t index) {
  ApplySettings(Name, m, TaskAssignments(plan, index));
}

}  // namespace kelvora::cli
