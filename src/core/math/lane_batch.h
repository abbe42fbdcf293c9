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

#include "core/math/ext_math.h"
#include "core/math/lane_block.h"

namespace kelvora::xmath {

// The logarithm arguments the batches' lanes take: 2^-900 < x < 2^900.
inline constexpr double LnLanesAbove = 0x1p-900, LnLanesBelow = 0x1p900;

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
  // The lanes take 2^-900 < x < 2^900, told by two quiet comparisons,
  // false for NaNs, which raise no fault for any value an x87 operation can
  // produce; x = 1 among them. In that range the split into the double
  // nearest x and the rest, 11 bits at most, is exact and both parts are
  // normal. The kernel takes each part's exponent itself. Any other x is
  // kept whole and gets the lane of 1 (1/2 2^1, which marks it), whose sum
  // is 0, which the kernel never rounds.
  void Put(int l, Extended x) {
    if (!(__builtin_isgreater(x, static_cast<Extended>(LnLanesAbove)) &&
          __builtin_isless(x, static_cast<Extended>(below_)))) [[unlikely]] {
      args_[l] = x;
      block_.A[l] = 0.5;
      block_.B[l] = 0;
      block_.C[l] = 1;
      return;
    }
    // As the exponential's put: hi stored straight into the block, and
    // x - hi with hi as the memory operand.
    double& hi = block_.A[l];
    asm("fstl %0" : "=m"(hi) : "t"(x));
    Extended lo = x;
    asm("fsubl %1" : "+t"(lo) : "m"(hi));
    block_.B[l] = static_cast<double>(lo);
  }

  // Evaluates lanes [0, n), all put since the last Evaluate.
  void Evaluate(int n);

  // Ln of lane l's argument, valid until its next Put.
  Extended Result(int l) const {
    if (block_.Ok[l] != 0) [[likely]] return LaneSum(block_, l);
    return own_[l];
  }

 private:
  // LnLanesBelow with a kernel; without one 0, which no argument is under.
  double below_ = kernel_ != nullptr ? LnLanesBelow : 0;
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
