/*
 * Checks UTF-8 strictly and converts between UTF-8 and Latin-1. DecodeText keeps valid UTF-8 as it
 * is and otherwise widens every byte as Latin-1. EncodeText narrows to Latin-1 only when every
 * character fits and otherwise returns the UTF-8 unchanged. Utf8SequenceAt is the one validator
 * behind both checks.
 */
#include "kelvora/text_encoding.h"

namespace kelvora {

namespace {

// Continuation bytes have 10 as their top two bits.
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

// The ranges of the second byte rule out overlong forms, surrogates and
// values past U+10FFFF.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t at) {
  const auto b0 = static_cast<unsigned char>(s[at]);
  if (b0 < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    // Stray continuation bytes, C0, C1 and F5 to FF cannot lead a sequence.
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, and is rejected before any byte past the
  // end is read.
  if (at + length > s.size()) return 0;
  const auto b1 = static_cast<unsigned char>(s[at + 1]);
  // For example, "E0 80 80" fails since 80 is below A0, and "ED A0 80" fails since A0 is above 9F.
  if (b1 < low || b1 > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(static_cast<unsigned char>(s[at + k]))) return 0;
  }
  return length;
}

namespace {

void AppendLatin1AsUtf8(std::string& out, unsigned char b) {
  if (b < 0x80) {
    out.push_back(static_cast<char>(b));
    return;
  }
  // Byte E9 becomes C3 A9: C0 | (E9 >> 6) = C3 and 80 | (E9 & 3F) = A9.
  out.push_back(static_cast<char>(0xC0 | (b >> 6)));
  out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t n = Utf8SequenceAt(bytes, at);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

DecodedText DecodeText(std::string_view bytes) {
  // Pure ASCII, and any Latin-1 text that happens to be valid UTF-8, is reported as UTF-8.
  if (IsValidUtf8(bytes)) return {std::string(bytes), TextEncoding::Utf8};
  DecodedText decoded{std::string(), TextEncoding::Latin1};
  // Each byte grows to at most two.
  decoded.utf8.reserve(bytes.size() * 2);
  for (const char c : bytes) AppendLatin1AsUtf8(decoded.utf8, static_cast<unsigned char>(c));
  return decoded;
}

EncodedText EncodeText(std::string_view utf8, TextEncoding preferred) {
  if (preferred == TextEncoding::Utf8) return {std::string(utf8), TextEncoding::Utf8};
  EncodedText encoded{std::string(), TextEncoding::Latin1};
  encoded.bytes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    const auto b = static_cast<unsigned char>(utf8[at]);
    if (b < 0x80) {
      encoded.bytes.push_back(static_cast<char>(b));
      continue;
    }
    // U+0080 .. U+00FF are the two-byte forms led by C2 and C3.
    if ((b != 0xC2 && b != 0xC3) || at + 1 >= utf8.size()) {
      // One character above U+00FF, or a lead byte cut off at the end, drops the Latin-1
      // preference for the whole text instead of converting part of it.
      return {std::string(utf8), TextEncoding::Utf8};
    }
    const auto next = static_cast<unsigned char>(utf8[++at]);
    // C3 A9 gives (3 << 6) | 29 = E9, and C2 80 gives 80.
    encoded.bytes.push_back(static_cast<char>(((b & 0x03) << 6) | (next & 0x3F)));
  }
  return encoded;
}

}  // namespace kelvora
