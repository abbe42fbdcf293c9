#pragma once
// The names a sweep plan may give a value to, and the kind of value each
// takes: the settings of `run --set` (in [set] and on axes), and on axes
// also the random start's numbers and the run's switches.

#include <optional>
#include <string>

namespace kelvora::cli {

enum class PlanValueKind {
  Real,       // dt, A1 .. G3, x12, vx12, ..: a real as its decimal text
  Presence,   // present12: a presence byte, a whole number 0 .. 255
  Seed,       // seed: a whole number 0 or more
  TaonCount,  // present: the number of present taons of a random start, 0 .. 100
  Size,       // box, speed: a real, finite and 0 or more
  Flag,       // cool, fv: true or false
};

struct PlanName {
  std::string name;  // as the files name it: "vx12" for "u12"
  PlanValueKind kind;
  bool randomStart;  // a number of the random start (seed, present, box, speed)
  bool setting;      // a `run --set` setting, applied to the task's model
};

// A name [set] takes: what `run --set` takes.
std::optional<PlanName> SetName(const std::string& name);

// A name an axis takes: those of [set] and seed, present, box, speed, cool, fv.
std::optional<PlanName> AxisName(const std::string& name);

// "true" and "false", as the task records and tables write a flag.
inline const char* FlagText(bool on) { return on ? "true" : "false"; }

}  // namespace kelvora::cli
