/*
 * Turns a name a sweep plan gives a value to into a PlanName. AxisName first looks in a fixed
 * table of names that `run --set` does not take. It then falls back to SetName, which asks the
 * --set parser whether it accepts the name. A refused name yields no result.
 */
#include "cli/sweep/sweep_names.h"

#include "cli/cli_errors.h"
#include "cli/config/setting_option.h"

namespace kelvora::cli {

namespace {

struct OtherName {
  const char* name;
  PlanValueKind kind;
  bool randomStart;
};

constexpr OtherName OtherNames[] = {
    {"seed", PlanValueKind::Seed, true},      {"present", PlanValueKind::TaonCount, true},
    {"box", PlanValueKind::Size, true},       {"speed", PlanValueKind::Size, true},
    {"cool", PlanValueKind::Flag, false},     {"fv", PlanValueKind::Flag, false},
};

}  // namespace

std::optional<PlanName> SetName(const std::string& name) {
  // The parser of --set knows its names; "0" is a value every one takes.
  try {
    const Setting s = ParseSetting("sweep", name, "0");
    // A prefix test on the parser's name: any name it gives beginning with "present" (such as
    // "present12") is a presence byte, and every other name is a real.
    const bool presence = s.name.rfind("present", 0) == 0;
    return PlanName{s.name, presence ? PlanValueKind::Presence : PlanValueKind::Real, false, true};
  } catch (const UsageError&) {
    return std::nullopt;
  }
}

std::optional<PlanName> AxisName(const std::string& name) {
  for (const OtherName& o : OtherNames) {
    if (name == o.name) return PlanName{o.name, o.kind, o.randomStart, false};
  }
  return SetName(name);
}

}  // namespace kelvora::cli
