#include "core/math/slow_path.h"

#include <mpfr.h>

#include <cfenv>

namespace kelvora::xmath {

namespace {

// The exponent range of x87 extended reals in MPFR's convention (values
// 0.1b... x 2^e): the smallest subnormal is 2^-16445 = 0.1b x 2^-16444.
constexpr mpfr_exp_t ExtendedMinExponent = -16444;
constexpr mpfr_exp_t ExtendedMaxExponent = 16384;

// Saves and restores the status flags and MPFR's exponent range around one
// evaluation.
class Sandbox {
 public:
  Sandbox() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    std::fegetenv(&env_);
    mpfr_set_emin(ExtendedMinExponent);
    mpfr_set_emax(ExtendedMaxExponent);
  }
  ~Sandbox() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
    std::fesetenv(&env_);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

 private:
  std::fenv_t env_;
  mpfr_exp_t emin_, emax_;
};

template <class F>
Extended Evaluate(Extended x, F f) {
  Sandbox sandbox;
  mpfr_t v;
  mpfr_init2(v, 64);
  mpfr_set_ld(v, x, MPFR_RNDN);  // exact: 64 bits
  const int ternary = f(v, v, MPFR_RNDN);
  mpfr_subnormalize(v, ternary, MPFR_RNDN);
  const Extended y = mpfr_get_ld(v, MPFR_RNDN);  // exact: representable
  mpfr_clear(v);
  return y;
}

}  // namespace

Extended SlowLn(Extended x) { return Evaluate(x, mpfr_log); }
Extended SlowExp(Extended x) { return Evaluate(x, mpfr_exp); }

void ReleaseThreadCaches() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }

}  // namespace kelvora::xmath
