#pragma once
// The floating-point controls of a thread (rounding, precision, exception
// masks), so that work spread over a pool of threads is computed by every
// worker exactly as the calling thread would compute it.

namespace kelvora::fpu {

struct Control {
  unsigned short X87;
  unsigned int Mxcsr;
};

inline Control CurrentControl() {
  Control c;
  asm volatile("fnstcw %0" : "=m"(c.X87));
  asm volatile("stmxcsr %0" : "=m"(c.Mxcsr));
  c.Mxcsr &= ~0x3Fu;  // the controls, not the raised flags
  return c;
}

inline void ApplyControl(const Control& c) {
  asm volatile("fldcw %0" ::"m"(c.X87));
  asm volatile("ldmxcsr %0" ::"m"(c.Mxcsr));
}

inline bool RoundsToNearest(const Control& c) { return ((c.X87 >> 10) & 3) == 0; }

}  // namespace kelvora::fpu
