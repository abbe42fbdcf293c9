#pragma once
// Stable API: kept source-compatible within a major version.
// A number a person gives as text (on a command line, from a script): read
// exactly, so that the same text gives the same bits in every front end.

#include <string>

#include "kelvora/extended.h"

namespace kelvora {

// `text` as a decimal with '.' ("0.5", "-1e-3", "inf", "nan"), correctly
// rounded, or as exactly 20 hexadecimal digits after "0x" (the ten bytes of
// the value, as the exported files write them). Throws ConvertError: a
// decimal that overflows, or that has a nonzero digit and rounds to zero, is
// "'<text>' is out of range" (a subnormal result is taken); a bad hex is
// "'<text>' is not 20 hexadecimal digits after 0x".
Extended GivenReal(const std::string& text);

// The same for a decimal alone.
Extended GivenDecimal(const std::string& text);

// `text` as an integer from `low` to `high`. Throws ConvertError "'<text>'
// is not a valid integer value" or "'<text>' is out of range (<low> to
// <high>)".
int IntegerInRange(const std::string& text, int low, int high);

}  // namespace kelvora
