#pragma once
// Batched Ln and Exp for code that forms its arguments one at a time: each
// argument goes from the x87 register it was computed in straight into the
// lane block, with no array of arguments between, and its result is written
// to the caller's address when the block is evaluated. The results and the
// faults raised are those of Ln and Exp on the same arguments.

#include <cmath>
#include <cstdint>

#include "core/math/encoding.h"
#include "core/math/ext_math.h"
#include "core/math/lane_block.h"

namespace kelvora::xmath {

// The lanes' logarithm arguments, from the bits alone: a positive normal
// number other than 1.
inline bool LnOrdinary(const ExtendedParts& p) {
  constexpr std::uint64_t IntegerBit = 1ull << 63;
  return !p.Negative && p.Exponent != 0 && p.Exponent != 0x7FFF && (p.Significand & IntegerBit) &&
         !(p.Exponent == 0x3FFF && p.Significand == IntegerBit);
}

// A logarithm argument as the lanes take it: significand m = A + B in
// [sqrt(1/2), sqrt(2)) and exponent C, split from the bits (an x87 store
// to double of a value beyond the double range would raise overflow).
inline void LnLane(const ExtendedParts& p, LaneBlock& b, int lane) {
  // sqrt(2) 2^63: significands above it are halved so that m < sqrt(2).
  constexpr std::uint64_t HalveAbove = 0xB504F333F9DE6484ull;
  std::uint64_t s = p.Significand;
  int e = (p.Exponent == 0 ? 1 : p.Exponent) - 16383;
  const int shift = __builtin_clzll(s);  // subnormals only
  s <<= shift;
  e -= shift;
  double half = 1;
  if (s > HalveAbove) {
    half = 0.5;
    ++e;
  }
  b.A[lane] = static_cast<double>(s >> 11) * 0x1p-52 * half;
  b.B[lane] = static_cast<double>(s & 0x7FF) * 0x1p-63 * half;
  b.C[lane] = e;
}

// The exponential arguments the lanes take here: 2^-70 <= |x| < 11354
// (below, exp rounds to 1; up to -11354 the results are normal, from 11357
// on they overflow). The few beyond 11354 take the one-argument path.
inline constexpr Extended ExpLanesSmallest = 0x1p-70L;
inline constexpr Extended ExpLanesBelow = 11354.0L;

// Whether x is such an argument, by quiet comparisons: they raise no fault
// for any value an x87 operation can produce, quiet NaNs included.
inline bool ExpLaneArgument(Extended x) {
  const Extended size = fabsl(x);
  return __builtin_isgreaterequal(size, ExpLanesSmallest) && __builtin_isless(size, ExpLanesBelow);
}

// Common part of the two streams: the block, where each lane's result goes,
// and the kernel of the active path (none where the lanes cannot serve:
// the C library's path, or a rounding environment other than the standard
// one).
class LaneStream {
 public:
  LaneStream(const LaneStream&) = delete;
  LaneStream& operator=(const LaneStream&) = delete;

 protected:
  explicit LaneStream(bool exponential);
  void Evaluate();

  LaneKernel kernel_ = nullptr;
  int width_ = 1;
  const MathTables* tables_ = nullptr;
  int lanes_ = 0;
  Extended* out_[BlockLanes];
  LaneBlock block_;
};

class LnStream : public LaneStream {
 public:
  LnStream() : LaneStream(false) {}
  // *y = Ln(x), written at the latest by the next Flush.
  void Put(Extended x, Extended* y) {
    args_[lanes_] = x;
    const ExtendedParts p = PartsOf(args_[lanes_]);
    if (kernel_ == nullptr || !LnOrdinary(p)) {
      *y = Ln(x);
      return;
    }
    LnLane(p, block_, lanes_);
    out_[lanes_] = y;
    if (++lanes_ == BlockLanes) Flush();
  }
  // Evaluates the lanes put so far and writes their results.
  void Flush();

 private:
  Extended args_[BlockLanes];
};

class ExpStream : public LaneStream {
 public:
  ExpStream() : LaneStream(true) {}
  // *y = Exp(x), written at the latest by the next Flush. The split into
  // the lanes' double-double is exact within their range, which also keeps
  // the store to double from raising overflow.
  void Put(Extended x, Extended* y) {
    if (kernel_ == nullptr || !ExpLaneArgument(x)) {
      *y = Exp(x);
      return;
    }
    const double hi = static_cast<double>(x);
    block_.A[lanes_] = hi;
    block_.B[lanes_] = static_cast<double>(x - hi);
    out_[lanes_] = y;
    if (++lanes_ == BlockLanes) Flush();
  }
  void Flush();
};

}  // namespace kelvora::xmath
