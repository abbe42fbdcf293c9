#pragma once
// Batched Ln and Exp for code that forms its arguments one at a time: each
// argument goes from the x87 register it was computed in straight into the
// lane block, with no array of arguments between, and its result is written
// to the caller's address when the block is evaluated. The results and the
// faults raised are those of Ln and Exp on the same arguments.
//
// Putting an argument calls nothing: one the lanes cannot take is kept
// whole and its lane given inputs whose result the kernel never rounds, so
// that the flush answers it with Ln or Exp; and a caller that reserves room
// for a group of arguments first puts them with no test for a full block.
// With no call between them, the x87 values the caller holds across its
// puts can stay in registers.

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

// Common part of the two streams: the block, where each lane's result goes,
// each lane's argument where the flush may need it whole, and the kernel of
// the active path (none where the lanes cannot serve: the C library's path,
// or a rounding environment other than the standard one; every argument is
// then answered by the flush).
class LaneStream {
 public:
  LaneStream(const LaneStream&) = delete;
  LaneStream& operator=(const LaneStream&) = delete;

 protected:
  explicit LaneStream(bool exponential);
  void Evaluate();
  bool Full(int more) const { return lanes_ + more > BlockLanes; }

  LaneKernel kernel_ = nullptr;
  int width_ = 1;
  const MathTables* tables_ = nullptr;
  int lanes_ = 0;
  Extended* out_[BlockLanes];
  Extended args_[BlockLanes];
  LaneBlock block_;
};

// Put and Reserve, the same for both streams, on the PutReserved and Flush
// of each.
template <class Stream>
class LaneStreamOf : public LaneStream {
 public:
  // *y = the stream's function of x, written at the latest by the next Flush.
  void Put(Extended x, Extended* y) {
    self().PutReserved(x, y);
    if (lanes_ == BlockLanes) self().Flush();
  }
  // Makes room for n more arguments (n <= BlockLanes), evaluating the lanes
  // put so far if there is less.
  void Reserve(int n) {
    if (Full(n)) [[unlikely]] self().Flush();
  }

 protected:
  using LaneStream::LaneStream;

 private:
  Stream& self() { return static_cast<Stream&>(*this); }
};

// *y = Ln(x) for each Put.
class LnStream : public LaneStreamOf<LnStream> {
 public:
  LnStream() : LaneStreamOf(false) {}
  // As Put, where Reserve made room.
  //
  // The lanes take every positive normal x, told from the bits by one
  // comparison of the sign and exponent and one of the integer bit; x = 1
  // among them. Any other x gets the lane of 1, whose sum is 0, which the
  // kernel never rounds.
  void PutReserved(Extended x, Extended* y) {
    const int l = lanes_++;
    out_[l] = y;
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
  // Evaluates the lanes put so far and writes their results.
  void Flush();

 private:

  // The biased exponents of the positive normal numbers, less 1, are below
  // this: 0x7FFE with a kernel, 0 (none) without one.
  std::uint16_t exponentsBelow_ = kernel_ != nullptr ? 0x7FFE : 0;
};

// *y = Exp(x) for each Put.
class ExpStream : public LaneStreamOf<ExpStream> {
 public:
  ExpStream() : LaneStreamOf(true) {}
  // As Put, where Reserve made room.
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
  void PutReserved(Extended x, Extended* y) {
    const int l = lanes_++;
    out_[l] = y;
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
  void Flush();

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
