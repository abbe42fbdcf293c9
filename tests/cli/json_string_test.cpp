// How the JSON reader decodes the escapes in strings: each of RFC 8259's
// two-character escapes to its own character, \u code points to UTF-8 and
// surrogate pairs to one code point beyond the basic plane; anything else
// is refused. Also the byte-order mark an editor may put before a document.

#include <gtest/gtest.h>

#include <string>

#include "cli/cli_errors.h"
#include "cli/convert/json_reader.h"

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
        // Each escape alone, so that two escapes swapped or mistaken for
        // each other (\b as \f) fail.
        EscapeCase{"Quote", R"("\"")", "\""},
        EscapeCase{"Backslash", R"("\\")", "\\"},
        EscapeCase{"Slash", R"("\/")", "/"},
        EscapeCase{"Backspace", R"("\b")", "\x08"},
        EscapeCase{"FormFeed", R"("\f")", "\x0C"},
        EscapeCase{"LineFeed", R"("\n")", "\x0A"},
        EscapeCase{"CarriageReturn", R"("\r")", "\x0D"},
        EscapeCase{"Tab", R"("\t")", "\x09"},
        EscapeCase{"EveryShortEscapeInARow", R"("a\"\\\/\b\f\n\r\tz")", "a\"\\/\x08\x0C\x0A\x0D\x09z"},
        EscapeCase{"EscapedBackslashBeforeU", R"("\\u0041")", "\\u0041"},
        EscapeCase{"Ascii", R"("\u0041")", "A"},
        EscapeCase{"UpperCaseHex", R"("\u00C9")", "\xC3\x89"},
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
        BadEscapeCase{"UnknownLetter", "\n\"\\x41\"", "an unknown escape in a string"},
        BadEscapeCase{"UpperCaseB", "\n\"\\B\"", "an unknown escape in a string"},
        BadEscapeCase{"UpperCaseU", "\n\"\\U0041\"", "an unknown escape in a string"},
        BadEscapeCase{"SingleQuote", "\n\"\\'\"", "an unknown escape in a string"},
        BadEscapeCase{"Digit", "\n\"\\0\"", "an unknown escape in a string"},
        BadEscapeCase{"BackslashAtTheEnd", "\n\"ab\\", "a string is not closed"},
        BadEscapeCase{"RawTab", "\n\"a\tb\"", "a control character inside a string"},
        BadEscapeCase{"HexNotHex", "\n\"\\u00G0\"", "\\u needs four hexadecimal digits"},
        BadEscapeCase{"ShortHex", "\n\"\\u12\"", "\\u needs four hexadecimal digits"},
        BadEscapeCase{"ShortHexOfTheLowHalf", "\n\"\\uD83D\\uDE0\"",
                      "\\u needs four hexadecimal digits"}),
    [](const ::testing::TestParamInfo<BadEscapeCase>& p) { return std::string(p.param.name); });

struct MarkCase {
  const char* name;
  std::string json;
  bool accepted;
};

class JsonByteOrderMark : public ::testing::TestWithParam<MarkCase> {};

// Only at the very start is the mark skipped; elsewhere it is text that no
// JSON value starts with.
TEST_P(JsonByteOrderMark, IsSkippedOnlyAtTheStart) {
  const std::string bom = "\xEF\xBB\xBF";
  std::string json = GetParam().json;
  for (std::size_t at; (at = json.find("BOM")) != std::string::npos;) json.replace(at, 3, bom);
  if (!GetParam().accepted) {
    EXPECT_THROW(ParseJson(json), DataError);
    return;
  }
  const JsonValue v = ParseJson(json);
  ASSERT_EQ(v.kind, JsonValue::Kind::Object);
  const JsonValue* a = v.Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text, "1");
  EXPECT_EQ(a->line, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonByteOrderMark,
    ::testing::Values(MarkCase{"AtTheStart", "BOM{\n\"a\": 1}", true},
                      MarkCase{"WithoutOne", "{\n\"a\": 1}", true},
                      MarkCase{"AfterSpace", " BOM{\n\"a\": 1}", false},
                      MarkCase{"Twice", "BOMBOM{\n\"a\": 1}", false},
                      MarkCase{"AtTheEnd", "{\n\"a\": 1}BOM", false}),
    [](const ::testing::TestParamInfo<MarkCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora::cli
