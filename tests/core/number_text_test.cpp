/*
 * Checks the conversions between extended reals and text. FormatNumber writes at most fifteen
 * significant digits with the given separator: fixed from 0.0001 up to below 1E15, and with an
 * exponent otherwise. ParseFloat and ParseInt read text back or throw a ConvertError that quotes
 * the text. Round-trip and random-text tests tie writing and reading together, and IsNumericKey is
 * checked against every character code.
 */
#include "kelvora/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "kelvora/errors.h"
#include "kelvora/quoted_value.h"

namespace kelvora {
namespace {

struct FormatCase {
  Extended value;
  // The decimal separator. The ',' rows show it replaces the point in both fixed and exponent
  // forms.
  char sep;
  const char* text;
};

// Lets gtest show the expected text instead of the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, WritesFifteenDigitsInFewestCharacters) {
  EXPECT_EQ(FormatNumber(GetParam().value, GetParam().sep), GetParam().text);
}

// -0.0 writes as "0" and a negative NaN as "NAN", so the sign is dropped for these two values.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumberTest,
    ::testing::Values(
        FormatCase{0.0L, '.', "0"}, FormatCase{-0.0L, '.', "0"}, FormatCase{1.0L, '.', "1"},
        FormatCase{-1.0L, '.', "-1"}, FormatCase{0.5L, '.', "0.5"}, FormatCase{100.0L, '.', "100"},
        FormatCase{0.1L, '.', "0.1"}, FormatCase{0.001L, '.', "0.001"},
        FormatCase{12345.678L, '.', "12345.678"},
        // The fixed range starts at 0.0001 ...
        FormatCase{0.0001L, '.', "0.0001"}, FormatCase{-0.0001L, '.', "-0.0001"},
        FormatCase{0.00009L, '.', "9E-5"}, FormatCase{5E-5L, '.', "5E-5"},
        FormatCase{-2.5E-7L, '.', "-2.5E-7"},
        // ... and is decided after rounding: this one rounds up to 0.0001.
        FormatCase{0.0000999999999999999999L, '.', "0.0001"},
        // ... and ends below 1E15, again after rounding.
        FormatCase{123456789012345.0L, '.', "123456789012345"},
        FormatCase{1E14L, '.', "100000000000000"}, FormatCase{1E15L, '.', "1E15"},
        FormatCase{999999999999999.9L, '.', "1E15"}, FormatCase{-1E15L, '.', "-1E15"},
        FormatCase{1.5E20L, '.', "1.5E20"}, FormatCase{1234567890123456789.0L, '.', "1.23456789012346E18"},
        FormatCase{1.0L / 3.0L, '.', "0.333333333333333"},
        FormatCase{2.0L / 3.0L, '.', "0.666666666666667"},
        FormatCase{-2.0L / 3.0L, '.', "-0.666666666666667"},
        FormatCase{1.23456789012345678L, '.', "1.23456789012346"},
        FormatCase{LDBL_MAX, '.', "1.18973149535723E4932"},
        FormatCase{-LDBL_MAX, '.', "-1.18973149535723E4932"},
        FormatCase{LDBL_MIN, '.', "3.36210314311209E-4932"},
        FormatCase{LDBL_TRUE_MIN, '.', "3.64519953188247E-4951"},
        FormatCase{0.5L, ',', "0,5"}, FormatCase{1.5E20L, ',', "1,5E20"},
        FormatCase{-1.0L / 3.0L, ',', "-0,333333333333333"}, FormatCase{7.0L, ',', "7"},
        FormatCase{std::numeric_limits<Extended>::quiet_NaN(), '.', "NAN"},
        FormatCase{-std::numeric_limits<Extended>::quiet_NaN(), '.', "NAN"},
        FormatCase{std::numeric_limits<Extended>::infinity(), '.', "INF"},
        FormatCase{-std::numeric_limits<Extended>::infinity(), ',', "-INF"}),
    // Named by the text; several values share one, so the place in the table
    // keeps the names apart.
    [](const ::testing::TestParamInfo<FormatCase>& p) {
      return testing::SpelledCaseName(p.param.text) + "_" + std::to_string(p.index);
    });

struct ParseCase {
  const char* text;
  char sep;
  Extended value;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseFloatTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFloatTest, ReadsTheNearestExtended) {
  const Extended got = ParseFloat(GetParam().text, GetParam().sep);
  EXPECT_EQ(got, GetParam().value);
  // EXPECT_EQ holds 0 and -0 equal, so the sign bit is compared on its own; this is what tells
  // "-0" and "-1e-6000" apart from their positive forms.
  EXPECT_EQ(std::signbit(got), std::signbit(GetParam().value));
}

