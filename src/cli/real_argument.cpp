#include "cli/real_argument.h"

#include <optional>

#include "cli/cli_errors.h"
#include "cli/extended_text.h"
#include "kelvora/number_text.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

Extended DecimalArgument(const std::string& command, const std::string& what,
                         const std::string& text) {
  std::optional<FloatReading> reading;
  try {
    reading = ReadFloat(text, '.');
  } catch (const ConvertError&) {
  }
  if (reading && reading->fit != FloatFit::Fits) {
    throw UsageError(command, what + ": " + QuotedValue(text) + " is out of range");
  }
  if (reading) return reading->value;
  // The spellings of JSON tools ("Infinity") and of the exported files.
  try {
    return ExtendedFromDecimal(text);
  } catch (const ConvertError& e) {
    throw UsageError(command, what + ": " + e.what());
  }
}

Extended RealArgument(const std::string& command, const std::string& what,
                      const std::string& text) {
  if (text.starts_with("0x") || text.starts_with("0X")) {
    if (const auto v = ExtendedFromHex(text)) return *v;
    throw UsageError(command, what + ": " + QuotedValue(text) +
                                  " is not 20 hexadecimal digits after 0x");
  }
  return DecimalArgument(command, what, text);
}

}  // namespace kelvora::cli
