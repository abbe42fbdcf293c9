#pragma once
// Stable API: kept source-compatible within a major version.
// Values set by name, as NAME=VALUE: the time step, a group parameter, or
// one field of one taon slot. The tool's "--set" and the Python module read
// them here, so the same text gives the same bits in both.
//
// NAME is "dt", "A1" .. "G3", or a taon field followed by its slot number
// 1..100: "x12", "y12", "z12" (position), "vx12", "vy12", "vz12" (velocity;
// "u12", "v12", "w12" as JSON files call them name the same three) and
// "present12" (the presence byte). VALUE is a decimal with '.' ("0.5",
// "-1e-3", "inf", "nan"), read correctly rounded, or exactly 20 hexadecimal
// digits after "0x", the ten bytes of the value as the exported files write
// them; a presence byte is an integer 0..255.

#include <functional>
#include <string>
#include <vector>

#include "kelvora/errors.h"
#include "kelvora/model.h"

namespace kelvora {

// A NAME or VALUE that cannot be set. The text starts with the quoted NAME
// (or the whole quoted word): "'A1': 'x' is not a valid floating point
// value"; a front end puts its own words before it ("--set ").
class SettingError : public KelvoraError {
 public:
  using KelvoraError::KelvoraError;
};

// One NAME=VALUE read and checked, ready to be applied to any model.
struct Setting {
  std::string name;  // as the files name it: "dt", "A1", "vx12", "present7"
  std::function<void(Model&)> apply;
};

// Reads NAME and VALUE. Throws SettingError naming the bad NAME or VALUE.
Setting ParseSetting(const std::string& name, const std::string& value);

// Reads NAME=VALUE words, in order. One name given twice (under either of
// its names) is a SettingError, as is a word without '='.
std::vector<Setting> ParseSettings(const std::vector<std::string>& assignments);

// Whether `settings` sets the time step.
bool SetsDt(const std::vector<Setting>& settings);

// Sets NAME of `m` to VALUE. A taon field also becomes the slot's next-step
// and view value, as an edit does.
void ApplySetting(Model& m, const std::string& name, const std::string& value);

// ParseSettings, then every setting in order.
void ApplySettings(Model& m, const std::vector<std::string>& assignments);
void ApplySettings(Model& m, const std::vector<Setting>& settings);

}  // namespace kelvora
