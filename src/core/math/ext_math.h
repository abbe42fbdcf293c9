#pragma once
// The natural logarithm and exponential of extended reals, correctly rounded
// to nearest-even on the 64-bit significand for every argument, so that a
// result depends on mathematics alone and not on a C library.
//
// Faults are raised as x87 status flags by a real operation, as the model's
// checks expect: ln(+-0) division by zero, ln of a negative number invalid,
// exp beyond the extended range overflow, a signalling NaN and the encodings
// the x87 refuses (pseudo-NaN, pseudo-infinity, pseudo-denormal, unnormal)
// invalid. A quiet NaN gives itself, without a fault; exp's underflow is no
// fault. Ordinary arguments leave no fault flag behind.
//
// Under a rounding mode other than to nearest, or with flush-to-zero, the
// results are still the correctly rounded ones (by the slow path).

#include "kelvora/extended.h"

namespace kelvora::xmath {

Extended Ln(Extended x);
Extended Exp(Extended x);

// y[i] = Ln(x[i]) / Exp(x[i]) for i < n, many lanes at a time; raises the
// faults of all its arguments. x and y may be the same array.
void LnMany(const Extended* x, Extended* y, int n);
void ExpMany(const Extended* x, Extended* y, int n);

// How LnMany and ExpMany evaluate. Every path gives the same bits except
// CLibrary, glibc's logl and expl (for Ln and Exp too), kept as the baseline
// for benchmarks.
enum class MathPath { Scalar, Avx2, Avx512, CLibrary };

// Whether this processor can take the path.
bool PathSupported(MathPath path);
// The widest supported vector path, chosen at start-up.
MathPath BestPath();
MathPath ActivePath();
// Switches every thread to `path`; false (and no change) if unsupported.
bool SetMathPath(MathPath path);
const char* PathName(MathPath path);

}  // namespace kelvora::xmath
