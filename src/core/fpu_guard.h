#pragma once
// Arithmetic faults of the model. Invalid operation, division by zero and
// overflow are errors; underflow and inexact results are not. The x87 status
// flags record them; every guarded operation below is fenced so that the
// flags seen after it belong to that operation alone, which makes the first
// fault in operation order the one reported.

#include <cmath>

#include "kelvora/errors.h"
#include "kelvora/extended.h"
#include "core/math/ext_math.h"

namespace kelvora::fpu {

// Exception bits, at the same positions in the x87 status word and in MXCSR.
// Both are read, so that a fault raised in either unit is seen.
constexpr unsigned short InvalidBit = 0x01;
constexpr unsigned short ZeroDivideBit = 0x04;
constexpr unsigned short OverflowBit = 0x08;
constexpr unsigned short FaultBits = InvalidBit | ZeroDivideBit | OverflowBit;

// Forget every raised flag, x87 and SSE alike.
void ClearFaults();

[[noreturn]] void ThrowFault(unsigned short statusWord);

inline unsigned short StatusWord() {
  unsigned short sw;
  unsigned int mxcsr;
  asm volatile("fnstsw %0" : "=am"(sw)::"memory");
  asm volatile("stmxcsr %0" : "=m"(mxcsr)::"memory");
  return static_cast<unsigned short>(sw | (mxcsr & 0x3F));
}

// Keeps the compiler from moving the computation of v across this point.
inline Extended Fence(Extended v) {
  asm volatile("" : "+t"(v)::"memory");
  return v;
}

// Throws if an operation since the last check raised a fault.
inline Extended Check(Extended v) {
  v = Fence(v);
  const unsigned short sw = StatusWord();
  if (__builtin_expect((sw & FaultBits) != 0, 0)) ThrowFault(sw);
  return v;
}

inline Extended Add(Extended a, Extended b) { return Check(Fence(a) + Fence(b)); }
inline Extended Sub(Extended a, Extended b) { return Check(Fence(a) - Fence(b)); }
inline Extended Mul(Extended a, Extended b) { return Check(Fence(a) * Fence(b)); }
inline Extended Div(Extended a, Extended b) { return Check(Fence(a) / Fence(b)); }
inline Extended Ln(Extended a) { return Check(xmath::Ln(Fence(a))); }
inline Extended Exp(Extended a) { return Check(xmath::Exp(Fence(a))); }
inline Extended Sqrt(Extended a) { return Check(sqrtl(Fence(a))); }

// Ordered comparisons: meeting a NaN is an invalid operation.
void RequireOrdered(Extended a, Extended b);
inline bool Greater(Extended a, Extended b) { RequireOrdered(a, b); return a > b; }
inline bool Less(Extended a, Extended b) { RequireOrdered(a, b); return a < b; }

}  // namespace kelvora::fpu
