#pragma once
// Values set from the command line with "--set NAME=VALUE": the time step,
// a group parameter, or one field of one taon slot.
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

#include "kelvora/model.h"

namespace kelvora::cli {

// One NAME=VALUE read and checked, ready to be applied to any model.
struct Setting {
  std::string name;  // as the files name it: "dt", "A1", "vx12", "present7"
  std::function<void(Model&)> apply;
};

// Reads NAME and VALUE. Throws UsageError for `command` naming the bad
// NAME or VALUE.
Setting ParseSetting(const std::string& command, const std::string& name,
                     const std::string& value);

// Reads the words of repeated "--set NAME=VALUE" options, in order. One
// name given twice (under either of its names) is a UsageError, as is a
// word without '='.
std::vector<Setting> ParseSettings(const std::string& command,
                                   const std::vector<std::string>& assignments);

// Whether `settings` sets the time step.
bool SetsDt(const std::vector<Setting>& settings);

// Sets NAME of `m` to VALUE. A taon field also becomes the slot's next-step
// and view value, as an edit does.
void ApplySetting(const std::string& command, Model& m, const std::string& name,
                  const std::string& value);

// ParseSettings, then every setting in order.
void ApplySettings(const std::string& command, Model& m,
                   const std::vector<std::string>& assignments);
void ApplySettings(Model& m, const std::vector<Setting>& settings);

}  // namespace kelvora::cli
