#pragma once
// Correctly rounded ln and exp of extended reals straight from MPFR, and the
// argument sets the tests draw from: the model's ranges and the hard places.

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kelvora/extended.h"

namespace kelvora::testing {

// MPFR rounds to 64 bits directly (it is correctly rounded by construction);
// the exponent range of extended reals makes subnormal results come out as
// the hardware would hold them.
template <class F>
Extended MpfrRounded(Extended x, F f) {
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  mpfr_set_emin(-16444);
  mpfr_set_emax(16384);
  mpfr_t v;
  mpfr_init2(v, 64);
  mpfr_set_ld(v, x, MPFR_RNDN);
  mpfr_subnormalize(v, f(v, v, MPFR_RNDN), MPFR_RNDN);
  const Extended y = mpfr_get_ld(v, MPFR_RNDN);
  mpfr_clear(v);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return y;
}

inline Extended MpfrLn(Extended x) { return MpfrRounded(x, mpfr_log); }
inline Extended MpfrExp(Extended x) { return MpfrRounded(x, mpfr_exp); }

inline bool SameBits(const Extended& a, const Extended& b) {
  return std::memcmp(&a, &b, ExtendedBytes) == 0;
}

// A real in [lo, hi) with all 64 bits of the significand random.
inline Extended Uniform(std::mt19937_64& random, Extended lo, Extended hi) {
  return lo + (hi - lo) * (static_cast<Extended>(random()) * 0x1p-64L);
}

// Positive, with a random 64-bit significand and an exponent of 2 in
// [lowPower, highPower).
inline Extended LogUniform(std::mt19937_64& random, int lowPower, int highPower) {
  const Extended significand = static_cast<Extended>(random() | (1ull << 63)) * 0x1p-63L;
  const int power = lowPower + static_cast<int>(random() % static_cast<unsigned>(highPower - lowPower));
  return ldexpl(significand, power);
}

struct ArgumentSet {
  std::string Name;
  Extended (*Draw)(std::mt19937_64&);
};

// The logarithm's arguments: the model's distances and scale factors, the
// whole range with subnormals, and the neighbourhood of 1 at every scale.
inline const std::vector<ArgumentSet>& LnArguments() {
  static const std::vector<ArgumentSet> sets = {
      {"ModelRange", [](std::mt19937_64& r) { return LogUniform(r, -14, 14); }},
      {"WholeRange", [](std::mt19937_64& r) { return LogUniform(r, -16382, 16384); }},
      {"Subnormal", [](std::mt19937_64& r) { return ldexpl(static_cast<Extended>((r() >> (r() % 64)) | 1), -16445); }},
      {"NearOne", [](std::mt19937_64& r) {
         const Extended d = ldexpl(Uniform(r, 0.5L, 1), -static_cast<int>(r() % 64));
         return (r() & 1) ? 1 + d : 1 - d / 2;
       }},
      {"OneUlpFromOne", [](std::mt19937_64& r) {
         const int ulps = 1 + static_cast<int>(r() % 4096);
         return (r() & 1) ? 1 + ulps * 0x1p-63L : 1 - ulps * 0x1p-64L;
       }},
      {"PowersOfTwo", [](std::mt19937_64& r) { return ldexpl(1, -16445 + static_cast<int>(r() % 32828)); }},
      {"SmallIntegers", [](std::mt19937_64& r) { return static_cast<Extended>(2 + r() % 100000); }},
  };
  return sets;
}

// The exponential's arguments: the model's exponents, the whole range,
// around the overflow threshold and through the subnormal results, and near
// zero.
inline const std::vector<ArgumentSet>& ExpArguments() {
  static const std::vector<ArgumentSet> sets = {
      {"ModelRange", [](std::mt19937_64& r) { return Uniform(r, -200, 60); }},
      {"WholeRange", [](std::mt19937_64& r) { return Uniform(r, -11400, 11357); }},
      {"NearOverflow", [](std::mt19937_64& r) { return Uniform(r, 11355, 11357); }},
      {"ExactOverflowEdge", [](std::mt19937_64& r) {
         return 11356.5234062941439494L + static_cast<int>(r() % 2001 - 1000) * 0x1p-50L;
       }},
      {"SubnormalResults", [](std::mt19937_64& r) { return Uniform(r, -11400, -11354); }},
      {"NearZero", [](std::mt19937_64& r) {
         const Extended d = ldexpl(Uniform(r, 0.5L, 1), -static_cast<int>(r() % 80));
         return (r() & 1) ? d : -d;
       }},
      {"Integers", [](std::mt19937_64& r) { return static_cast<Extended>(static_cast<int>(r() % 22000) - 11000); }},
  };
  return sets;
}

}  // namespace kelvora::testing