// "1e-6000" lies below the smallest subnormal and reads as zero with its sign, while "1e99999" is
// in the error table: underflow gives zero, overflow is refused. Leading zeros in the digits or
// the exponent are accepted, however many there are.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseFloatTest,
    ::testing::Values(
        ParseCase{"0", '.', 0.0L}, ParseCase{"-0", '.', -0.0L}, ParseCase{"1", '.', 1.0L},
        ParseCase{"+2", '.', 2.0L}, ParseCase{"-3.25", '.', -3.25L},
        ParseCase{"  1.5  ", '.', 1.5L}, ParseCase{".5", '.', 0.5L}, ParseCase{"5.", '.', 5.0L},
        ParseCase{"0.1", '.', 0.1L}, ParseCase{"0.001", '.', 0.001L},
        ParseCase{"1e3", '.', 1000.0L}, ParseCase{"1E+3", '.', 1000.0L},
        ParseCase{"2.5E-7", '.', 2.5E-7L}, ParseCase{"-1,5E-2", ',', -1.5E-2L},
        ParseCase{"0,1", ',', 0.1L}, ParseCase{"1.18973149535723E4932", '.', 1.18973149535723E4932L},
        ParseCase{"1e-4940", '.', 1E-4940L}, ParseCase{"1e-6000", '.', 0.0L},
        ParseCase{"-1e-6000", '.', -0.0L},
        ParseCase{"00000000000000000000000000000000000000000000000001", '.', 1.0L},
        ParseCase{"1e0000000000000000000000000000000000000000000000003", '.', 1000.0L}),
    [](const ::testing::TestParamInfo<ParseCase>& p) {
      return testing::SpelledCaseName(p.param.text);
    });

TEST(ParseFloatSpecial, ReadsWhatFormatNumberWritesForNonFiniteValues) {
  // Case is ignored, and so are surrounding spaces; either separator reads "inf".
  for (const char* text : {"NAN", "nan", " NaN "}) EXPECT_TRUE(std::isnan(ParseFloat(text, '.'))) << text;
  const Extended inf = std::numeric_limits<Extended>::infinity();
  EXPECT_EQ(ParseFloat("INF", '.'), inf);
  EXPECT_EQ(ParseFloat("+inf", ','), inf);
  EXPECT_EQ(ParseFloat(" -Inf", '.'), -inf);
}

struct BadText {
  // A std::string, so that texts with an embedded NUL keep their full length.
  std::string text;
  char sep;
};

void PrintTo(const BadText& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseFloatErrorTest : public ::testing::TestWithParam<BadText> {};

TEST_P(ParseFloatErrorTest, NamesTheTextInTheError) {
  try {
    ParseFloat(GetParam().text, GetParam().sep);
    // Reached only if ParseFloat returned; any throw skips it.
    FAIL() << "accepted";
  } catch (const ConvertError& e) {
    // The text is quoted short and escaped, so a NUL no longer cuts it off.
    EXPECT_EQ(std::string(e.what()),
              QuotedValue(GetParam().text) + " is not a valid floating point value");
  }
}

// Tab and newline are refused although spaces are trimmed. "-nan", "infinity" and "nan1" are
// refused although NAN and INF read, and non-ASCII bytes are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseFloatErrorTest,
    ::testing::Values(
        BadText{"", '.'}, BadText{"   ", '.'}, BadText{"abc", '.'}, BadText{"1,,2", ','},
        BadText{"1.2", ','}, BadText{"1,2", '.'}, BadText{"1..2", '.'}, BadText{".", '.'},
        BadText{"-", '.'}, BadText{"e5", '.'}, BadText{"1e", '.'}, BadText{"1e+", '.'},
        BadText{"1e1.5", '.'}, BadText{"--1", '.'}, BadText{"+-1", '.'}, BadText{"1 2", '.'},
        BadText{"0x10", '.'}, BadText{"\t1", '.'}, BadText{"1\n", '.'}, BadText{"1e99999", '.'},
        BadText{"-1E5000", '.'}, BadText{"1" + std::string(6000, '0'), '.'},
        BadText{"nan1", '.'}, BadText{"in", '.'}, BadText{"infinity", '.'}, BadText{"-nan", '.'},
        BadText{std::string("1\0" "2", 3), '.'}, BadText{std::string("\0", 1), '.'},
        BadText{"\xEF\xBC\x91", '.'}, BadText{"\xC2\xBD", '.'}, BadText{"1\xFF", '.'}),
    [](const ::testing::TestParamInfo<BadText>& p) {
      return testing::SpelledCaseName(p.param.text);
    });

TEST(ParseFloatRoundTrip, FormattedTextReadsBackToTheSameText) {
  // Random normal and denormal values over the whole exponent range.
  std::mt19937_64 rng(20240601);
  std::uniform_int_distribution<int> exponent(-16445, 16383);
  for (int n = 0; n < 4000; ++n) {
    const std::uint64_t significand = rng() | (std::uint64_t{1} << 63);
    // The significand has bit 63 set, so the value lies in [2^e, 2^(e+1)). Exponents below -16382
    // give denormals.
    Extended v = std::ldexp(static_cast<Extended>(significand), exponent(rng) - 63);
    if (n % 2 == 1) v = -v;
    for (char sep : {'.', ','}) {
      const std::string text = FormatNumber(v, sep);
      const Extended back = ParseFloat(text, sep);
      // The text, not the value, must survive: fifteen digits cannot carry all 64 bits of the
      // significand.
      EXPECT_EQ(FormatNumber(back, sep), text);
      if (std::isnormal(v)) {
        // Half a unit in the fifteenth digit is at most 5e-15 relative, plus a little slack.
        // Denormals are skipped because they hold fewer bits.
        EXPECT_LE(std::fabs(back - v), std::fabs(v) * 5.0001e-15L) << text;
      }
    }
  }
}

