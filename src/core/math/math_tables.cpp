/*
 * Computes the kernels' tables and constants once with MPFR at 256 bits and stores each value as a
 * double, or as a split into doubles. Split peels parts off a 256-bit copy: each part is the
 * remainder so far, rounded to its bit count. BuildExp fills the 2^(j/256) pairs, the three-part
 * step ln 2 / 256 and the factorial reciprocals. BuildLn fills the c and -ln c entries, ln 2 in
 * three parts and the log series coefficients. Tables builds all of this on its first call and
 * then returns the same object.
 */
#include "core/math/math_tables.h"

#include <mpfr.h>

namespace kelvora::xmath {

namespace {

constexpr mpfr_prec_t WorkBits = 256;

// An MPFR number that frees itself.
class Big {
 public:
  Big() { mpfr_init2(v_, WorkBits); }
  ~Big() { mpfr_clear(v_); }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
  mpfr_ptr get() { return v_; }

 private:
  mpfr_t v_;
};

// v rounded to `bits` significant bits, as a double.
double RoundToBits(mpfr_srcptr v, mpfr_prec_t bits) {
  Big r;
  mpfr_set(r.get(), v, MPFR_RNDN);
  // Rounding the 256-bit copy to `bits` is the only rounding, so the double conversion after it is
  // exact for bits <= 53.
  mpfr_prec_round(r.get(), bits, MPFR_RNDN);
  return mpfr_get_d(r.get(), MPFR_RNDN);
}

// Splits v into parts[0] of `firstBits` bits and then full doubles, each the
// rounded remainder of the ones before.
void Split(mpfr_srcptr v, int count, mpfr_prec_t firstBits, double* parts) {
  Big rest;
  mpfr_set(rest.get(), v, MPFR_RNDN);
  for (int i = 0; i < count; ++i) {
    parts[i] = RoundToBits(rest.get(), i == 0 ? firstBits : 53);
    mpfr_sub_d(rest.get(), rest.get(), parts[i], MPFR_RNDN);
  }
}

void SplitPair(mpfr_srcptr v, double* pair) { Split(v, 2, 53, pair); }

// 1 / n with the sign (-1)^(n + 1), as the n-th coefficient of ln(1 + r).
void LogCoefficient(int n, Big& out) {
  // Even n gives the negative sign: n = 6 gives -1/6, which is LnTail[0].
  mpfr_set_si(out.get(), n % 2 == 0 ? -1 : 1, MPFR_RNDN);
  mpfr_div_si(out.get(), out.get(), n, MPFR_RNDN);
}

void FactorialReciprocal(int n, Big& out) {
  mpfr_fac_ui(out.get(), static_cast<unsigned long>(n), MPFR_RNDN);
  mpfr_ui_div(out.get(), 1, out.get(), MPFR_RNDN);
}

void BuildExp(MathTables& t, mpfr_srcptr ln2) {
  Big v;
  for (int j = 0; j < ExpTableSize; ++j) {
    mpfr_set_si(v.get(), j, MPFR_RNDN);
    mpfr_div_ui(v.get(), v.get(), ExpTableSize, MPFR_RNDN);
    mpfr_exp2(v.get(), v.get(), MPFR_RNDN);
    double pair[2];
    SplitPair(v.get(), pair);
    t.ExpHi[j] = pair[0];
    t.ExpLo[j] = pair[1];
  }
  // Only 256 / ln 2 itself is rounded, once, to a double; it is not split.
  mpfr_ui_div(v.get(), ExpTableSize, ln2, MPFR_RNDN);
  t.InvStep = mpfr_get_d(v.get(), MPFR_RNDN);
  mpfr_div_ui(v.get(), ln2, ExpTableSize, MPFR_RNDN);
  double step[3];
  Split(v.get(), 3, 31, step);
  t.Step1 = step[0];
  t.Step2 = step[1];
  t.Step3 = step[2];
  FactorialReciprocal(3, v);
  SplitPair(v.get(), t.Sixth);
  FactorialReciprocal(4, v);
  SplitPair(v.get(), t.TwentyFourth);
  for (int n = 5; n <= 9; ++n) {
    FactorialReciprocal(n, v);
    t.ExpTail[n - 5] = mpfr_get_d(v.get(), MPFR_RNDN);
  }
}

void BuildLn(MathTables& t, mpfr_srcptr ln2) {
  Big v;
  for (int i = 0; i < LnTableSize; ++i) {
    mpfr_set_ui(v.get(), 512, MPFR_RNDN);
    mpfr_div_ui(v.get(), v.get(), static_cast<unsigned long>(LnFirstIndex + i), MPFR_RNDN);
    // For i = 0 the index is 362, and 512 / 362 ≈ 1.41436 is kept to 20 significant bits.
    t.LnC[i] = RoundToBits(v.get(), 20);
    // -ln c is taken of the rounded c, not of 512 / index, so the pair matches the factor the
    // kernels multiply by.
    mpfr_set_d(v.get(), t.LnC[i], MPFR_RNDN);
    mpfr_log(v.get(), v.get(), MPFR_RNDN);
    mpfr_neg(v.get(), v.get(), MPFR_RNDN);
    double pair[2];
    SplitPair(v.get(), pair);
    t.LnHi[i] = pair[0];
    t.LnLo[i] = pair[1];
  }
  double parts[3];
  Split(ln2, 3, 38, parts);
  t.Ln2a = parts[0];
  t.Ln2b = parts[1];
  t.Ln2c = parts[2];
  LogCoefficient(3, v);
  SplitPair(v.get(), t.Third);
  LogCoefficient(5, v);
  SplitPair(v.get(), t.Fifth);
  for (int n = 6; n <= 11; ++n) {
    LogCoefficient(n, v);
    t.LnTail[n - 6] = mpfr_get_d(v.get(), MPFR_RNDN);
  }
}

MathTables Build() {
  MathTables t{};
  Big ln2;
  mpfr_const_log2(ln2.get(), MPFR_RNDN);
  BuildExp(t, ln2.get());
  BuildLn(t, ln2.get());
  // This frees MPFR's cached ln 2 only after both builders have used it.
  mpfr_free_cache();
  return t;
}

}  // namespace

const MathTables& Tables() {
  // A function-local static is initialised exactly once, and the language guards that across
  // threads.
  static const MathTables tables = Build();
  return tables;
}

}  // namespace kelvora::xmath
