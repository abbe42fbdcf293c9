#pragma once
// The lane kernels behind each way of evaluating ln and exp, and the batched
// evaluation with kernels given explicitly: what the start-up check of the
// vector paths compares, and what its tests replace.

#include "core/math/ext_math.h"
#include "core/math/lane_block.h"

namespace kelvora::xmath {

struct PathKernels {
  LaneKernel Ln, Exp;
  int Width;
};

// The kernels of `path` for batches, and for single calls (one lane, with
// FMA unless the path is the plain scalar one).
PathKernels BatchKernelsOf(MathPath path);
PathKernels SingleKernelsOf(MathPath path);

// LnMany and ExpMany with these kernels instead of the active path's.
void LnManyWith(const PathKernels& k, const Extended* x, Extended* y, int n);
void ExpManyWith(const PathKernels& k, const Extended* x, Extended* y, int n);

}  // namespace kelvora::xmath
