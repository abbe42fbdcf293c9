#include "kelvora/extended_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "kelvora/errors.h"
#include "kelvora/number_text.h"
#include "kelvora/quoted_value.h"

namespace kelvora {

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
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  if (text.size() != HexDigits) return std::nullopt;
  std::uint8_t bytes[ExtendedBytes];
  for (std::size_t i = 0; i < ExtendedBytes; ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[ExtendedBytes - 1 - i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  Extended v = 0;
  std::memcpy(&v, bytes, ExtendedBytes);
  return v;
}

Extended ExtendedFromDecimal(const std::string& text) {
  using Limits = std::numeric_limits<Extended>;
  if (text == "-nan" || text == "-NaN" || text == "-NAN") return -Limits::quiet_NaN();
  // JSON tools write the infinities as JavaScript does.
  if (text == "Infinity" || text == "+Infinity") return Limits::infinity();
  if (text == "-Infinity") return -Limits::infinity();
  return ParseFloat(text, '.');
}

bool SameBits(const Extended& a, const Extended& b) {
  return std::memcmp(&a, &b, ExtendedBytes) == 0;
}

namespace {

// `text` read as the nearest double, as a tool working in doubles reads it;
// nothing when it is no number.
std::optional<double> DoubleOf(const std::string& text) {
  std::string_view digits = text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.starts_with('+') || digits.starts_with("-+")) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (end != digits.data() + digits.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Beyond the doubles either way: rounding the wider value to a double
    // gives the infinity or zero such a tool ends with.
    try {
      return static_cast<double>(ExtendedFromDecimal(text));
    } catch (const ConvertError&) {
      return std::nullopt;
    }
  }
  if (error != std::errc()) return std::nullopt;
  return value;
}

// The 15 significant digits a spreadsheet shows of `v`.
std::string FifteenDigits(double v) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  return std::string(buf, result.ptr);
}

// Whether `read` is what a double-precision tool makes of `rounded`, the
// stored value as some double.
bool NamesDouble(double read, double rounded) {
  if (std::isnan(read) || std::isnan(rounded)) return false;
  if (read == rounded) return true;
  if (std::isinf(rounded) && std::signbit(read) == std::signbit(rounded) &&
      std::fabs(read) == std::numeric_limits<double>::max()) {
    return true;
  }
  return std::isfinite(read) && std::isfinite(rounded) &&
         FifteenDigits(read) == FifteenDigits(rounded);
}

// Whether `read` is what a double-precision tool makes of `stored`. Such a
// tool reads the decimal the file holds, not the stored bits, and the
// decimal's nearest double may be the neighbour of the stored value's own
// (rounding twice: to the decimal, then to the double), so both count.
bool NamesStoredValue(double read, const Extended& stored) {
  if (std::isnan(stored)) return std::isnan(read);
  if (NamesDouble(read, static_cast<double>(stored))) return true;
  const std::optional<double> written = DoubleOf(ExtendedToDecimal(stored));
  return written && NamesDouble(read, *written);
}

bool DecimalNamesStored(const std::string& decimal, const Extended& stored) {
  if (decimal == ExtendedToDecimal(stored)) return true;
  const std::optional<double> read = DoubleOf(decimal);
  return read && NamesStoredValue(*read, stored);
}

}  // namespace

PairReading ReadNumberPair(const std::string& decimal, const std::string& hex) {
  if (hex.empty()) {
    if (decimal.empty()) throw ConvertError("no value");
    return {ExtendedFromDecimal(decimal), std::nullopt};
  }
  const std::optional<Extended> stored = ExtendedFromHex(hex);
  if (!stored) throw ConvertError(QuotedValue(hex) + " is not 20 hexadecimal digits");
  if (decimal.empty() || DecimalNamesStored(decimal, *stored)) return {*stored, std::nullopt};
  return {ExtendedFromDecimal(decimal), *stored};
}

Extended ExtendedFromPair(const std::string& decimal, const std::string& hex) {
  return ReadNumberPair(decimal, hex).value;
}

std::optional<std::string> ReplacementNote(const std::string& name, const PairReading& reading) {
  if (!reading.replaced) return std::nullopt;
  return name + ": " + ExtendedToDecimal(reading.value) + " replaces the stored " +
         ExtendedToDecimal(*reading.replaced);
}

}  // namespace kelvora