TEST(ParseFloatRoundTrip, FifteenDigitTextsReadBackUnchanged) {
  for (const char* text : {"0.333333333333333", "123456789012345", "1E15", "9E-5", "-2.5E-7",
                           "1.5E20", "3.64519953188247E-4951", "0.0001"}) {
    EXPECT_EQ(FormatNumber(ParseFloat(text, '.'), '.'), text);
  }
}

// Values a configuration file may hold that the FPU does not accept as
// numbers (unnormals, pseudo-infinities, pseudo-NaNs) show as NAN.
TEST(FormatNumberEncodings, InvalidEncodingsWriteAsNan) {
  const struct {
    std::uint64_t significand;
    std::uint16_t signExponent;
    const char* text;
  } cases[] = {{0x8000000000000001ull, 0x7FFF, "NAN"},  // signalling NaN
               {0x0000000000000000ull, 0x7FFF, "NAN"},  // pseudo-infinity
               {0x0000000000000001ull, 0x7FFF, "NAN"},  // pseudo-NaN
               {0x1234567800000000ull, 0x3FFF, "NAN"},  // unnormal
               {0x8000000000000000ull, 0x0000, "3.36210314311209E-4932"}};  // pseudo-denormal
  for (const auto& c : cases) {
    Extended v = 0;
    // The significand goes in bytes 0 to 7 and the sign and exponent in bytes 8 and 9, the x87
    // layout in memory.
    std::memcpy(&v, &c.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &c.signExponent, 2);
    EXPECT_EQ(FormatNumber(v, '.'), c.text) << std::hex << c.signExponent << ':' << c.significand;
  }
}

// Whatever is typed or pasted, reading gives a number that writes and reads
// back stably, or the error that names the text.
TEST(ParseFloatRobustness, AnyTextGivesANumberOrTheError) {
  // The range of the distribution below, up to sizeof Pieces - 2, leaves out the array's
  // terminating NUL but keeps the embedded one.
  static constexpr char Pieces[] = "0123456789.,eE+- \0\xFF\xC3\xA4nNaAiIfF\t";
  std::mt19937 rng(99);
  std::uniform_int_distribution<std::size_t> piece(0, sizeof Pieces - 2);
  std::uniform_int_distribution<std::size_t> length(0, 40);
  for (int n = 0; n < 20000; ++n) {
    std::string text(length(rng), ' ');
    for (char& c : text) c = Pieces[piece(rng)];
    for (char sep : {'.', ','}) {
      try {
        // A typed text need not be written back as itself, but what FormatNumber writes from it
        // must read back to the same text.
        const std::string written = FormatNumber(ParseFloat(text, sep), sep);
        EXPECT_EQ(FormatNumber(ParseFloat(written, sep), sep), written) << text;
      } catch (const ConvertError& e) {
        // Either separator may refuse; the message must quote the typed text in full.
        EXPECT_EQ(std::string(e.what()), QuotedValue(text) + " is not a valid floating point value");
      }
    }
  }
}

TEST(ParseInt, ReadsDecimalIntegers) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"0", 0},        {"42", 42},           {" -17 ", -17},
               {"+5", 5},       {"007", 7},           {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
}

TEST(ParseInt, RejectsWhatIsNotA32BitInteger) {
  const std::vector<std::string> texts = {
      "",    " ",   "-",   "+",   "2147483648", "-2147483649", "99999999999999999999999",
      "1.0", "12a", "1 2", "0x1", "1e3",        "--1",         "\xEF\xBC\x91",
      std::string("1\0", 2)};
  for (const std::string& text : texts) {
    try {
      ParseInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ConvertError& e) {
      // Out-of-range texts give the same message as malformed ones.
      EXPECT_EQ(std::string(e.what()), QuotedValue(text) + " is not a valid integer value");
    }
  }
}

TEST(IsNumericKey, AcceptsDigitsBackspaceCommaMinusAndPointOnly) {
  // Starting at -1 also covers a negative key code, such as an end-of-input value; the expected
  // set is digits, 8 (backspace), 44 (comma), 45 (minus) and 46 (point).
  for (int ch = -1; ch < 256; ++ch) {
    const bool expected = (ch >= '0' && ch <= '9') || ch == 8 || ch == 44 || ch == 45 || ch == 46;
    EXPECT_EQ(IsNumericKey(ch), expected) << "character " << ch;
  }
  // Spot checks of keys users press: the clipboard shortcuts and letters.
  for (int ch : {3, 22, 24, 26, 27, int{' '}, int{'+'}, int{'e'}, int{'E'}, int{'a'}}) EXPECT_FALSE(IsNumericKey(ch)) << ch;
}

}  // namespace
}  // namespace kelvora
