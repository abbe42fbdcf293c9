#pragma once
// The tool's side of the run loop of `run`, `resume` and a sweep task: the
// core's run driver (kelvora/run_session.h) with the progress line, Ctrl+C
// and the messages of the command line.

#include <string>

#include "kelvora/run_session.h"

namespace kelvora::cli {

struct RunPlan : kelvora::RunPlan {
  std::string command;  // "run", "resume" or "sweep", for messages
  bool quiet = false;
};

// Checks every output, then runs m from plan.firstStep to the stop step.
// Returns the exit status and, when given, fills `outcome`; throws FileError
// for a file step that fails.
int RunSession(Model& m, const RunPlan& plan, RunOutcome* outcome = nullptr);

}  // namespace kelvora::cli
