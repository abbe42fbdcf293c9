#pragma once
// The run loop of `run` and `resume`: steps, growing outputs (trajectory,
// run log), checkpoints, progress, and what happens when the run ends, is
// interrupted or meets an arithmetic fault.

#include <cstdint>
#include <optional>
#include <string>

#include "cli/run/frame_pictures.h"
#include "kelvora/atomic_file.h"
#include "kelvora/growing_file.h"
#include "kelvora/model.h"
#include "kelvora/model_step.h"

namespace kelvora::cli {

// An output written as the run goes, every `every` steps.
struct GrowingOutputPlan {
  std::string path;
  std::int64_t every = 1;
  // resume: what the checkpoint records of the file, which is checked and
  // cut back to it; the CRC is filled in when the checkpoint had none.
  std::optional<CommittedPart> committed;
};

struct RunPlan {
  std::string command;  // "run" or "resume", for messages
  std::string out;      // OUT as the user gave it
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
  bool quiet = false;
  // A resumed run goes on watching for runaway growth as the unbroken run
  // did: from the kinetic energy at step 0 of the whole run (none: an
  // older checkpoint's, which then measures from the step it resumes at) and
  // without a second warning when it had warned.
  std::optional<Extended> initialKinetic;
  std::optional<std::int64_t> runawayStep;
  // How OUT, the trajectory, the run log and the checkpoint take a link:
  // refused when they lie in a folder the tool owns (a sweep task's).
  LinkPolicy links = LinkPolicy::Follow;
};

// Default step interval of checkpoints and of the run log.
constexpr std::int64_t DefaultCheckpointEvery = 1000;
constexpr std::int64_t DefaultLogEvery = 100;

// How a run ended, for a caller that records it (a sweep task's result).
struct RunOutcome {
  std::int64_t stepsDone = 0;  // whole steps done, counted from the run's start
  std::optional<std::int64_t> faultStep;
  std::string faultText;
  // The step the runaway warning was given at, in this session or before.
  std::optional<std::int64_t> runawayStep;
};

// Checks every output, then runs m from plan.firstStep to the stop step.
// Returns the exit status and, when given, fills `outcome`; throws FileError
// for a file step that fails.
int RunSession(Model& m, const RunPlan& plan, RunOutcome* outcome = nullptr);

}  // namespace kelvora::cli
