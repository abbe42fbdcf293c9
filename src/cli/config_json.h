#pragma once
// A configuration as JSON: {"dt": N, "parameters": {"A1": N, ..}, "taons":
// [{"taon": 1, "group": 1, "present": 1, "x": N, .. "w": N}, .. 100 slots]}
// where each N is written as {"value": <shortest exact decimal>, "hex":
// "<20 hexadecimal digits>"}. A reader may also give N as a bare number or
// as one of the strings "nan", "-nan", "inf", "-inf".

#include <string>

#include "kelvora/model.h"

namespace kelvora::cli {

std::string ConfigToJson(const Model& m);

// Fills Dt, the parameters, the presence bytes, positions and velocities of
// `m` from `text`. Throws DataError naming the line and field of the first
// fault; `m` may then be partly filled.
void ConfigFromJson(const std::string& text, Model& m);

}  // namespace kelvora::cli
