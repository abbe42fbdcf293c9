#pragma once
// The five fixed velocity rules for taons 1, 2 and 81, applied after the
// copy pass of a step while "FV" is ticked. They touch only the Next state.

#include "kelvora/model.h"

namespace kelvora {

// Throws ArithmeticError on a fault (a zero denominator in the wall rule, a
// NaN met by a comparison); the rules before the fault stay applied.
void ApplyFvRules(Model& m);

}  // namespace kelvora
