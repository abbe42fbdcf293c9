#pragma once
// Stable API: kept source-compatible within a major version.
// The natural logarithm and exponential of extended reals, correctly rounded
// to nearest-even on the 64-bit significand for every argument, so that a
// result depends on mathematics alone and not on a C library (the model's
// forces use the same two functions).
//
// Faults are raised as x87 status flags by a real operation, as the model's
// checks expect: ln(+-0) division by zero, ln of a negative number invalid,
// exp beyond the extended range overflow, a signalling NaN and the encodings
// the x87 refuses (pseudo-NaN, pseudo-infinity, pseudo-denormal, unnormal)
// invalid. A quiet NaN gives itself, without a fault; exp's underflow is no
// fault. Ordinary arguments leave no fault flag behind.
//
// Under a rounding mode other than to nearest, or with flush-to-zero, the
// results are still the correctly rounded ones.

#include "kelvora/extended.h"

namespace kelvora::xmath {

Extended Ln(Extended x);
Extended Exp(Extended x);

}  // namespace kelvora::xmath
