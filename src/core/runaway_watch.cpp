/*
 * Watches for kinetic energy outgrowing its starting level and builds the warning for that moment.
 * RunawayWatch keeps the initial kinetic energy and a threshold of RunawayFactor times it, or
 * times one when it is smaller. Check reports only the first crossing. The `fired` argument lets a
 * watch start already spent.
 */
#include "kelvora/runaway_watch.h"

#include <cstdio>
#include <cstring>

namespace kelvora {

RunawayWatch::RunawayWatch(Extended initialKinetic, bool fired)
    : initial_(initialKinetic),
      threshold_(RunawayFactor * (initialKinetic > 1 ? initialKinetic : Extended(1))),
      fired_(fired) {}

bool RunawayWatch::Check(Extended kinetic) {
  // A NaN kinetic energy is never greater than the threshold, so it never fires the warning.
  if (fired_ || !(kinetic > threshold_)) return false;
  fired_ = true;
  return true;
}

bool GroupParametersDiffer(const Model& m) {
  // Compares each of the six letters of groups 2 and 3 with the same letter of group 1.
  for (int group = 2; group <= 3; ++group)
    for (int letter = 0; letter < 6; ++letter) {
      const Extended& a = m.GroupParams[ParamOf(1, letter)];
      const Extended& b = m.GroupParams[ParamOf(group, letter)];
      // Bits, not values: 0 and -0 or two NaNs decide differently in the
      // force law's arithmetic than == says.
      if (std::memcmp(&a, &b, 10) != 0) return true;
    }
  return false;
}

namespace {

// Six significant digits: a warning is read, not parsed back.
std::string Short(Extended v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6Lg", v);
  return text;
}

}  // namespace

std::string RunawayWarningText(std::int64_t step, Extended initialKinetic, Extended kinetic,
                               const Model& m, bool fvRules) {
  std::string text = "warning: step " + std::to_string(step) + ": kinetic energy has grown from " +
                     Short(initialKinetic) + " to " + Short(kinetic);
  if (fvRules) text += "; the FV rules are on";
  if (GroupParametersDiffer(m))
    text += "; the groups' parameters differ, so the forces are not reciprocal";
  return text + " (see the guide).";
}

}  // namespace kelvora
