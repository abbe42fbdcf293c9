#pragma once
// Stable API: kept source-compatible within a major version.
// Exact text forms of an Extended for the CSV and JSON files: the 10 bytes
// as 20 hexadecimal digits, and the shortest decimal that reads back to the
// same value (ExtendedToDecimal, from the core, which the run log shares).

#include <optional>
#include <string>
#include <string_view>

#include "kelvora/exact_decimal.h"
#include "kelvora/extended.h"

namespace kelvora {

// The 80-bit value as one hexadecimal number, sign and exponent first:
// 1 is "3FFF8000000000000000". Carries NaN payloads and encodings the FPU
// would not accept exactly as stored.
std::string ExtendedToHex(const Extended& v);

// The value of 20 hexadecimal digits (either case), with or without a "0x"
// or "0X" prefix; nothing for anything else.
std::optional<Extended> ExtendedFromHex(std::string_view text);

// Reads a decimal written by ExtendedToDecimal, by a person or by a JSON
// tool ("Infinity", "-Infinity", "NaN"), correctly rounded. Throws ConvertError "'<text>' is not a valid floating point value".
Extended ExtendedFromDecimal(const std::string& text);

// Whether two values have the same ten bytes.
bool SameBits(const Extended& a, const Extended& b);

// One number of an exported file read from its decimal and its hex.
struct PairReading {
  Extended value = 0;
  // The value the hex held when the decimal no longer names it, so that the
  // decimal was taken instead: the user edited it.
  std::optional<Extended> replaced;
};

// The value an exported file gives for one number. The hex stands, kept
// exactly, while the decimal beside it still names it as a tool working in
// doubles would write it back: read as a double it equals the hex value
// rounded to a double (either zero for either zero; the largest double or
// infinity for a value beyond the doubles; any NaN for a NaN), or it shows
// the same 15 significant digits a spreadsheet does. Any other decimal was
// edited and is taken. Without a hex the decimal is taken; the hex may
// carry a "0x" prefix. Throws ConvertError with the reason.
PairReading ReadNumberPair(const std::string& decimal, const std::string& hex);

// ReadNumberPair's value alone.
Extended ExtendedFromPair(const std::string& decimal, const std::string& hex);

// "A1: 0.5 replaces the stored 1" for a reading whose decimal was taken
// over its hex, or nothing.
std::optional<std::string> ReplacementNote(const std::string& name, const PairReading& reading);

}  // namespace kelvora
