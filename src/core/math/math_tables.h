#pragma once
// Constants and tables of the correctly rounded logarithm and exponential,
// each value held as a double-double (hi + lo, |lo| <= ulp(hi) / 2) accurate
// to about 2^-106. They are computed once, at first use, with MPFR.

namespace kelvora::xmath {

// exp(x) = 2^(k / 256) * exp(r): one table entry per k mod 256.
constexpr int ExpTableSize = 256;
// ln(m) = ln(1 + (m c - 1)) - ln c for m in [sqrt(1/2), sqrt(2)), with c the
// entry of index round(512 m) - LnFirstIndex.
constexpr int LnFirstIndex = 362;
constexpr int LnTableSize = 724 - LnFirstIndex + 1;

struct MathTables {
  // 2^(j / 256).
  alignas(64) double ExpHi[ExpTableSize];
  alignas(64) double ExpLo[ExpTableSize];
  // c: 512 / index rounded to 20 significant bits, so that the low part of
  // a significand times c is exact; and -ln c.
  alignas(64) double LnC[LnTableSize];
  alignas(64) double LnHi[LnTableSize];
  alignas(64) double LnLo[LnTableSize];

  double InvStep;              // 256 / ln 2, rounded
  double Step1, Step2, Step3;  // ln 2 / 256 = Step1 + Step2 + Step3, Step1 of 31 bits
  double Ln2a, Ln2b, Ln2c;     // ln 2 = Ln2a + Ln2b + Ln2c, Ln2a of 38 bits

  // exp(r) - 1 = r + r^2 (1/2 + r (1/6 + r (1/24 + r q))), q from 1/120 up.
  double Sixth[2], TwentyFourth[2];
  double ExpTail[5];  // 1/5! .. 1/9!
  // ln(1 + r) = r + r^2 (-1/2 + r (1/3 + r (-1/4 + r (1/5 + r q)))), q from -1/6.
  double Third[2], Fifth[2];
  double LnTail[6];  // -1/6, 1/7, ..., -1/11
};

// Built on the first call, from any thread.
const MathTables& Tables();

}  // namespace kelvora::xmath
