#include "cli/real_argument.h"

#include "cli/cli_errors.h"
#include "cli/extended_text.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

Extended RealArgument(const std::string& command, const std::string& what,
                      const std::string& text) {
  if (text.starts_with("0x") || text.starts_with("0X")) {
    if (const auto v = ExtendedFromHex(text)) return *v;
    throw UsageError(command, what + ": " + QuotedValue(text) +
                                  " is not 20 hexadecimal digits after 0x");
  }
  try {
    return ExtendedFromDecimal(text);
  } catch (const ConvertError& e) {
    throw UsageError(command, what + ": " + e.what());
  }
}

}  // namespace kelvora::cli
