#pragma once
// What the batched ln/exp tests and the lane stream tests share: the
// function under test, the fault flags a call left, and the 80-bit
// format's explicit integer bit.

#include <cstdint>
#include <ostream>

#include "core/fpu_guard.h"

namespace kelvora::xmath {

enum class Function { Ln, Exp };

inline void PrintTo(Function f, std::ostream* os) { *os << (f == Function::Ln ? "Ln" : "Exp"); }

// The x87 fault flags raised since they were last cleared.
inline unsigned RaisedFaults() { return fpu::StatusWord() & fpu::FaultBits; }

// The significand's integer bit, which a normal 80-bit number has set.
inline constexpr std::uint64_t Int = 1ull << 63;

}  // namespace kelvora::xmath
