/*
 * Converts user-given text to Extended values and bounded integers, raising ConvertError with the
 * quoted text when it does not fit.
 */
#include "kelvora/given_number.h"

#include <optional>

#include "kelvora/errors.h"
#include "kelvora/extended_text.h"
#include "kelvora/number_text.h"
#include "kelvora/quoted_value.h"

namespace kelvora {

Extended GivenDecimal(const std::string& text) {
  std::optional<FloatReading> reading;
  try {
    reading = ReadFloat(text, '.');
  } catch (const ConvertError&) {
  }
  // A decimal that parses but does not fit is an error; one that does not parse at all falls
  // through to the other spellings below.
  if (reading && reading->fit != FloatFit::Fits) {
    throw ConvertError(QuotedValue(text) + " is out of range");
  }
  if (reading) return reading->value;
  // The spellings of JSON tools ("Infinity") and of the exported files.
  return ExtendedFromDecimal(text);
}

Extended GivenReal(const std::string& text) {
  // Text starting with 0x is only read as a hex pattern and never falls back to decimal.
  if (text.starts_with("0x") || text.starts_with("0X")) {
    if (const auto v = ExtendedFromHex(text)) return *v;
    throw ConvertError(QuotedValue(text) + " is not 20 hexadecimal digits after 0x");
  }
  return GivenDecimal(text);
}

int IntegerInRange(const std::string& text, int low, int high) {
  const int value = ParseInt(text);
  if (value < low || value > high) {
    throw ConvertError(QuotedValue(text) + " is out of range (" + std::to_string(low) + " to " +
                       std::to_string(high) + ")");
  }
  return value;
}

}  // namespace kelvora
