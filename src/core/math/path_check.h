#pragma once
// The vector paths are checked against the plain scalar path before their
// first use: a path that no machine at hand has ever run (AVX-512 on these
// machines) must not be trusted with the step's bits on its word alone.

#include <cstdio>
#include <span>

#include "core/math/path_kernels.h"

namespace kelvora::xmath {

// Whether `candidate` gives the bits of `reference` for every argument of a
// fixed table of ln and exp arguments (ordinary ones of every size, block
// lengths that need padding).
bool SameResultsOnCheckTable(const PathKernels& candidate, const PathKernels& reference);

// What each path would evaluate with: batch and single-call kernels.
struct PathCandidate {
  MathPath Path;
  PathKernels Batch, Single;
};

// The first candidate (widest first) whose kernels agree with `scalar`;
// MathPath::Scalar when none does. For each candidate refused, one line on
// `note`, naming it and the path taken instead.
MathPath FirstAgreeingPath(std::span<const PathCandidate> candidates, const PathKernels& scalar,
                           std::FILE* note);

// The supported vector paths, widest first, each checked as above; the
// result of the processor's start-up choice. Notes go to standard error.
MathPath CheckedBestPath();

}  // namespace kelvora::xmath
