#include "kelvora/number_text.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <string_view>

#include "kelvora/errors.h"
#include "kelvora/quoted_value.h"

namespace kelvora {

namespace {

// Significant digits of a written number; the 15 digits of the largest
// precision that survives a round trip through a double as well.
constexpr int SignificantDigits = 15;
// Fixed notation is used for decimal exponents in [-4, 14].
constexpr int MinFixedExponent = -4;
constexpr int MaxFixedExponent = 14;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal digits (trailing zeros dropped) and exponent of |v| rounded to
// 15 significant digits; v is finite and not zero.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal RoundToDecimal(Extended v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v),
                                 std::chars_format::scientific, SignificantDigits - 1);
  // buf now holds "d.dddddddddddddde[+-]x..."
  const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t ePos = s.find('e');
  Decimal d;
  d.digits.push_back(s[0]);
  d.digits.append(s.substr(2, ePos - 2));
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  std::string_view exp = s.substr(ePos + 1);
  const bool negativeExp = exp.front() == '-';
  exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), d.exponent);
  if (negativeExp) d.exponent = -d.exponent;
  return d;
}

std::string FixedText(const Decimal& d, char decimalSep) {
  std::string intPart, fraction;
  if (d.exponent >= 0) {
    const std::size_t intDigits = static_cast<std::size_t>(d.exponent) + 1;
    intPart = d.digits.substr(0, intDigits);
    intPart.resize(intDigits, '0');
    if (d.digits.size() > intDigits) fraction = d.digits.substr(intDigits);
  } else {
    intPart = "0";
    fraction = std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  }
  return fraction.empty() ? intPart : intPart + decimalSep + fraction;
}

std::string ScientificText(const Decimal& d, char decimalSep) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text += decimalSep + d.digits.substr(1);
  return text + "E" + std::to_string(d.exponent);
}

std::string_view TrimSpaces(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char upper = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
    if (upper != b[i]) return false;
  }
  return true;
}

std::optional<Extended> SpecialValue(std::string_view s) {
  if (EqualsIgnoringCase(s, "NAN")) return std::numeric_limits<Extended>::quiet_NaN();
  if (EqualsIgnoringCase(s, "INF") || EqualsIgnoringCase(s, "+INF"))
    return std::numeric_limits<Extended>::infinity();
  if (EqualsIgnoringCase(s, "-INF")) return -std::numeric_limits<Extended>::infinity();
  return std::nullopt;
}

// Appends the digits at s[i..] to out; returns how many there were.
std::size_t TakeDigits(std::string_view s, std::size_t& i, std::string& out) {
  const std::size_t start = i;
  while (i < s.size() && IsDigit(s[i])) out.push_back(s[i++]);
  return i - start;
}

void TakeSign(std::string_view s, std::size_t& i, std::string& out) {
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.push_back(s[i++]);
}

// The number in C syntax (decimal point '.') when `s` has the accepted
// form, so that the strict grammar is ours and not the C library's.
std::optional<std::string> ToCSyntax(std::string_view s, char decimalSep) {
  std::string c;
  std::size_t i = 0;
  TakeSign(s, i, c);
  std::size_t mantissaDigits = TakeDigits(s, i, c);
  if (i < s.size() && s[i] == decimalSep) {
    c.push_back('.');
    ++i;
    mantissaDigits += TakeDigits(s, i, c);
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    c.push_back('e');
    ++i;
    TakeSign(s, i, c);
    if (TakeDigits(s, i, c) == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  return c;
}

// The "C" locale, so that the conversion never depends on the locale the
// desktop toolkit installed for the process.
locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (loc == nullptr) throw std::bad_alloc();
  return loc;
}

[[noreturn]] void ThrowNotFloat(const std::string& text) {
  throw ConvertError(QuotedValue(text) + " is not a valid floating point value");
}

[[noreturn]] void ThrowNotInteger(const std::string& text) {
  throw ConvertError(QuotedValue(text) + " is not a valid integer value");
}

// `text` as an integer from -(maxPositive + 1) to maxPositive.
std::int64_t ParseSignedInteger(const std::string& text, std::uint64_t maxPositive) {
  const std::string_view s = TrimSpaces(text);
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) ++i;
  if (i == s.size()) ThrowNotInteger(text);
  const std::uint64_t limit = negative ? maxPositive + 1 : maxPositive;
  std::uint64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) ThrowNotInteger(text);
    const auto digit = static_cast<std::uint64_t>(s[i] - '0');
    if (magnitude > (limit - digit) / 10) ThrowNotInteger(text);
    magnitude = magnitude * 10 + digit;
  }
  // Two's complement wrap of the magnitude gives the most negative value too.
  return negative ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude)
                  : static_cast<std::int64_t>(magnitude);
}

}  // namespace

std::string FormatNumber(Extended v, char decimalSep) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0) return "0";
  const Decimal d = RoundToDecimal(v);
  const bool fixed = d.exponent >= MinFixedExponent && d.exponent <= MaxFixedExponent;
  const std::string text = fixed ? FixedText(d, decimalSep) : ScientificText(d, decimalSep);
  return std::signbit(v) ? "-" + text : text;
}

FloatReading ReadFloat(const std::string& text, char decimalSep) {
  const std::string_view trimmed = TrimSpaces(text);
  if (const auto special = SpecialValue(trimmed)) return {*special, FloatFit::Fits};
  const auto cText = ToCSyntax(trimmed, decimalSep);
  if (!cText) ThrowNotFloat(text);
  char* end = nullptr;
  const Extended value = strtold_l(cText->c_str(), &end, CLocale());
  if (end != cText->c_str() + cText->size()) ThrowNotFloat(text);
  if (std::isinf(value)) return {value, FloatFit::Overflows};
  const std::string_view mantissa = std::string_view(*cText).substr(0, cText->find('e'));
  const bool nonzeroDigit = mantissa.find_first_of("123456789") != std::string_view::npos;
  if (value == 0 && nonzeroDigit) return {value, FloatFit::Underflows};
  return {value, FloatFit::Fits};
}

Extended ParseFloat(const std::string& text, char decimalSep) {
  const FloatReading r = ReadFloat(text, decimalSep);
  // Underflow to a denormal or zero is a valid reading; overflow is not.
  if (r.fit == FloatFit::Overflows) ThrowNotFloat(text);
  return r.value;
}

int ParseInt(const std::string& text) {
  return static_cast<int>(ParseSignedInteger(text, std::numeric_limits<std::int32_t>::max()));
}

std::int64_t ParseInt64(const std::string& text) {
  return ParseSignedInteger(text, std::numeric_limits<std::int64_t>::max());
}

bool IsNumericKey(int ch) {
  return (ch >= '0' && ch <= '9') || ch == 8 || ch == ',' || ch == '-' || ch == '.';
}

}  // namespace kelvora
