#pragma once
// Exact text forms of an Extended for the CSV and JSON files: the 10 bytes
// as 20 hexadecimal digits, and the shortest decimal that reads back to the
// same value.

#include <optional>
#include <string>
#include <string_view>

#include "kelvora/extended.h"

namespace kelvora::cli {

// The 80-bit value as one hexadecimal number, sign and exponent first:
// 1 is "3FFF8000000000000000". Carries NaN payloads and encodings the FPU
// would not accept exactly as stored.
std::string ExtendedToHex(const Extended& v);

// The value of 20 hexadecimal digits (either case); nothing for anything
// else.
std::optional<Extended> ExtendedFromHex(std::string_view text);

// The shortest decimal that reads back to v ("0.212", "1e-05"), or "nan",
// "-nan", "inf", "-inf".
std::string ExtendedToDecimal(const Extended& v);

// Reads a decimal written by ExtendedToDecimal or by a person, correctly
// rounded. Throws ConvertError "'<text>' is not a valid floating point value".
Extended ExtendedFromDecimal(const std::string& text);

// Whether two values have the same ten bytes.
bool SameBits(const Extended& a, const Extended& b);

// The value an exported file gives for one number: its hex form when there
// is one, which must then agree with any decimal beside it; otherwise the
// decimal. Throws ConvertError with the reason.
Extended ExtendedFromPair(const std::string& decimal, const std::string& hex);

}  // namespace kelvora::cli
