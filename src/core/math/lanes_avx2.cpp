// The lane kernels with AVX2 and FMA, eight doubles at a time in two vectors. Only these
// functions use those instructions; the dispatcher calls them on processors
// that have both.

#include <immintrin.h>

#include <cstdint>

#include "core/math/lane_block.h"
#include "core/math/lane_target.h"

KELVORA_LANES_TARGET_BEGIN("avx2,fma")

namespace kelvora::xmath {
namespace {

// One vector of four lanes.
struct One {
  using V = __m256d;
  using M = __m256d;  // all ones where true

  static V Splat(double v) { return _mm256_set1_pd(v); }
  static V Load(const double* p) { return _mm256_load_pd(p); }
  static void Store(double* p, V v) { _mm256_store_pd(p, v); }
  static __m256i Bits(V v) { return _mm256_castpd_si256(v); }
  static __m256i Splat64(std::uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
  static V Round(V v) { return _mm256_round_pd(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
  static V Abs(V v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }
  static void TwoProd(V a, V b, V& p, V& e) {
    p = _mm256_mul_pd(a, b);
    e = _mm256_fmsub_pd(a, b, p);
  }
  static V MulAdd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
  static V Gather(const double* table, V index, int offset, int mask) {
    __m128i i = _mm256_cvtpd_epi32(index);
    i = _mm_and_si128(_mm_sub_epi32(i, _mm_set1_epi32(offset)), _mm_set1_epi32(mask));
    // The masked form: the plain one reads an undefined register GCC warns of.
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), table, i, all, 8);
  }
  static V GridScale(V hi) {
    const __m256i e = _mm256_and_si256(Bits(hi), Splat64(0x7FF0000000000000ull));
    return _mm256_castsi256_pd(_mm256_sub_epi64(Splat64(2109ull << 52), e));
  }
  static V InversePowerOfTwo(V v) {
    const __m256i e = _mm256_and_si256(Bits(v), Splat64(0x7FF0000000000000ull));
    return _mm256_castsi256_pd(_mm256_sub_epi64(Splat64(2046ull << 52), e));
  }
  // The biased exponent as the low bits of 2^52, less 2^52 + 1023.
  static V ExponentOf(V v) {
    const __m256i e = _mm256_or_si256(_mm256_srli_epi64(Bits(v), 52), Splat64(0x4330000000000000ull));
    return _mm256_sub_pd(_mm256_castsi256_pd(e), _mm256_set1_pd(0x1p52 + 1023));
  }
  static M Greater(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static M NotPowerOfTwo(V v) {
    const __m256i fraction = _mm256_and_si256(Bits(v), Splat64(0x000FFFFFFFFFFFFFull));
    const __m256i zero = _mm256_cmpeq_epi64(fraction, _mm256_setzero_si256());
    return _mm256_castsi256_pd(_mm256_xor_si256(zero, _mm256_set1_epi64x(-1)));
  }
  static M And(M a, M b) { return _mm256_and_pd(a, b); }
  static V Unit(M m) { return _mm256_and_pd(m, _mm256_set1_pd(1.0)); }
  static V Keep(M m, V v) { return _mm256_and_pd(m, v); }
  // 2^e for a whole e, from the low bits of e + 1023 + 1.5 2^52; meaningful
  // for -1022 <= e <= 1023 only.
  static V PowerOfTwo(V e) {
    const V biased = _mm256_add_pd(e, _mm256_set1_pd(0x1.8p52 + 1023));
    return _mm256_castsi256_pd(_mm256_slli_epi64(Bits(biased), 52));
  }
};

// Two vectors side by side: their dependency chains interleave, which keeps
// the floating-point units busy through the long double-double sequences.
struct TwoVectors {
  __m256d a, b;
};

inline TwoVectors operator+(TwoVectors x, TwoVectors y) { return {x.a + y.a, x.b + y.b}; }
inline TwoVectors operator-(TwoVectors x, TwoVectors y) { return {x.a - y.a, x.b - y.b}; }
inline TwoVectors operator*(TwoVectors x, TwoVectors y) { return {x.a * y.a, x.b * y.b}; }
inline TwoVectors operator/(TwoVectors x, TwoVectors y) { return {x.a / y.a, x.b / y.b}; }
inline TwoVectors operator-(TwoVectors x) { return {-x.a, -x.b}; }

struct O {
  using V = TwoVectors;
  using M = TwoVectors;  // all ones where true
  static constexpr int Width = 8;

  static V Splat(double v) { return {One::Splat(v), One::Splat(v)}; }
  static V Load(const double* p) { return {One::Load(p), One::Load(p + 4)}; }
  static void Store(double* p, V v) {
    One::Store(p, v.a);
    One::Store(p + 4, v.b);
  }
  static V Round(V v) { return {One::Round(v.a), One::Round(v.b)}; }
  static V Abs(V v) { return {One::Abs(v.a), One::Abs(v.b)}; }
  static void TwoProd(V a, V b, V& p, V& e) {
    One::TwoProd(a.a, b.a, p.a, e.a);
    One::TwoProd(a.b, b.b, p.b, e.b);
  }
  static V MulAdd(V a, V b, V c) { return {One::MulAdd(a.a, b.a, c.a), One::MulAdd(a.b, b.b, c.b)}; }
  static V Gather(const double* table, V index, int offset, int mask) {
    return {One::Gather(table, index.a, offset, mask), One::Gather(table, index.b, offset, mask)};
  }
  static V GridScale(V hi) { return {One::GridScale(hi.a), One::GridScale(hi.b)}; }
  static V InversePowerOfTwo(V v) { return {One::InversePowerOfTwo(v.a), One::InversePowerOfTwo(v.b)}; }
  static V ExponentOf(V v) { return {One::ExponentOf(v.a), One::ExponentOf(v.b)}; }
  static M Greater(V a, V b) { return {One::Greater(a.a, b.a), One::Greater(a.b, b.b)}; }
  static M NotPowerOfTwo(V v) { return {One::NotPowerOfTwo(v.a), One::NotPowerOfTwo(v.b)}; }
  static M And(M a, M b) { return {One::And(a.a, b.a), One::And(a.b, b.b)}; }
  static V Unit(M m) { return {One::Unit(m.a), One::Unit(m.b)}; }
  static V Keep(M m, V v) { return {One::Keep(m.a, v.a), One::Keep(m.b, v.b)}; }
  static V PowerOfTwo(V e) { return {One::PowerOfTwo(e.a), One::PowerOfTwo(e.b)}; }
  // Nothing but an ordering: hi and lo pass through together, so that what
  // uses either waits for both.
  static void Together(V& hi, V& lo) { asm("" : "+x"(hi.a), "+x"(hi.b), "+x"(lo.a), "+x"(lo.b)); }
};

}  // namespace
}  // namespace kelvora::xmath

#include "core/math/dd_lanes.h"

namespace kelvora::xmath {

void LnLanesAvx2(const MathTables& t, LaneBlock& b, int n) { LnLanes(t, b, n); }
void ExpLanesAvx2(const MathTables& t, LaneBlock& b, int n) { ExpLanes(t, b, n); }

}  // namespace kelvora::xmath

KELVORA_LANES_TARGET_END
