#pragma once
// Stable API: kept source-compatible within a major version.
// The run loop behind the tool's `run` and `resume` and the Python module's
// Simulation.run: steps, growing outputs (trajectory, run log), frames,
// checkpoints, and the files saved when the run ends, is stopped or meets an
// arithmetic fault. What a front end shows meanwhile (progress, messages)
// and how it is asked to stop come in through RunHooks.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kelvora/atomic_file.h"
#include "kelvora/frame_pictures.h"
#include "kelvora/growing_file.h"
#include "kelvora/model.h"
#include "kelvora/model_step.h"

namespace kelvora {

// An output written as the run goes, every `every` steps.
struct GrowingOutputPlan {
  std::string path;
  std::int64_t every = 1;
  // resume: what the checkpoint records of the file, which is checked and
  // cut back to it; the CRC is filled in when the checkpoint had none.
  std::optional<CommittedPart> committed;
};

struct RunPlan {
  // OUT as the user gave it, which gets the state the run ends with; empty:
  // the state stays in the model alone (the checkpoint then records no OUT).
  std::string out;
  std::int64_t firstStep = 0;   // steps already done: 0, or the checkpoint's step
  std::int64_t targetStep = 0;  // the step the run was started for
  // Where this session stops (resume --steps M); none: at the target. The
  // checkpoint keeps the target, so a later plain resume goes on to it.
  std::optional<std::int64_t> stopStep;
  StepOptions step;
  std::optional<GrowingOutputPlan> trajectory;
  std::optional<GrowingOutputPlan> log;
  std::optional<FramesPlan> frames;
  std::optional<std::string> checkpoint;
  std::int64_t checkpointEvery = 1000;  // steps; a checkpoint is also taken once a minute
  // A resumed run goes on watching for runaway growth as the unbroken run
  // did: from the kinetic energy at step 0 of the whole run (none: an
  // older checkpoint's, which then measures from the step it resumes at) and
  // without a second warning when it had warned.
  std::optional<Extended> initialKinetic;
  std::optional<std::int64_t> runawayStep;
  // How OUT, the trajectory, the run log and the checkpoint take a link:
  // refused when they lie in a folder the caller owns (a sweep task's).
  LinkPolicy links = LinkPolicy::Follow;
};

// Default step interval of checkpoints and of the run log.
constexpr std::int64_t DefaultCheckpointEvery = 1000;
constexpr std::int64_t DefaultLogEvery = 100;

// What the front end does while the run goes; every hook may be empty.
struct RunHooks {
  // Asked before each step: true stops the run there, as an interrupt,
  // with everything up to the last whole step saved.
  std::function<bool()> stopRequested;
  // After each whole step, counted from the run's original start.
  std::function<void(std::int64_t step)> stepped;
  // Before a message and once the steps end: a progress display clears.
  std::function<void()> pause;
  // The runaway warning, one line with its '\n', given even when nobody
  // watches the progress, as the run has most likely stopped meaning
  // anything.
  std::function<void(const std::string& line)> runaway;
  // The fault line "step N: <text>.\n", before OUT is written.
  std::function<void(const std::string& line)> faulted;
};

enum class RunEnd { Finished, Interrupted, Faulted };

// How a run ended.
struct RunOutcome {
  RunEnd end = RunEnd::Finished;
  std::int64_t stepsDone = 0;  // whole steps done, counted from the run's start
  std::optional<std::int64_t> faultStep;
  std::string faultText;
  // The step the runaway warning was given at, in this session or before.
  std::optional<std::int64_t> runawayStep;
  // From the first step (or the outputs of step 0) to OUT written.
  double seconds = 0;
};

// Checks every output, then runs m from plan.firstStep to the stop step.
// Returns how it ended; throws FileError for a file step that fails.
RunOutcome RunSession(Model& m, const RunPlan& plan, const RunHooks& hooks = {});

}  // namespace kelvora
