#pragma once
// The time step with the shared-work force evaluation of fast_forces.h,
// spread over a pool of threads. Its results are those of AdvanceStep bit for
// bit; where they might not be (a fault, a model out of the ordinary), it
// leaves the model untouched and says so, and the caller takes the literal
// step instead, which then raises exactly the literal error.

#include "kelvora/model.h"

namespace kelvora {

// Integration pass and copy pass of AdvanceStep on `threads` threads (at
// least 1). Returns false, with the model unchanged, if the step must be
// taken by AdvanceStep: an invalid operation, a division by zero or an
// overflow anywhere in it, no present taon, a TaonCount out of range, or a
// rounding mode other than to nearest.
bool TryAdvanceStepFast(Model& m, bool cool, int threads);

}  // namespace kelvora
