// Text typed into a numeric box: it converts or gives the conversion error,
// and what converts writes and reads back consistently.

#include <cmath>
#include <string>

#include "kelvora/errors.h"
#include "kelvora/number_text.h"
#include "kelvora/quoted_value.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

namespace kelvora::fuzz {

namespace {

// 15 significant digits leave at most half a unit in the 15th digit.
constexpr Extended RoundingTolerance = 1e-14L;

// The message of `e` is a C string: a text with a NUL in it (which no box
// can hold) shows up to that NUL.
void RequireMessage(const std::exception& e, const std::string& expected) {
  Require(std::string(e.what()) == expected,
          std::string("wrong conversion error: ") + e.what());
}

void CheckFloat(const std::string& text, char sep) {
  Extended v;
  try {
    v = ParseFloat(text, sep);
  } catch (const ConvertError& e) {
    RequireMessage(e, QuotedValue(text) + " is not a valid floating point value");
    return;
  }
  const std::string shown = FormatNumber(v, sep);
  const Extended again = ParseFloat(shown, sep);
  Require(FormatNumber(again, sep) == shown, "'" + shown + "' does not show itself again");
  if (std::isnan(v)) {
    Require(std::isnan(again), "NaN read back as a number");
  } else if (std::isinf(v)) {
    Require(again == v, "an infinity changed on the way back");
  } else if (std::isnormal(again)) {
    Require(std::fabs(again - v) <= std::fabs(v) * RoundingTolerance,
            "'" + shown + "' is too far from what was read");
  }
}

void CheckInt(const std::string& text) {
  int n;
  try {
    n = ParseInt(text);
  } catch (const ConvertError& e) {
    RequireMessage(e, QuotedValue(text) + " is not a valid integer value");
    return;
  }
  Require(ParseInt(std::to_string(n)) == n, "integer does not read back");
  // An integer text is also a valid real.
  Require(ParseFloat(text, '.') == static_cast<Extended>(n), "integer reads differently as a real");
}

}  // namespace

int FuzzNumberText(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckFloat(text, '.');
  CheckFloat(text, ',');
  CheckInt(text);
  for (const char c : text) {
    const bool accepted = IsNumericKey(static_cast<unsigned char>(c));
    Require(accepted == ((c >= '0' && c <= '9') || c == 8 || c == ',' || c == '-' || c == '.'),
            "key filter wrong for " + std::to_string(static_cast<unsigned char>(c)));
  }
  return 0;
}

}  // namespace kelvora::fuzz
