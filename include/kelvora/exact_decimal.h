#pragma once
// Stable API: kept source-compatible within a major version.
// The shortest decimal text of an Extended that reads back to the same
// value: what the tool's CSV and JSON files and the run log write, so that a
// number leaves the program exactly.

#include <string>

#include "kelvora/extended.h"

namespace kelvora {

// The shortest decimal that reads back to v ("0.212", "1e-05"), or "nan",
// "-nan", "inf", "-inf".
std::string ExtendedToDecimal(const Extended& v);

}  // namespace kelvora
