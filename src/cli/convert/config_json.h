#pragma once
// A configuration as JSON: {"dt": N, "parameters": {"A1": N, ..}, "taons":
// [{"taon": 1, "group": 1, "present": 1, "x": N, .. "w": N}, .. 100 slots]}
// where each N is written as {"value": <shortest exact decimal>, "hex":
// "<20 hexadecimal digits>"}. A reader may also give N as a bare number or
// as one of the strings "nan", "-nan", "inf", "-inf". The hex stands while
// the value still names it as a double-precision tool rewrites it; an edited
// value replaces it (ReadNumberPair).

#include <string>

#include "cli/config/config_fields.h"
#include "kelvora/model.h"

namespace kelvora::cli {

std::string ConfigToJson(const Model& m);

// Fills Dt, the parameters, the presence bytes, positions and velocities of
// `m` from `text`. Throws DataError naming the line and field of the first
// fault; `m` may then be partly filled. Adds a note for each value whose
// edited decimal replaced its stored hex.
void ConfigFromJson(const std::string& text, Model& m, Notes& notes);
void ConfigFromJson(const std::string& text, Model& m);

}  // namespace kelvora::cli
