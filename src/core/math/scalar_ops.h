#pragma once
// Lane operations one double at a time, for the scalar kernels: with a fused
// multiply-add where the processor has one (Fused), else Dekker's product.
// Included after the including file's target pragma, if any.

#include <cstdint>
#include <cstring>

namespace kelvora::xmath {
namespace {

template <bool Fused>
struct ScalarOps {
  using V = double;
  using M = bool;
  static constexpr int Width = 1;

  static V Splat(double v) { return v; }
  static V Load(const double* p) { return *p; }
  static void Store(double* p, V v) { *p = v; }
  static std::uint64_t Bits(V v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  }
  static V FromBits(std::uint64_t b) {
    V v;
    std::memcpy(&v, &b, sizeof v);
    return v;
  }
  // Nearest integer, for |v| < 2^51 under rounding to nearest.
  static V Round(V v) {
    constexpr double Shift = 0x1.8p52;
    return (v + Shift) - Shift;
  }
  static V Abs(V v) { return FromBits(Bits(v) & 0x7FFFFFFFFFFFFFFFull); }
  // Dekker's exact product without a fused multiply-add: a and b split into
  // halves of 26 bits.
  static void Split(V a, V& hi, V& lo) {
    const V t = 134217729.0 * a;
    hi = t - (t - a);
    lo = a - hi;
  }
  static void TwoProd(V a, V b, V& p, V& e) {
    p = a * b;
    if constexpr (Fused) {
      e = __builtin_fma(a, b, -p);
      return;
    }
    V ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
  }
  // a b + c, rounded once where the processor has a fused multiply-add.
  static V MulAdd(V a, V b, V c) {
    if constexpr (Fused) return __builtin_fma(a, b, c);
    return a * b + c;
  }
  static V Gather(const double* table, V index, int offset, int mask) {
    return table[(static_cast<int>(index) - offset) & mask];
  }
  // 2^(63 - E) for Hi in [2^E, 2^(E+1)).
  static V GridScale(V hi) {
    return FromBits((2109ull << 52) - (Bits(hi) & 0x7FF0000000000000ull));
  }
  // For a positive normal v = 2^E (1 + f): 2^-E, meaningful for
  // -1022 <= E <= 1022 (2^-1023 is no normal double); and E.
  static V InversePowerOfTwo(V v) {
    return FromBits((2046ull << 52) - (Bits(v) & 0x7FF0000000000000ull));
  }
  static V ExponentOf(V v) { return static_cast<double>(static_cast<int>(Bits(v) >> 52) - 1023); }
  static M Greater(V a, V b) { return a > b; }
  static M NotPowerOfTwo(V v) { return (Bits(v) & 0x000FFFFFFFFFFFFFull) != 0; }
  static M And(M a, M b) { return a && b; }
  static V Unit(M m) { return m ? 1.0 : 0.0; }
  static V Keep(M m, V v) { return m ? v : 0.0; }
  // 2^e for a whole e; meaningful for -1022 <= e <= 1023 only.
  static V PowerOfTwo(V e) {
    return FromBits(static_cast<std::uint64_t>(static_cast<std::int64_t>(e) + 1023) << 52);
  }
};

}  // namespace
}  // namespace kelvora::xmath
