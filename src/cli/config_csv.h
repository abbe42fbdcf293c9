#pragma once
// A configuration as CSV text: a table of dt and the eighteen parameters,
// a blank line, then a table of all 100 taon slots. Every number is written
// twice, as the shortest exact decimal and as its 20 hexadecimal digits, so
// that it comes back bit for bit whatever it holds, and a decimal edited by
// hand replaces its hex (ReadNumberPair).

#include <string>

#include "cli/config_fields.h"
#include "kelvora/model.h"

namespace kelvora::cli {

std::string ConfigToCsv(const Model& m);

// Fills Dt, the parameters, the presence bytes, positions and velocities of
// `m` from `text`. Throws DataError naming the line and field of the first
// fault; `m` may then be partly filled. Adds a note for each value whose
// edited decimal replaced its stored hex.
void ConfigFromCsv(const std::string& text, Model& m, Notes& notes);
void ConfigFromCsv(const std::string& text, Model& m);

}  // namespace kelvora::cli
