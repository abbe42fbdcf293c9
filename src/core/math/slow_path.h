#pragma once
// The correctly rounded logarithm and exponential through MPFR, for the
// arguments whose fast evaluation cannot decide the rounding. The caller's
// floating-point status flags are left exactly as they were.

#include "kelvora/extended.h"

namespace kelvora::xmath {

// ln x for a finite x > 0.
Extended SlowLn(Extended x);

// exp x for a finite x, subnormal and zero results included; x must be below
// the overflow threshold.
Extended SlowExp(Extended x);

// Frees the constants MPFR caches per thread (ln 2 and the like, computed
// on a thread's first slow evaluation). A thread that may have evaluated
// calls it before it ends; the caches would otherwise outlive it unowned.
void ReleaseThreadCaches();

}  // namespace kelvora::xmath
