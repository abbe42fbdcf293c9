#pragma once
// Stable API: kept source-compatible within a major version.
// Why a step faulted, in words a user can act on. The step itself reports
// only the kind of fault ("Floating point division by zero"); its cause is
// found afterwards by examining the state the fault left, with the step's
// own operations replayed in its own order on a copy, so that nothing about
// the step changes.

#include <string>

#include "kelvora/errors.h"
#include "kelvora/model.h"
#include "kelvora/model_step.h"

namespace kelvora {

// The cause of a fault of kind `fault` raised by RunModelStep(m, options),
// given the model as the fault left it: "B1 is 0", "C2 is negative",
// "taons 2 and 3 are at the same place", "overflow in the force between
// taons 7 and 9", "overflow in the force on taon 7", "overflow in the motion
// of taon 7", "2 B1 + B3 is 0", "taon 2's velocity is not a number", or a
// plainer place ("in the force between taons 7 and 9", "in the FV rules").
// Empty when the replay finds no fault of that kind. Never throws; leaves
// no fault flag raised.
std::string FaultCause(const Model& m, ArithFault fault, const StepOptions& options);

// The fault's text followed by its cause in brackets, when there is one:
// "Floating point division by zero (B1 is 0)".
std::string FaultTextWithCause(const Model& m, ArithFault fault, const StepOptions& options);

}  // namespace kelvora
