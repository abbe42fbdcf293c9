#pragma once
// What an x87 extended real holds, read from its bits so that reading it
// raises nothing.

#include <cstdint>
#include <cstring>

#include "kelvora/extended.h"

namespace kelvora::xmath {

struct ExtendedParts {
  std::uint64_t Significand;  // explicit integer bit at the top
  std::uint16_t Exponent;     // biased, 0 .. 0x7FFF
  bool Negative;
};

inline ExtendedParts PartsOf(Extended v) {
  unsigned char bytes[10];
  std::memcpy(bytes, &v, sizeof bytes);
  ExtendedParts p;
  std::memcpy(&p.Significand, bytes, 8);
  std::uint16_t signAndExponent;
  std::memcpy(&signAndExponent, bytes + 8, 2);
  p.Exponent = signAndExponent & 0x7FFF;
  p.Negative = (signAndExponent & 0x8000) != 0;
  return p;
}

// The extended real with these bits.
inline Extended FromParts(std::uint16_t signAndExponent, std::uint64_t significand) {
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signAndExponent, 2);
  Extended v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

enum class Encoding {
  Zero,
  Subnormal,
  Normal,
  Infinity,
  QuietNaN,
  // Signalling NaNs and the encodings the x87 refuses as operands:
  // pseudo-NaN, pseudo-infinity, pseudo-denormal and unnormal.
  Invalid,
};

inline Encoding Classify(const ExtendedParts& p) {
  constexpr std::uint64_t IntegerBit = 1ull << 63, QuietBit = 1ull << 62;
  const bool integerBit = (p.Significand & IntegerBit) != 0;
  if (p.Exponent == 0x7FFF) {
    if (!integerBit) return Encoding::Invalid;
    if (p.Significand == IntegerBit) return Encoding::Infinity;
    return (p.Significand & QuietBit) ? Encoding::QuietNaN : Encoding::Invalid;
  }
  if (p.Exponent == 0) {
    if (p.Significand == 0) return Encoding::Zero;
    return integerBit ? Encoding::Invalid : Encoding::Subnormal;
  }
  return integerBit ? Encoding::Normal : Encoding::Invalid;
}

// Neither infinite nor NaN (nor a pseudo-NaN or pseudo-infinity), read from
// the bits so that a signalling NaN raises nothing.
inline bool IsFinite(Extended v) { return PartsOf(v).Exponent != 0x7FFF; }

}  // namespace kelvora::xmath
