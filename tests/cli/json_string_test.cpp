// How the JSON reader decodes \u escapes in strings: code points to UTF-8,
// surrogate pairs to one code point beyond the basic plane.

#include <gtest/gtest.h>

#include <string>

#include "cli/cli_errors.h"
#include "cli/json_reader.h"

namespace kelvora::cli {
namespace {

struct EscapeCase {
  const char* name;
  const char* json;  // a whole document: one string
  const char* utf8;  // its decoded contents
};

class JsonEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscape, DecodesToUtf8) {
  const JsonValue v = ParseJson(GetParam().json);
  ASSERT_EQ(v.kind, JsonValue::Kind::String);
  EXPECT_EQ(v.text, GetParam().utf8);
}

// The UTF-8 bytes are those of the code point written out bit by bit, e.g.
// U+1F600 = 0 0001 1111 0110 0000 0000 -> 11110 000, 10 011111, 10 011000,
// 10 000000. A pair (H, L) is the code point 0x10000 + (H - D800) * 400 +
// (L - DC00): D83D DE00 -> 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonEscape,
    ::testing::Values(
        EscapeCase{"Ascii", R"("\u0041")", "A"},
        EscapeCase{"TwoBytes", R"("\u00e9")", "\xC3\xA9"},
        EscapeCase{"ThreeBytes", R"("\u20AC")", "\xE2\x82\xAC"},
        EscapeCase{"LastOfTheBasicPlane", R"("\uFFFF")", "\xEF\xBF\xBF"},
        EscapeCase{"PairForAnEmoji", R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        EscapeCase{"PairForAMusicalSymbol", R"("\uD834\uDD1E")", "\xF0\x9D\x84\x9E"},
        EscapeCase{"LowestPair", R"("\uD800\uDC00")", "\xF0\x90\x80\x80"},
        EscapeCase{"HighestPair", R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},
        EscapeCase{"PairBetweenText", R"("a\uD83D\uDE00b")", "a\xF0\x9F\x98\x80" "b"}),
    [](const ::testing::TestParamInfo<EscapeCase>& p) { return std::string(p.param.name); });

struct BadEscapeCase {
  const char* name;
  const char* json;
  const char* message;
};

class JsonBadEscape : public ::testing::TestWithParam<BadEscapeCase> {};

TEST_P(JsonBadEscape, IsADataErrorOnItsLine) {
  try {
    ParseJson(GetParam().json);
    ADD_FAILURE() << "accepted " << GetParam().json;
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
    EXPECT_EQ(e.line(), 2);
    EXPECT_EQ(e.field(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonBadEscape,
    ::testing::Values(
        BadEscapeCase{"LoneLow", "\n\"\\uDC00\"", "a low surrogate without its high surrogate"},
        BadEscapeCase{"LoneHigh", "\n\"\\uD83D\"", "a high surrogate without its low surrogate"},
        BadEscapeCase{"HighThenText", "\n\"\\uD83Dx\"", "a high surrogate without its low surrogate"},
        BadEscapeCase{"HighThenOtherEscape", "\n\"\\uD83D\\n\"",
                      "a high surrogate without its low surrogate"},
        BadEscapeCase{"HighThenBasicPlane", "\n\"\\uD83D\\u0041\"",
                      "a high surrogate without its low surrogate"},
        BadEscapeCase{"HighThenHigh", "\n\"\\uD83D\\uD83D\"",
                      "a high surrogate without its low surrogate"},
        BadEscapeCase{"ShortHex", "\n\"\\u12\"", "\\u needs four hexadecimal digits"},
        BadEscapeCase{"ShortHexOfTheLowHalf", "\n\"\\uD83D\\uDE0\"",
                      "\\u needs four hexadecimal digits"}),
    [](const ::testing::TestParamInfo<BadEscapeCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora::cli
