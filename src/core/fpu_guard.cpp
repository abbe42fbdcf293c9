#include "core/fpu_guard.h"

#include <cfenv>

namespace kelvora::fpu {

void ClearFaults() {
  std::feclearexcept(FE_ALL_EXCEPT);
  asm volatile("fnclex" ::: "memory");
}

void ThrowFault(unsigned short statusWord) {
  // One guarded operation raises one kind of fault; should a caller have let
  // several through, division by zero and overflow are the usual causes of a
  // later invalid operation, so they take precedence.
  ArithFault fault = ArithFault::InvalidOperation;
  if (statusWord & ZeroDivideBit) {
    fault = ArithFault::DivisionByZero;
  } else if (statusWord & OverflowBit) {
    fault = ArithFault::Overflow;
  }
  throw ArithmeticError(fault);
}

void RequireOrdered(Extended a, Extended b) {
  if (std::isnan(a) || std::isnan(b)) throw ArithmeticError(ArithFault::InvalidOperation);
}

}  // namespace kelvora::fpu
