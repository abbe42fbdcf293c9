// 64-bit counts for the tool, and the 32-bit reading the window keeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "kelvora/errors.h"
#include "kelvora/number_text.h"

namespace kelvora {
namespace {

// Turns a ConvertError into nullopt so that one table can list both accepted values and refusals;
// the optional's type follows the parser's return type.
template <class Parse>
auto Parsed(Parse parse, const std::string& text) -> std::optional<decltype(parse(text))> {
  try {
    return parse(text);
  } catch (const ConvertError&) {
    return std::nullopt;
  }
}

constexpr auto Max64 = std::numeric_limits<std::int64_t>::max();
constexpr auto Min64 = std::numeric_limits<std::int64_t>::min();

// Spaces around the number and a leading '+' are accepted. Values one past either end of int64,
// 2^64 and longer digit strings are refused rather than wrapped, as are trailing letters, a lone
// sign and empty text.
TEST(ParseInt64, ReadsTheWholeSigned64BitRange) {
  const struct {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {{"0", 0},
               {" 2147483647 ", 2147483647},
               {"2147483648", std::int64_t{2147483648}},
               {"+4294967297", std::int64_t{4294967297}},
               {"9223372036854775807", Max64},
               {"9223372036854775808", std::nullopt},
               {"-9223372036854775808", Min64},
               {"-9223372036854775809", std::nullopt},
               {"18446744073709551616", std::nullopt},
               {"99999999999999999999999", std::nullopt},
               {"12a", std::nullopt},
               {"-", std::nullopt},
               {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(Parsed(ParseInt64, c.text), c.value) << c.text;
}

// ParseInt keeps to the 32-bit range: 4294967297 is refused rather than truncated to 1.
TEST(ParseInt, StaysA32BitReading) {
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {{"2147483647", 2147483647},
               {"2147483648", std::nullopt},
               {"-2147483648", std::numeric_limits<int>::min()},
               {"-2147483649", std::nullopt},
               {"4294967297", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(Parsed(ParseInt, c.text), c.value) << c.text;
}

TEST(ParseInt64, ErrorQuotesAShortEscapedValue) {
  // Five MiB of digits with a trailing letter; the message quotes only the first 80 characters,
  // followed by "...".
  const std::string huge = std::string(5u << 20, '7') + "x";
  try {
    ParseInt64(huge);
    FAIL() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'" + std::string(80, '7') + "...' is not a valid integer value");
  }
  try {
    // The embedded NUL is written as \x00 in the message, so the text stays printable and is not
    // cut off at the NUL.
    ParseInt64(std::string("1\0" "2", 3));
    FAIL() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_STREQ(e.what(), "'1\\x002' is not a valid integer value");
  }
}

}  // namespace
}  // namespace kelvora
