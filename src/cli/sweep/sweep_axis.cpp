/*
 * Turns a range into the text values of a sweep axis. Linear and log ranges are evaluated term by
 * term in Extended and formatted with ExtendedToDecimal; integer ranges use std::to_string. Each
 * term is computed from its index i directly rather than by adding a step, so rounding does not
 * build up along the range.
 */
#include "cli/sweep/sweep_axis.h"

#include "kelvora/extended_text.h"
#include "kelvora/ln_exp.h"

namespace kelvora::cli {

namespace {

// Steps of a range: count - 1, or 1 for a single value (whose i is 0).
Extended Intervals(std::int64_t count) {
  // For a count of 1 or less the divisor is 1; with count 1 the only term is i = 0, so the value
  // is `from`, and count 0 gives no values.
  return count > 1 ? static_cast<Extended>(count - 1) : Extended(1);
}

}  // namespace

std::vector<std::string> LinearRange(Extended from, Extended to, std::int64_t count) {
  std::vector<std::string> values;
  const Extended intervals = Intervals(count);
  for (std::int64_t i = 0; i < count; ++i) {
    // Multiplying by i before dividing: from 0 to 1 with count 3 gives 0, 0.5 and 1.
    const Extended v = from + static_cast<Extended>(i) * (to - from) / intervals;
    values.push_back(ExtendedToDecimal(v));
  }
  return values;
}

std::vector<std::string> LogRange(Extended from, Extended to, std::int64_t count) {
  std::vector<std::string> values;
  const Extended intervals = Intervals(count);
  // The span is the log of to/from, so 1 to 100 with count 3 gives 1, 10 and 100, up to rounding.
  const Extended span = xmath::Ln(to) - xmath::Ln(from);
  for (std::int64_t i = 0; i < count; ++i) {
    const Extended v = from * xmath::Exp(static_cast<Extended>(i) * span / intervals);
    values.push_back(ExtendedToDecimal(v));
  }
  return values;
}

std::vector<std::string> IntegerRange(std::int64_t from, std::int64_t to) {
  std::vector<std::string> values;
  for (std::int64_t v = from; v <= to; ++v) {
    values.push_back(std::to_string(v));
    // Without the break, ++v past the int64 maximum would overflow; `from` greater than `to` gives
    // an empty list.
    if (v == to) break;  // to may be the largest int64
  }
  return values;
}

}  // namespace kelvora::cli
