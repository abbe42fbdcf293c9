#pragma once
// Batched Ln and Exp for code that forms its arguments one at a time and
// uses each result in further x87 arithmetic: each argument goes from the
// x87 register it was computed in straight into a lane the caller names,
// and after the batch is evaluated each result is formed where it is used,
// from the lane's two doubles (and power of two), with no 80-bit store and
// load between. The results and the faults raised are those of Ln and Exp
// on the same arguments.
//
// Putting an argument calls nothing: one the lanes cannot take is kept
// whole and its lane given inputs whose result the kernel never rounds, so
// that Evaluate answers it with Ln or Exp. With no call between them, the
// x87 values the caller holds across its puts can stay in registers.

#include <cmath>
#include <cstdint>
#include <cstring>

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
// sqrt(2) 2^63: significands above it are halved so that m < sqrt(2).
inline constexpr std::uint64_t LnHalveAbove = 0xB504F333F9DE6484ull;

inline void LnLane(const ExtendedParts& p, LaneBlock& b, int lane) {
  std::uint64_t s = p.Significand;
  int e = (p.Exponent == 0 ? 1 : p.Exponent) - 16383;
  const int shift = __builtin_clzll(s);  // subnormals only
  s <<= shift;
  e -= shift;
  double half = 1;
  if (s > LnHalveAbove) {
    half = 0.5;
    ++e;
  }
  b.A[lane] = static_cast<double>(s >> 11) * 0x1p-52 * half;
  b.B[lane] = static_cast<double>(s & 0x7FF) * 0x1p-63 * half;
  b.C[lane] = e;
}

// The exponential arguments the lanes take here: 2^-70 <= |x| < 11354
// (below, exp rounds to 1; up to -11354 the results are normal, from 11357
// on they overflow). The few beyond take the one-argument path.
inline constexpr double ExpLanesSmallest = 0x1p-70, ExpLanesBelow = 11354.0;

// Common part of the two batches: the block, each lane's argument where
// Evaluate may need it whole, the results Evaluate formed itself, and the
// kernel of the active path (none where the lanes cannot serve: the C
// library's path, or a rounding environment other than the standard one;
// every argument is then answered by Evaluate).
class LaneBatch {
 public:
  static constexpr int Lanes = BlockLanes;

  LaneBatch(const LaneBatch&) = delete;
  LaneBatch& operator=(const LaneBatch&) = delete;

 protected:
  explicit LaneBatch(bool exponential);
  // Pads lanes [n, next multiple of the kernel's width) and runs the kernel
  // on [0, n); false where there is no kernel.
  bool RunKernel(int n);

  LaneKernel kernel_ = nullptr;
  int width_ = 1;
  const MathTables* tables_ = nullptr;
  LaneBlock block_;
  Extended args_[BlockLanes];
  // The results of the lanes the kernel did not round, formed by Evaluate.
  Extended own_[BlockLanes];
};

// Ln of the arguments put at lanes [0, n), read with Result after Evaluate(n).
class LnBatch : public LaneBatch {
 public:
  LnBatch() : LaneBatch(false) {}

  // The argument of lane l < Lanes.
  //
  // The lanes take every positive normal x, told from the bits by one
  // comparison of the sign and exponent and one of the integer bit; x = 1
  // among them. Any other x gets the lane of 1, whose sum is 0, which the
  // kernel never rounds.
  void Put(int l, Extended x) {
    Extended& arg = args_[l];
    arg = x;
    std::uint64_t s;
    std::uint16_t signAndExponent;
    std::memcpy(&s, &arg, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&arg) + 8, 2);
    if (static_cast<std::uint16_t>(signAndExponent - 1) >= exponentsBelow_ ||
        static_cast<std::int64_t>(s) >= 0) [[unlikely]] {
      block_.A[l] = 1;
      block_.B[l] = 0;
      block_.C[l] = 0;
      return;
    }
    // LnLane's split for a normal x, written out here with one factor per
    // part (the products by powers of two are exact): a shared helper made
    // the compiler spend more instructions on this, the step's hottest put.
    const bool halve = s > LnHalveAbove;
    const double unitA = halve ? 0x1p-53 : 0x1p-52, unitB = halve ? 0x1p-64 : 0x1p-63;
    block_.A[l] = static_cast<double>(static_cast<std::int64_t>(s >> 11)) * unitA;
    block_.B[l] = static_cast<double>(static_cast<std::int64_t>(s & 0x7FF)) * unitB;
    block_.C[l] = signAndExponent - 16383 + (halve ? 1 : 0);
  }

  // Evaluates lanes [0, n), all put since the last Evaluate.
  void Evaluate(int n);

  // Ln of lane l's argument, valid until its next Put.
  Extended Result(int l) const {
    if (block_.Ok[l] != 0) [[likely]] return LaneSum(block_, l);
    return own_[l];
  }

 private:
  // The biased exponents of the positive normal numbers, less 1, are below
  // this: 0x7FFE with a kernel, 0 (none) without one.
  std::uint16_t exponentsBelow_ = kernel_ != nullptr ? 0x7FFE : 0;
};

// Exp of the arguments put at lanes [0, n), read with Result after
// Evaluate(n).
class ExpBatch : public LaneBatch {
 public:
  ExpBatch() : LaneBatch(true) {}

  // The argument of lane l < Lanes.
  //
  // The upper bound is tested on x by a quiet comparison, false for NaNs: it
  // raises no fault for any value an x87 operation can produce, and within
  // it the split into the lanes' double-double is exact and the store to
  // double cannot overflow. The lower bound is tested on that double, which
  // is as far from 2^-70 as x (2^-70 being a double), in the vector unit:
  // cheaper than a second x87 comparison. The store may underflow first,
  // which is no fault; and x may be one of the encodings the x87 takes but
  // Exp refuses (a pseudo-denormal), which the store makes 0. An argument
  // outside gets the lane of 0, whose result 1 the kernel never rounds, and
  // no lane taken has a zero high part.
  void Put(int l, Extended x) {
    if (!__builtin_isless(fabsl(x), static_cast<Extended>(below_))) [[unlikely]] {
      Keep(x, l);
      return;
    }
    // hi = x rounded to double, stored straight into the block, and x - hi
    // with hi as the memory operand: the compiler would copy hi through a
    // temporary for each of the two units.
    double& hi = block_.A[l];
    asm("fstl %0" : "=m"(hi) : "t"(x));
    if (std::fabs(hi) < ExpLanesSmallest) [[unlikely]] {
      Keep(x, l);
      return;
    }
    Extended lo = x;
    asm("fsubl %1" : "+t"(lo) : "m"(hi));
    block_.B[l] = static_cast<double>(lo);
  }

  // Evaluates lanes [0, n), all put since the last Evaluate.
  void Evaluate(int n);

  // Exp of lane l's argument, valid until its next Put: the kernel's sum
  // times its power of two, which is exact, where it gave one.
  Extended Result(int l) const {
    if (block_.Scale[l] != 0) [[likely]] {
      // The scale as the multiplication's memory operand: the compiler
      // would copy it from the vector unit through a temporary.
      Extended y = LaneSum(block_, l);
      asm("fmull %1" : "+t"(y) : "m"(block_.Scale[l]));
      return y;
    }
    return own_[l];
  }

 private:
  void Keep(Extended x, int lane) {
    args_[lane] = x;
    block_.A[lane] = 0;
    block_.B[lane] = 0;
  }

  // ExpLanesBelow with a kernel; without one 0, which no argument is under.
  double below_ = kernel_ != nullptr ? ExpLanesBelow : 0;
};

}  // namespace kelvora::xmath
