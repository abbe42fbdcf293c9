#pragma once
// One time step of the motion: a semi-implicit Euler step of every present
// taon into the Next arrays, then the copy pass that publishes it.

#include "kelvora/extended.h"
#include "kelvora/model.h"

namespace kelvora {

// 0.99 while cooling is switched on, exactly 1 otherwise.
Extended CoolFactor(bool cool);

// Integration pass and copy pass with the literal force law. An arithmetic
// fault throws ArithmeticError and leaves the Next arrays advanced up to the
// failing axis, the current and view arrays as they were.
void AdvanceStep(Model& m, bool cool);

// The copy pass alone: current and view arrays of present taons from the
// Next arrays.
void CopyPass(Model& m);

}  // namespace kelvora
