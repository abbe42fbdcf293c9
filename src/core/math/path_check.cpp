#include "core/math/path_check.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <vector>

namespace kelvora::xmath {

namespace {

// One full block, and one block of 3 lanes that the 8-lane kernels must pad.
constexpr int CheckCount = BlockLanes + 3;

bool SameBits(const Extended& a, const Extended& b) {
  return std::memcmp(&a, &b, ExtendedBytes) == 0;
}

// Positive reals from the subnormals to the top of the range, near 1 from
// both sides, and with every significand bit in play.
std::vector<Extended> LnArguments() {
  std::vector<Extended> x;
  for (int i = 0; i < CheckCount; ++i) {
    const Extended significand = 1 + static_cast<Extended>(i) * 0.0173L + 0x1p-61L * (i + 1);
    // Every third from near the bottom of the normal range to near the top.
    constexpr int Spread = 16300 / (CheckCount / 2);
    const int exponent = (i % 3 == 0) ? (i - CheckCount / 2) * Spread : (i % 5) - 2;
    x.push_back(std::ldexp(significand, exponent));
  }
  x[1] = 1 - 0x1p-64L;
  x[2] = 1 + 0x1p-63L;
  x[3] = 0x1p-16440L;  // subnormal
  return x;
}

// Exponents from near the underflow threshold to near overflow, and tiny
// ones that only just reach the lanes.
std::vector<Extended> ExpArguments() {
  std::vector<Extended> x;
  for (int i = 0; i < CheckCount; ++i) {
    const Extended u = static_cast<Extended>(i) / (CheckCount - 1) + 0x1p-63L * i;
    x.push_back(-11350 + 22700 * u);
  }
  x[1] = 0x1.8p-69L;
  x[2] = -0x1.8p-69L;
  x[4] = 0.6931471805599453094L;
  x[5] = -1.5L;
  return x;
}

using ManyWith = void (*)(const PathKernels&, const Extended*, Extended*, int);

bool SameOnTable(ManyWith many, const std::vector<Extended>& x, const PathKernels& candidate,
                 const PathKernels& reference) {
  std::vector<Extended> mine(x.size()), theirs(x.size());
  many(candidate, x.data(), mine.data(), static_cast<int>(x.size()));
  many(reference, x.data(), theirs.data(), static_cast<int>(x.size()));
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!SameBits(mine[i], theirs[i])) return false;
  }
  return true;
}

bool Agrees(const PathCandidate& c, const PathKernels& scalar) {
  return SameResultsOnCheckTable(c.Batch, scalar) && SameResultsOnCheckTable(c.Single, scalar);
}

}  // namespace

bool SameResultsOnCheckTable(const PathKernels& candidate, const PathKernels& reference) {
  static const std::vector<Extended> lnArguments = LnArguments();
  static const std::vector<Extended> expArguments = ExpArguments();
  return SameOnTable(LnManyWith, lnArguments, candidate, reference) &&
         SameOnTable(ExpManyWith, expArguments, candidate, reference);
}

MathPath FirstAgreeingPath(std::span<const PathCandidate> candidates, const PathKernels& scalar,
                           std::FILE* note) {
  std::vector<MathPath> refused;
  MathPath chosen = MathPath::Scalar;
  for (const PathCandidate& c : candidates) {
    if (Agrees(c, scalar)) {
      chosen = c.Path;
      break;
    }
    refused.push_back(c.Path);
  }
  for (MathPath path : refused) {
    std::fprintf(note,
                 "kelvora: the %s evaluation of ln and exp differs from the scalar one on this "
                 "processor; using %s instead\n",
                 PathName(path), PathName(chosen));
  }
  return chosen;
}

MathPath CheckedBestPath() {
  // The check may run inside a caller's computation (the first step): it
  // takes the standard environment, or both sides would go to the slow path
  // and agree whatever the kernels did, and leaves the caller's flags and
  // modes as they were.
  std::fenv_t caller;
  std::feholdexcept(&caller);
  std::fesetenv(FE_DFL_ENV);
  std::vector<PathCandidate> candidates;
  for (MathPath path : {MathPath::Avx512, MathPath::Avx2}) {
    if (PathSupported(path)) {
      candidates.push_back({path, BatchKernelsOf(path), SingleKernelsOf(path)});
    }
  }
  const MathPath chosen = FirstAgreeingPath(candidates, BatchKernelsOf(MathPath::Scalar), stderr);
  std::fesetenv(&caller);
  return chosen;
}

}  // namespace kelvora::xmath
