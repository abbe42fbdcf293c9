#pragma once
// The unit of work of the lane kernels: up to BlockLanes arguments already
// reduced to doubles, and the double-double results with their rounding
// verdicts. The kernels run over whole groups of 8 lanes; callers pad.

#include "core/math/math_tables.h"
#include "kelvora/extended.h"

namespace kelvora::xmath {

// A multiple of the kernels' 8 lanes and of the 10 logarithms of a group
// sum, so that a chunk of 8 sums fills a block; small enough that a pair
// row's three batches (lane_batch.h) and working arrays stay in the
// first-level cache.
constexpr int BlockLanes = 80;

struct alignas(64) LaneBlock {
  // Logarithm: x = (A + B) 2^C with A a positive normal double (A 2^C
  // within the double range) and B the rest of x's 64-bit significand:
  // at most 11 significant bits, |B| <= ulp(A) / 2.
  // Exponential: argument x = A + B.
  alignas(64) double A[BlockLanes];
  alignas(64) double B[BlockLanes];
  alignas(64) double C[BlockLanes];
  // Result Hi + Lo (for the exponential still to be scaled by 2^(K / 256)
  // rounded down to a whole power), and Ok = 1 where Hi + Lo rounded to 64
  // bits is certainly the correctly rounded result.
  alignas(64) double Hi[BlockLanes];
  alignas(64) double Lo[BlockLanes];
  alignas(64) double Ok[BlockLanes];
  alignas(64) double K[BlockLanes];
  // Exponential: that power of two as a double where the lane is Ok and the
  // power within 2^+-999 (the step's usual case), else 0. The next stage
  // then scales with one multiplication by a 64-bit operand, exact.
  alignas(64) double Scale[BlockLanes];
};

// A lane's result Hi + Lo, rounded once by the x87 addition (under its
// standard 64-bit precision).
inline Extended LaneSum(const LaneBlock& b, int lane) {
  return static_cast<Extended>(b.Hi[lane]) + static_cast<Extended>(b.Lo[lane]);
}

// Puts an ordinary argument into a lane: for the logarithm a finite x > 0,
// x != 1; for the exponential a finite x with 2^-70 <= |x| and
// -11354 <= x < 11357.
void ReduceLn(Extended x, LaneBlock& b, int lane);
void ReduceExp(Extended x, LaneBlock& b, int lane);

// One kernel per instruction set; n is a multiple of the kernel's width (1 or
// 8), at most BlockLanes.
using LaneKernel = void (*)(const MathTables& t, LaneBlock& b, int n);

void LnLanesScalar(const MathTables& t, LaneBlock& b, int n);
void ExpLanesScalar(const MathTables& t, LaneBlock& b, int n);
void LnLanesScalarFma(const MathTables& t, LaneBlock& b, int n);
void ExpLanesScalarFma(const MathTables& t, LaneBlock& b, int n);
void LnLanesAvx2(const MathTables& t, LaneBlock& b, int n);
void ExpLanesAvx2(const MathTables& t, LaneBlock& b, int n);
void LnLanesAvx512(const MathTables& t, LaneBlock& b, int n);
void ExpLanesAvx512(const MathTables& t, LaneBlock& b, int n);

}  // namespace kelvora::xmath
