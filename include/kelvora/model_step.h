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

// Threads for a step (StepOptions::Threads): `requested`, or when it is 0
// or less the default: one per core the calling thread may run on (its CPU
// affinity, so a Slurm allocation or taskset is honoured), at least 1; at
// most 100 either way.
// One per core also when other programs keep some busy: the workers spin
// only briefly at the step's barriers and stay off the caller's core, so a
// second thread was measured faster than one under every load tried.
int StepThreadCount(int requested);

}  // namespace kelvora
