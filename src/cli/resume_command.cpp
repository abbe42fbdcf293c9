// kelvora-cli resume: goes on with a run from its checkpoint, exactly as the
// unbroken run would have gone on.

#include <cstdint>
#include <limits>
#include <optional>

#include "cli/args.h"
#include "cli/checkpoint_io.h"
#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/held_run.h"
#include "cli/output_aliases.h"
#include "cli/resume_plan.h"
#include "cli/run_session.h"

namespace kelvora::cli {

namespace {

constexpr char Name[] = "resume";

// Options of `run` that would change the run the checkpoint continues.
constexpr const char* FixedByTheCheckpoint[] = {
    "cool", "no-fv", "dt", "set", "trajectory", "every", "log", "log-every", "checkpoint-every",
    "frames", "frames-every"};

// ResumeCommand declares each of these options to ParseArgs, so Has can see it. The first one
// given, in this list's order, is the one named in the error.
void RefuseRunSettings(const ParsedArgs& args) {
  for (const char* name : FixedByTheCheckpoint) {
    if (args.Has(name)) {
      throw UsageError(Name, std::string("--") + name +
                                 " cannot be used with resume: the checkpoint fixes the run's "
                                 "settings and outputs");
    }
  }
}

// The checkpoint's first output of this kind ('trajectory', 'log' or 'frames'), or nothing when
// the run had none.
std::optional<GrowingOutputPlan> OutputOf(const Checkpoint& c, const std::string& kind) {
  for (const GrowingOutput& o : c.Outputs) {
    if (o.Kind == kind) return GrowingOutputPlan{o.Path, o.Every, o.Length};
  }
  return std::nullopt;
}

// --steps counts steps beyond the checkpoint: at step 1000, '--steps 500' sets the target to 1500.
// The check before the sum refuses a count that would overflow std::int64_t. Without --steps, the
// checkpoint's own target stays.
RunPlan PlanFrom(const Checkpoint& c, const ParsedArgs& args) {
  RunPlan p = ResumePlan(c, args.positionals[0], args.positionals[1]);
  if (const auto steps = args.Value("steps")) {
    const std::int64_t more = IntegerOption(Name, "steps", *steps, 0);
    if (more > INT64_MAX - c.Step) throw UsageError(Name, "--steps: too many steps");
    p.targetStep = c.Step + more;
  }
  if (const auto t = args.Value("threads")) {
    // ResumePlan leaves Threads alone, so only this option sets it, from 0 up to the largest int.
    p.step.Threads =
        static_cast<int>(IntegerOption(Name, "threads", *t, 0, std::numeric_limits<int>::max()));
  }
  p.quiet = args.Has("quiet");
  return p;
}

// Every file, FILE included, is marked as an output, so no two of them may name the same place.
// The growing outputs' paths come from the checkpoint, not the command line.
std::vector<NamedFile> ResumeFiles(const RunPlan& p) {
  std::vector<NamedFile> files = {{"FILE", *p.checkpoint, NamedFile::Output},
                                  {"OUT.kvl", p.out, NamedFile::Output}};
  if (p.trajectory) files.push_back({"the trajectory", p.trajectory->path, NamedFile::Output});
  if (p.log) files.push_back({"the run log", p.log->path, NamedFile::Output});
  if (p.frames) files.push_back({"the frames folder", p.frames->dir, NamedFile::Output});
  return files;
}

}  // namespace

// Only the checkpoint path and OUT.kvl come from the command line. The step, target, Cool, Fv,
// growing outputs and checkpoint interval are what the checkpoint stored, and the frames plan
// keeps its path and interval but not the stored length.
RunPlan ResumePlan(const Checkpoint& c, const std::string& checkpoint, const std::string& out) {
  RunPlan p;
  p.command = Name;
  p.out = out;
  p.firstStep = c.Step;
  p.targetStep = c.TargetStep;
  p.step.Cool = c.Cool;
  p.step.Fv = c.Fv;
  p.trajectory = OutputOf(c, "trajectory");
  p.log = OutputOf(c, "log");
  if (const std::optional<GrowingOutputPlan> frames = OutputOf(c, "frames")) {
    p.frames = FramesPlan{frames->path, frames->every};
  }
  p.checkpoint = checkpoint;
  p.checkpointEvery = c.CheckpointEvery;
  return p;
}

int ResumeCommand(const Words& words) {
  const ParsedArgs args = ParseArgs(
      Name, words,
      {{"steps", true}, {"threads", true}, {"quiet", false}, {"cool", false}, {"no-fv", false},
       {"dt", true}, {"set", true, true}, {"trajectory", true}, {"every", true}, {"log", true},
       {"log-every", true}, {"checkpoint-every", true}, {"frames", true}, {"frames-every", true}});
  if (args.help) return PrintHelp(Name);
  RequirePositionals(Name, args, {"FILE", "OUT.kvl"});
  // Refused options stop the command before the checkpoint is locked or read.
  RefuseRunSettings(args);
  // Held from before the checkpoint is read until the run has saved: a
  // second resume of it stops at once.
  const RunLock lock = HoldRun(args.positionals[0]);
  const Checkpoint c = ReadCheckpointFile(args.positionals[0]);
  const RunPlan plan = PlanFrom(c, args);
  // Checked only after reading, because the growing outputs' paths come from the checkpoint.
  RefuseAliasedOutputs(Name, ResumeFiles(plan));
  // The run works on a copy of the checkpoint's state.
  Model m = c.State;
  return RunSession(m, plan);
}

}  // namespace kelvora::cli
