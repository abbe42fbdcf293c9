#pragma once
// Stable API: kept source-compatible within a major version.
// The model part of one run-loop step, shared by the window and the
// command-line tool so that both advance a model identically.

#include "kelvora/model.h"

namespace kelvora {

struct StepOptions {
  bool Cool = false;       // damping of 1 % per step
  bool Fv = true;          // the FV velocity rules
  int Threads = 0;         // worker threads for the forces; 0: one per allowed core
  bool Reference = false;  // force the literal (slow) evaluation
};

// AdvanceStep, then the FV rules when switched on. Throws ArithmeticError.
void RunModelStep(Model& m, const StepOptions& options);

}  // namespace kelvora
