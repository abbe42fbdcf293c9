// Comments as 8-bit text: UTF-8 when valid, Latin-1 otherwise, and back to
// the same bytes.

#include "kelvora/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvora {
namespace {

// One byte string and whether IsValidUtf8 must accept it.
struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
};

class Utf8Validity : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validity, AcceptsOnlyWellFormedSequences) {
  EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid);
}

// Covers each well-formed length up to the highest code point, with an embedded NUL counting as
// ASCII. The malformed cases are a stray continuation byte, a sequence cut short, overlong two-,
// three- and four-byte forms, a surrogate, a code point past the limit, lead byte F5, and a lead
// byte followed by ASCII.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Validity,
    ::testing::Values(Utf8Case{"Empty", "", true}, Utf8Case{"Ascii", "plain text\r\n", true},
                      Utf8Case{"NulIsAscii", std::string("a\0b", 3), true},
                      Utf8Case{"TwoBytes", "Gr\xC3\xB6\xC3\x9F" "e 25\xC2\xB0" "C", true},
                      Utf8Case{"ThreeBytes", "\xE2\x82\xAC", true},
                      Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", true},
                      Utf8Case{"HighestCodePoint", "\xF4\x8F\xBF\xBF", true},
                      Utf8Case{"Latin1Byte", "Gr\xF6\xDF" "e", false},
                      Utf8Case{"StrayContinuation", "a\x80", false},
                      Utf8Case{"CutSequence", "\xE2\x82", false},
                      Utf8Case{"OverlongTwoBytes", "\xC0\xAF", false},
                      Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false},
                      Utf8Case{"OverlongFourBytes", "\xF0\x80\x80\xAF", false},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", false},
                      Utf8Case{"LeadF5", "\xF5\x80\x80\x80", false},
                      Utf8Case{"LeadByteBeforeAscii", "\xC3" "a", false}),
    [](const auto& p) { return std::string(p.param.name); });

// Valid UTF-8 passes through byte for byte and is marked Utf8, so a later EncodeText can write the
// same bytes back.
TEST(DecodeText, KeepsValidUtf8AsItIs) {
  const std::string bytes = "Gr\xC3\xB6\xC3\x9F" "e 25\xC2\xB0" "C";
  const DecodedText d = DecodeText(bytes);
  EXPECT_EQ(d.utf8, bytes);
  EXPECT_EQ(d.encoding, TextEncoding::Utf8);
}

// Each byte above 0x7F becomes a two-byte UTF-8 sequence, for example 0xF6 becomes C3 B6 and 0xB0
// becomes C2 B0, and the result is marked Latin1.
TEST(DecodeText, ReadsOtherBytesAsLatin1) {
  const DecodedText d = DecodeText("Gr\xF6\xDF" "e 25\xB0" "C");
  EXPECT_EQ(d.utf8, "Gr\xC3\xB6\xC3\x9F" "e 25\xC2\xB0" "C");
  EXPECT_EQ(d.encoding, TextEncoding::Latin1);
}

// Every byte value, in a text that is not UTF-8, comes back unchanged.
TEST(EncodeText, EveryLatin1ByteSurvivesTheRoundTrip) {
  // All 256 byte values in order; a high byte such as 0x80 right after 0x7F is a stray
  // continuation, so the whole string is read as Latin-1.
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  const DecodedText d = DecodeText(bytes);
  ASSERT_EQ(d.encoding, TextEncoding::Latin1);
  // Even control bytes and NUL must decode to valid UTF-8.
  EXPECT_TRUE(IsValidUtf8(d.utf8));
  // Encoding with the remembered Latin1 must restore every original byte, one byte per character.
  const EncodedText e = EncodeText(d.utf8, d.encoding);
  EXPECT_EQ(e.encoding, TextEncoding::Latin1);
  EXPECT_EQ(e.bytes, bytes);
}

TEST(EncodeText, Utf8StaysUtf8) {
  const std::string text = "25\xC2\xB0" "C \xE2\x82\xAC";
  const EncodedText e = EncodeText(text, TextEncoding::Utf8);
  EXPECT_EQ(e.bytes, text);
  EXPECT_EQ(e.encoding, TextEncoding::Utf8);
}

// Latin-1 has no byte for the euro sign, so the encoder switches the whole text to Utf8 and writes
// it unchanged rather than losing the character.
TEST(EncodeText, ACharacterBeyondLatin1KeepsTheWholeTextInUtf8) {
  // A euro sign typed into a comment that was read as Latin-1.
  const std::string text = "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC";
  const EncodedText e = EncodeText(text, TextEncoding::Latin1);
  EXPECT_EQ(e.bytes, text);
  EXPECT_EQ(e.encoding, TextEncoding::Utf8);
}

}  // namespace
}  // namespace kelvora
