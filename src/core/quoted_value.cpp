/*
 * Quotes a value for messages. Control bytes and bytes with no recognized UTF-8 sequence become
 * \t, \n, \r or \xHH, and long values are cut with an ellipsis.
 */
#include "kelvora/quoted_value.h"

#include "kelvora/text_encoding.h"

namespace kelvora {

namespace {

const char HexDigits[] = "0123456789ABCDEF";

void AppendEscapedByte(std::string& out, unsigned char b) {
  switch (b) {
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default:
      out += "\\x";
      out.push_back(HexDigits[b >> 4]);
      out.push_back(HexDigits[b & 0x0F]);
  }
}

bool IsControl(unsigned char b) { return b < 0x20 || b == 0x7F; }

}  // namespace

std::string EscapedText(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t at = 0; at < value.size();) {
    const auto b = static_cast<unsigned char>(value[at]);
    const std::size_t n = Utf8SequenceAt(value, at);
    // Where no sequence is recognized (n == 0), that single byte is escaped and the scan resumes
    // at the next byte.
    if (n == 0 || IsControl(b)) {
      AppendEscapedByte(out, b);
      ++at;
    } else {
      out.append(value.substr(at, n));
      at += n;
    }
  }
  return out;
}

std::string QuotedValue(std::string_view value) {
  if (value.size() <= MaxQuotedBytes) return "'" + EscapedText(value) + "'";
  // Back off to the start of a character so that the cut splits none.
  std::size_t end = MaxQuotedBytes;
  // Steps back over at most three continuation bytes (10xxxxxx), so that value[end], the first
  // byte dropped, begins a character.
  while (end > MaxQuotedBytes - 3 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) {
    --end;
  }
  return "'" + EscapedText(value.substr(0, end)) + "...'";
}

}  // namespace kelvora
