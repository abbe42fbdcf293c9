#pragma once
// Stable API: kept source-compatible within a major version.
// The number type of every model and view quantity, and the 1-based taon
// arrays that hold them.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvora {

// x87 80-bit extended precision (64-bit significand) on x86-64.
using Extended = long double;
static_assert(sizeof(Extended) >= 10 && __LDBL_MANT_DIG__ == 64,
              "Kelvora needs the x87 80-bit long double");

// The bytes that carry an Extended's value (sign, exponent, significand);
// the rest of its storage is padding.
constexpr std::size_t ExtendedBytes = 10;

constexpr int MaxTaons = 100;

// Per-taon storage indexed 1..MaxTaons like the rest of the program; slot 0
// is never used.
template <class T>
using TaonArray = std::array<T, MaxTaons + 1>;

}  // namespace kelvora
