// The logarithm and exponential on double-double numbers, written once for
// any lane width. A translation unit first defines its lane operations `O`
// (scalar doubles, AVX2 or AVX-512 vectors) under its own target, then
// includes this file, whose functions thereby compile for that target too.
//
// Error bounds. A double-double addition, multiplication or Horner step
// below has a relative error under 2^-104 of its result's magnitude; no
// addition cancels by more than a factor of 4. Polynomial coefficients are
// carried as double-doubles only as far as their contribution needs, with
// |r| < 2^-9.4: exp's coefficient of r^k may be off by 2^(-94 + 9.4 k)
// absolute, so from r^4 on plain doubles suffice; ln's (relative to a result
// of the size of r) by 2^(-94 + 9.4 (k - 1)), so from r^6 on (that
// plain-double tail is evaluated with fused multiply-adds where the lanes
// have them, one rounding fewer per step). The exponential reduces x to
// r = x - k ln2/256 with an absolute error under 2^-111 and evaluates
// exp(r) - 1 with an absolute error under 2^-95 (truncation after r^9 / 9!:
// 2^-116); the product with the table value 2^(j/256) adds under 2^-103
// relative. The logarithm forms r = m c - 1 exactly as a double-double,
// truncates ln(1+r) after r^11 (2^-103 relative), evaluates it within
// 2^-95 relative and sums e ln2 - ln c + ln(1+r) with under 2^-101 more.
// Both results are therefore within 2^-93 of the true value, relative; the
// rounding test allows 2^-88.
//
// Rounding test. With y = Hi + Lo, |Lo| <= ulp53(Hi)/2, and Hi not a power of
// two, y lies in the binade of Hi whose 64-bit spacing is u = 2^(E - 63).
// Hi is a multiple of u, so t = Lo / u places y on that grid; y rounds like
// the true value if both lie strictly on one side of the nearest midpoint,
// i.e. if 0.5 - |t - rint(t)| exceeds the error bound in units of u, which
// is below 2^-88 * 2^64.

#include <cstdint>

