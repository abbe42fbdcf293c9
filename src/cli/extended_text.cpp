/*
 * Converts an Extended to and from two text forms: the hex form, with the most significant byte
 * first, and the shortest decimal that reads back to the value. ExtendedFromPair combines the two
 * for a value read from a file. The hex is exact and wins, and any decimal beside it must name the
 * same value or the read fails.
 */
#include "cli/extended_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "kelvora/errors.h"
#include "kelvora/number_text.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

namespace {

constexpr std::size_t HexDigits = 2 * ExtendedBytes;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ExtendedToHex(const Extended& v) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::uint8_t bytes[ExtendedBytes];
  std::memcpy(bytes, &v, ExtendedBytes);
  std::string text;
  // Little-endian in memory; the most significant byte is written first.
  for (std::size_t i = ExtendedBytes; i-- > 0;) {
    text.push_back(Digits[bytes[i] >> 4]);
    text.push_back(Digits[bytes[i] & 0xF]);
  }
  return text;
}

std::optional<Extended> ExtendedFromHex(std::string_view text) {
  if (text.size() != HexDigits) return std::nullopt;
  std::uint8_t bytes[ExtendedBytes];
  for (std::size_t i = 0; i < ExtendedBytes; ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // Digit pair i fills byte ExtendedBytes - 1 - i, which mirrors ExtendedToHex: the first two
    // digits become the highest byte.
    bytes[ExtendedBytes - 1 - i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  Extended v = 0;
  std::memcpy(&v, bytes, ExtendedBytes);
  return v;
}

std::string ExtendedToDecimal(const Extended& v) {
  // The sign is taken before the NaN test, so a NaN with its sign bit set prints as '-nan'.
  const bool negative = std::signbit(v);
  if (std::isnan(v)) return negative ? "-nan" : "nan";
  if (std::isinf(v)) return negative ? "-inf" : "inf";
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, result.ptr);
}

Extended ExtendedFromDecimal(const std::string& text) {
  // The three negative NaN spellings are built here and not passed to ParseFloat, so '-nan' from
  // ExtendedToDecimal reads back with its sign.
  if (text == "-nan" || text == "-NaN" || text == "-NAN") {
    return -std::numeric_limits<Extended>::quiet_NaN();
  }
  return ParseFloat(text, '.');
}

bool SameBits(const Extended& a, const Extended& b) {
  return std::memcmp(&a, &b, ExtendedBytes) == 0;
}

Extended ExtendedFromPair(const std::string& decimal, const std::string& hex) {
  if (hex.empty()) {
    if (decimal.empty()) throw ConvertError("no value");
    return ExtendedFromDecimal(decimal);
  }
  const std::optional<Extended> exact = ExtendedFromHex(hex);
  if (!exact) throw ConvertError(QuotedValue(hex) + " is not 20 hexadecimal digits");
  // For example, the hex of 1 with the decimal '1' matches the printed form at once; '1.0' does
  // not, so it is read and compared below.
  if (decimal.empty() || decimal == ExtendedToDecimal(*exact)) return *exact;
  // A decimal written some other way must still name the same value; an
  // edited decimal with a stale hex beside it is refused, not guessed at.
  const Extended read = ExtendedFromDecimal(decimal);
  // A NaN read agrees with a NaN hex whatever the payload or sign. Any other value must match bit
  // for bit, so '1.0' beside the hex of 1 is accepted and '2' is refused.
  const bool agree = std::isnan(*exact) ? std::isnan(read) : SameBits(read, *exact);
  if (!agree) {
    throw ConvertError(QuotedValue(decimal) + " does not match its hex " + hex +
                       " (empty the hex to use the decimal)");
  }
  return *exact;
}

}  // namespace kelvora::cli
