/*
 * Both readers run their conversion inside Argument, which turns a ConvertError into a UsageError
 * for the command. That message starts with `what`, as in '--box: ' followed by the reason; other
 * exceptions pass through unchanged.
 */
#include "cli/real_argument.h"

#include "cli/cli_errors.h"
#include "kelvora/given_number.h"

namespace kelvora::cli {

namespace {

template <class Read>
Extended Argument(const std::string& command, const std::string& what, Read read) {
  try {
    return read();
  } catch (const ConvertError& e) {
    throw UsageError(command, what + ": " + e.what());
  }
}

}  // namespace

Extended DecimalArgument(const std::string& command, const std::string& what,
                         const std::string& text) {
  return Argument(command, what, [&] { return GivenDecimal(text); });
}

Extended RealArgument(const std::string& command, const std::string& what,
                      const std::string& text) {
  return Argument(command, what, [&] { return GivenReal(text); });
}

}  // namespace kelvora::cli