namespace kelvora::xmath {
namespace {

using V = O::V;
using M = O::M;

struct DD {
  V hi, lo;
};

inline DD TwoProd(V a, V b) {
  DD d;
  O::TwoProd(a, b, d.hi, d.lo);
  return d;
}

inline DD FastTwoSum(V a, V b) {
  const V s = a + b;
  return {s, b - (s - a)};
}

inline DD TwoSum(V a, V b) {
  const V s = a + b;
  const V bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

inline DD AddDD(DD a, DD b) {
  const DD s = TwoSum(a.hi, b.hi);
  return FastTwoSum(s.hi, s.lo + (a.lo + b.lo));
}

inline DD AddD(DD a, V b) {
  const DD s = TwoSum(a.hi, b);
  return FastTwoSum(s.hi, s.lo + a.lo);
}

inline DD MulD(DD a, V b) {
  DD p = TwoProd(a.hi, b);
  return FastTwoSum(p.hi, p.lo + a.lo * b);
}

inline DD MulDD(DD a, DD b) {
  DD p = TwoProd(a.hi, b.hi);
  return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// Ties a step's high and low parts together where the lane operations can:
// the next step then starts after this one's low part, rather than GCC
// running the whole chain of high parts first and keeping every low term
// it will need on the stack.
template <class Ops>
concept CanTie = requires(typename Ops::V& hi, typename Ops::V& lo) { Ops::Together(hi, lo); };

template <class Ops>
inline void Tie(typename Ops::V& hi, typename Ops::V& lo) {
  if constexpr (CanTie<Ops>) Ops::Together(hi, lo);
}

inline DD Together(DD d) {
  Tie<O>(d.hi, d.lo);
  return d;
}

// c + P x for |P x| < |c| / 2: one Horner step. The sum is left with its
// low part unnormalised (still under 2^-51 of the high part), which the next
// step or addition absorbs.
inline DD HornerStep(DD c, DD P, V x) {
  const DD p = TwoProd(P.hi, x);
  const DD s = FastTwoSum(c.hi, p.hi);
  return Together({s.hi, ((c.lo + p.lo) + P.lo * x) + s.lo});
}

// The same step where P's low part is zero: its P.lo x term, 0 or -0, would
// change no result and is left out.
inline DD HornerStepD(DD c, V P, V x) {
  const DD p = TwoProd(P, x);
  const DD s = FastTwoSum(c.hi, p.hi);
  return Together({s.hi, (c.lo + p.lo) + s.lo});
}

// The same step where c is a double (a zero low part): its 0 + p.lo is
// p.lo, but for the sign of a zero, which no result shows.
inline DD HornerStepC(double c, DD P, V x) {
  const DD p = TwoProd(P.hi, x);
  const DD s = FastTwoSum(O::Splat(c), p.hi);
  return Together({s.hi, (p.lo + P.lo * x) + s.lo});
}

inline DD Pair(const double* pair) { return {O::Splat(pair[0]), O::Splat(pair[1])}; }

// True where Hi + Lo certainly rounds to the correctly rounded result.
inline M RoundsSafely(DD y) {
  const V unitsPerLo = O::GridScale(y.hi);  // 1 / u
  const V t = y.lo * unitsPerLo;
  const V margin = O::Splat(0.5) - O::Abs(t - O::Round(t));
  return O::And(O::Greater(margin, O::Splat(0x1p-24)), O::NotPowerOfTwo(y.hi));
}

// 1 where Hi + Lo certainly rounds to the correctly rounded result, else 0.
inline V RoundingIsSafe(DD y) { return O::Unit(RoundsSafely(y)); }

// The logarithm's argument (A + B) 2^C as m 2^e with m = mh + ml in
// [sqrt(1/2), sqrt(2)] (exact: A is a positive normal double, and scaling
// by powers of two keeps B's few bits).
inline void ReduceToSignificand(V a, V bb, V c, V& mh, V& ml, V& e) {
  const V inverse = O::InversePowerOfTwo(a);
  mh = a * inverse;  // in [1, 2)
  ml = bb * inverse;
  const V half = O::Unit(O::Greater(mh, O::Splat(0x1.6a09e667f3bcdp0)));  // above sqrt(2)
  const V factor = O::Splat(1) - O::Splat(0.5) * half;
  mh = mh * factor;
  ml = ml * factor;
  e = (c + O::ExponentOf(a)) + half;
}

void LnLanes(const MathTables& t, LaneBlock& b, int n) {
  const DD third = Pair(t.Third), fifth = Pair(t.Fifth);
  for (int i = 0; i < n; i += O::Width) {
    V mh, ml, e;
    ReduceToSignificand(O::Load(b.A + i), O::Load(b.B + i), O::Load(b.C + i), mh, ml, e);
    const V index = O::Round(mh * O::Splat(512));
    const V c = O::Gather(t.LnC, index, LnFirstIndex, -1);
    // r = m c - 1 exactly: mh c as a pair, ph - 1 exact (ph in [1/2, 2]),
    // ml c exact (11 by 20 bits).
    const DD p = TwoProd(mh, c);
    const DD s = TwoSum(p.hi - O::Splat(1), ml * c);
    // r = FastTwoSum(s.hi, s.lo + p.lo), spelled out: GCC kept a DD of two
    // vector pairs in memory and copied its high part out piecewise.
    const V rLo0 = s.lo + p.lo;
    const V x = s.hi + rLo0;
    const V rLo = rLo0 - (x - s.hi);
    V q = O::Splat(t.LnTail[5]);
    // Unrolled: GCC kept it a loop of five.
#pragma GCC unroll 8
    for (int k = 4; k >= 0; --k) q = O::MulAdd(x, q, O::Splat(t.LnTail[k]));  // from -1/6 on
    DD P = HornerStepD(fifth, q, x);
    P = HornerStepC(-0.25, P, x);
    P = HornerStep(third, P, x);
    P = HornerStepC(-0.5, P, x);
    DD L = MulD(HornerStepC(1, P, x), x);
    L = AddD(L, rLo / (O::Splat(1) + x));  // ln(1 + x + r.lo) - ln(1 + x)
    // e ln2 - ln c + ln(1 + r)
    const DD lnC = {O::Gather(t.LnHi, index, LnFirstIndex, -1),
                     O::Gather(t.LnLo, index, LnFirstIndex, -1)};
    DD sum = TwoSum(e * O::Splat(t.Ln2a), lnC.hi);
    sum = AddDD(sum, TwoProd(e, O::Splat(t.Ln2b)));
    sum = AddD(sum, lnC.lo + e * O::Splat(t.Ln2c));
    sum = AddDD(sum, L);
    O::Store(b.Hi + i, sum.hi);
    O::Store(b.Lo + i, sum.lo);
    O::Store(b.Ok + i, RoundingIsSafe(sum));
  }
}

void ExpLanes(const MathTables& t, LaneBlock& b, int n) {
  const DD sixth = Pair(t.Sixth);
  for (int i = 0; i < n; i += O::Width) {
    const V xh = O::Load(b.A + i), xl = O::Load(b.B + i);
    const V k = O::Round(xh * O::Splat(t.InvStep));
    // r = x - k ln2/256: k Step1 is exact, and so is xh - k Step1 (for
    // k != 0 the two lie within a factor of 3/2 of each other: Sterbenz);
    // k Step2 is exact as a pair.
    const V r1 = xh - k * O::Splat(t.Step1);
    const DD kStep2 = TwoProd(k, O::Splat(t.Step2));
    DD r = AddD({-kStep2.hi, -kStep2.lo}, r1);
    r = AddD(r, xl);  // xl alone: xl - k Step3 would round at 2^-93
    r = AddD(r, -(k * O::Splat(t.Step3)));
    const V x = r.hi;
    V q = O::Splat(t.ExpTail[4]);
#pragma GCC unroll 8
    for (int j = 3; j >= 0; --j) q = O::MulAdd(x, q, O::Splat(t.ExpTail[j]));
    q = O::MulAdd(x, q, O::Splat(t.TwentyFourth[0]));  // from 1/24 on in doubles
    DD P = HornerStepD(sixth, q, x);
    P = HornerStepC(0.5, P, x);
    DD E = MulD(HornerStepC(1, P, x), x);
    E = AddD(E, r.lo * (O::Splat(1) + E.hi));  // exp(x + r.lo) = exp(x) (1 + r.lo)
    const DD T = {O::Gather(t.ExpHi, k, 0, ExpTableSize - 1),
                   O::Gather(t.ExpLo, k, 0, ExpTableSize - 1)};
    const DD y = AddDD(T, MulDD(T, E));
    O::Store(b.Hi + i, y.hi);
    O::Store(b.Lo + i, y.lo);
    O::Store(b.K + i, k);
    const M ok = RoundsSafely(y);
    O::Store(b.Ok + i, O::Unit(ok));
    // 2^floor(k / 256): k / 256 is exact, and subtracting 255/512 puts it
    // strictly within 1/2 of its floor.
    const V power = O::Round(k * O::Splat(1.0 / 256) - O::Splat(255.0 / 512));
    const M near = O::Greater(O::Splat(1000), O::Abs(power));
    O::Store(b.Scale + i, O::Keep(O::And(ok, near), O::PowerOfTwo(power)));
  }
}

}  // namespace
}  // namespace kelvora::xmath
