// The lane kernels eight doubles at a time with AVX-512 (foundation set).
// Only these functions use those instructions; the dispatcher calls them on
// processors that have them.

#include <immintrin.h>

#include <cstdint>

#include "core/math/lane_block.h"
#include "core/math/lane_target.h"

KELVORA_LANES_TARGET_BEGIN("avx512f,fma")

namespace kelvora::xmath {
namespace {

struct O {
  using V = __m512d;
  using M = __mmask8;
  static constexpr int Width = 8;

  static V Splat(double v) { return _mm512_set1_pd(v); }
  static V Load(const double* p) { return _mm512_load_pd(p); }
  static void Store(double* p, V v) { _mm512_store_pd(p, v); }
  static __m512i Bits(V v) { return _mm512_castpd_si512(v); }
  static __m512i Splat64(std::uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }
  static V Round(V v) {
    // The masked forms here and below: the plain ones read an undefined
    // register GCC warns of.
    return _mm512_mask_roundscale_pd(v, 0xFF, v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  }
  static V Abs(V v) { return _mm512_abs_pd(v); }
  static void TwoProd(V a, V b, V& p, V& e) {
    p = _mm512_mul_pd(a, b);
    e = _mm512_fmsub_pd(a, b, p);
  }
  static V MulAdd(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
  static V Gather(const double* table, V index, int offset, int mask) {
    __m256i i = _mm512_mask_cvtpd_epi32(_mm256_setzero_si256(), 0xFF, index);
    i = _mm256_and_si256(_mm256_sub_epi32(i, _mm256_set1_epi32(offset)), _mm256_set1_epi32(mask));
    return _mm512_mask_i32gather_pd(_mm512_setzero_pd(), 0xFF, i, table, 8);
  }
  static V GridScale(V hi) {
    const __m512i e = _mm512_and_si512(Bits(hi), Splat64(0x7FF0000000000000ull));
    return _mm512_castsi512_pd(_mm512_sub_epi64(Splat64(2109ull << 52), e));
  }
  static V InversePowerOfTwo(V v) {
    const __m512i e = _mm512_and_si512(Bits(v), Splat64(0x7FF0000000000000ull));
    return _mm512_castsi512_pd(_mm512_sub_epi64(Splat64(2046ull << 52), e));
  }
  // The biased exponent as the low bits of 2^52, less 2^52 + 1023.
  static V ExponentOf(V v) {
    const __m512i e = _mm512_or_si512(_mm512_maskz_srli_epi64(0xFF, Bits(v), 52), Splat64(0x4330000000000000ull));
    return _mm512_sub_pd(_mm512_castsi512_pd(e), _mm512_set1_pd(0x1p52 + 1023));
  }
  static M Greater(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
  static M NotPowerOfTwo(V v) { return _mm512_test_epi64_mask(Bits(v), Splat64(0x000FFFFFFFFFFFFFull)); }
  static M And(M a, M b) { return static_cast<M>(a & b); }
  static V Unit(M m) { return _mm512_maskz_mov_pd(m, _mm512_set1_pd(1.0)); }
  static V Keep(M m, V v) { return _mm512_maskz_mov_pd(m, v); }
  // 2^e for a whole e, from the low bits of e + 1023 + 1.5 2^52; meaningful
  // for -1022 <= e <= 1023 only.
  static V PowerOfTwo(V e) {
    const V biased = _mm512_add_pd(e, _mm512_set1_pd(0x1.8p52 + 1023));
    return _mm512_castsi512_pd(_mm512_maskz_slli_epi64(0xFF, Bits(biased), 52));
  }
};

}  // namespace
}  // namespace kelvora::xmath

#include "core/math/dd_lanes.h"

namespace kelvora::xmath {

void LnLanesAvx512(const MathTables& t, LaneBlock& b, int n) { LnLanes(t, b, n); }
void ExpLanesAvx512(const MathTables& t, LaneBlock& b, int n) { ExpLanes(t, b, n); }

}  // namespace kelvora::xmath

KELVORA_LANES_TARGET_END
