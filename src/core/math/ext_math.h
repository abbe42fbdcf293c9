#pragma once
// The core's evaluation of the logarithm and exponential: the correctly
// rounded Ln and Exp of kelvora/ln_exp.h, and, for the step's forces, the
// same functions over many arguments at a time on the widest vector path
// this processor has. Under a rounding mode other than to nearest, or with
// flush-to-zero, the slow path gives the correctly rounded results.

#include "kelvora/ln_exp.h"

namespace kelvora::xmath {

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
// The widest supported path that gives the scalar path's bits on a check
// table, chosen at first use (a path refused says so on standard error).
MathPath BestPath();
MathPath ActivePath();
// Switches every thread to `path`; false (and no change) if unsupported.
bool SetMathPath(MathPath path);
const char* PathName(MathPath path);

}  // namespace kelvora::xmath
