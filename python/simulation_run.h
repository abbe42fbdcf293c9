#pragma once
// Simulation.run: the core's run driver with the tool's files, stepped
// without the interpreter lock.

#include <pybind11/pybind11.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "kelvora/model.h"
#include "kelvora/model_step.h"
#include "kelvora/run_session.h"

namespace kelvora::python {

namespace py = pybind11;

// How long steps run without the interpreter before it is asked whether
// Ctrl+C was pressed. Taking the interpreter lock after every step would make
// the steps wait for any other busy Python thread.
inline constexpr auto SignalCheckEvery = std::chrono::milliseconds(20);

// The files of one Simulation.run, as `kelvora-cli run` names them.
struct RunFiles {
  std::optional<std::string> out;
  std::optional<std::string> log;
  std::optional<std::string> trajectory;
  std::optional<std::string> checkpoint;
  std::int64_t logEvery = DefaultLogEvery;
  std::int64_t trajectoryEvery = 1;
  std::int64_t checkpointEvery = DefaultCheckpointEvery;
  // An unfinished run in `checkpoint` is replaced rather than refused.
  bool replaceCheckpoint = false;
};

// Checks the arguments of a run of `steps` steps; a ValueError names the
// bad one.
void CheckRunArguments(std::int64_t steps, const RunFiles& files);

// Runs `m` from step `firstStep` for `steps` steps through the core's run
// driver, with the interpreter lock released, and fills `outcome`. Ctrl+C
// stops it between two steps, with every file saved as the tool saves them,
// and is raised as KeyboardInterrupt once the driver is done (`outcome`
// filled first); a file error is raised as FileError. A fault comes back in
// the outcome.
void RunWithoutInterpreter(Model& m, const StepOptions& options, std::int64_t firstStep,
                           std::int64_t steps, const RunFiles& files, RunOutcome& outcome);

}  // namespace kelvora::python
