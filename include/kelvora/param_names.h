#pragma once
// Stable API: kept source-compatible within a major version.
// The names the files, the settings and the trajectories give the group
// parameters and the limit of a presence byte.

#include <string>

namespace kelvora {

// The letter of each ParamLetter; there is no parameter E.
constexpr char ParamLetters[] = "ABCDFG";

// "A1" .. "G3" in the order of Model::GroupParams.
std::string ParamName(int index);

// A presence byte is kept as it was read, so any byte value is allowed.
constexpr int MaxPresenceByte = 255;

}  // namespace kelvora
