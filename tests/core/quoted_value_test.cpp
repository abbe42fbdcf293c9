// Values quoted in error texts: short, printable, never cut by a NUL.

#include "kelvora/quoted_value.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvora {
namespace {

// The quoted form includes the surrounding single quotes.
struct QuoteCase {
  const char* name;
  std::string value;
  std::string quoted;
};

class QuotedValues : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedValues, QuoteIsShortAndPrintable) {
  EXPECT_EQ(QuotedValue(GetParam().value), GetParam().quoted);
}

// Eighty bytes is the limit: a value that long is kept whole, and one byte more is cut to 80 and
// followed by "...".
const std::string Eighty(80, 'a');

// The literal "1\0" "2" is split so that the 2 is not read as part of an octal escape; the 80-byte
// cut falls inside the two-byte character in the CutBeforeACharacter case.
INSTANTIATE_TEST_SUITE_P(
    Values, QuotedValues,
    ::testing::Values(
        QuoteCase{"Plain", "ten", "'ten'"}, QuoteCase{"Empty", "", "''"},
        QuoteCase{"NulInside", std::string("1\0" "2", 3), "'1\\x002'"},
        QuoteCase{"LineEnds", "a\r\nb\tc", "'a\\r\\nb\\tc'"},
        QuoteCase{"EscapeAndDelete", "\x1B[31m\x7F", "'\\x1B[31m\\x7F'"},
        QuoteCase{"Utf8KeptLatin1Escaped", "\xC2\xB0 \xB0", "'\xC2\xB0 \\xB0'"},
        QuoteCase{"ExactlyTheLimit", Eighty, "'" + Eighty + "'"},
        QuoteCase{"OneByteOver", Eighty + "b", "'" + Eighty + "...'"},
        // A two-byte character across the cut is left out whole.
        QuoteCase{"CutBeforeACharacter", std::string(79, 'a') + "\xC3\xB6", "'" + std::string(79, 'a') + "...'"},
        QuoteCase{"Mebibyte", std::string(1u << 20, '9'), "'" + std::string(80, '9') + "...'"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(EscapedText, LeavesNoControlByteAndKeepsTheRest) {
  std::string all;
  // Every byte value from 0 to 255, in order.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string escaped = EscapedText(all);
  for (const char c : escaped) {
    const auto b = static_cast<unsigned char>(c);
    // Unlike QuotedValue, EscapedText escapes every byte from 0x80 up, valid UTF-8 included.
    EXPECT_FALSE(b < 0x20 || b == 0x7F || b >= 0x80) << "byte " << int(b) << " left as it is";
  }
  // Consecutive control bytes are each escaped, and printable ASCII such as space through '#' is
  // kept literal and in order.
  EXPECT_NE(escaped.find("\\x00\\x01"), std::string::npos);
  EXPECT_NE(escaped.find(" !\"#"), std::string::npos);
}

}  // namespace
}  // namespace kelvora
