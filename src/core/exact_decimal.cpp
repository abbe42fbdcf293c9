/*
 * Decimal text of an Extended. NaNs and infinities are spelled out with their sign; other values
 * use to_chars' shortest form, which reads back to the same value.
 */
#include "kelvora/exact_decimal.h"

#include <charconv>
#include <cmath>

namespace kelvora {

std::string ExtendedToDecimal(const Extended& v) {
  const bool negative = std::signbit(v);
  if (std::isnan(v)) return negative ? "-nan" : "nan";
  if (std::isinf(v)) return negative ? "-inf" : "inf";
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, result.ptr);
}

}  // namespace kelvora
