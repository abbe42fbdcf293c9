#pragma once
// Stable API: kept source-compatible within a major version.
// How numbers are written into boxes and table cells and read back from
// them, and which typed characters a numeric box lets through. The decimal
// separator is passed in: the desktop program uses the user's locale, the
// core never looks at the process locale.

#include <cstdint>
#include <string>

#include "kelvora/extended.h"

namespace kelvora {

// `v` rounded to 15 significant digits with as few digits as that needs:
// fixed notation for 0 and for magnitudes in [0.0001, 1E15), scientific
// otherwise ("1E-5", "1.5E20"). Negative zero writes "0"; NaN "NAN",
// infinities "INF" and "-INF".
std::string FormatNumber(Extended v, char decimalSep);

// Reads a number written by a user or by FormatNumber: optional spaces
// around it, optional sign, digits with at most one `decimalSep`, optional
// exponent; also NAN and [+-]INF in any case. Correctly rounded. Throws
// ConvertError "'<text>' is not a valid floating point value" otherwise,
// including when a finite text overflows.
Extended ParseFloat(const std::string& text, char decimalSep);

// Whether a number text fits an Extended: one beyond the largest finite
// value overflows; one with a nonzero digit that rounds to zero underflows.
// A text that rounds to a subnormal value fits.
enum class FloatFit { Fits, Overflows, Underflows };

struct FloatReading {
  Extended value = 0;  // for an overflow: the infinity of its sign
  FloatFit fit = FloatFit::Fits;
};

// ParseFloat's reading of `text`, with overflow and underflow told apart
// instead of refused or taken. Throws ConvertError as ParseFloat does for
// a text that is no number.
FloatReading ReadFloat(const std::string& text, char decimalSep);

// A decimal 32-bit signed integer with optional sign and spaces around it.
// Throws ConvertError "'<text>' is not a valid integer value". Error texts
// quote the text as QuotedValue does: short and with control bytes escaped.
int ParseInt(const std::string& text);

// The same for a 64-bit signed integer, for counts beyond 32 bits.
std::int64_t ParseInt64(const std::string& text);

// Whether a numeric box accepts typed character `ch`: digits, backspace (8),
// ',', '-' and '.'.
bool IsNumericKey(int ch);

}  // namespace kelvora
