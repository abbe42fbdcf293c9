// kelvora-cli resume: goes on with a run from its checkpoint, exactly as the
// unbroken run would have gone on.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "cli/args.h"
#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output_aliases.h"
#include "cli/run/held_run.h"
#include "cli/run/resume_plan.h"
#include "cli/run/run_options.h"
#include "cli/run/run_session.h"
#include "kelvora/checkpoint_io.h"

namespace kelvora::cli {

namespace {

constexpr char ResumeCommandName[] = "resume";

// The output of `kind`, its recorded path made a path from here.
std::optional<GrowingOutputPlan> OutputOf(const Checkpoint& c, const CheckpointPlace& place,
                                          const std::string& kind) {
  for (const GrowingOutput& o : c.Outputs) {
    if (o.Kind == kind) {
      return GrowingOutputPlan{place.Usable(o.Path), o.Every, CommittedPart{o.Length, o.Crc, o.Link}};
    }
  }
  return std::nullopt;
}

// M more steps stop this session at step + M; the run's target stays, or
// moves on to step + M when that lies beyond it.
void StopAfter(RunPlan& p, const std::string& steps) {
  const std::int64_t more = IntegerOption(ResumeCommandName, "steps", steps, 0);
  if (more > MaxCheckpointStep - p.firstStep) throw UsageError(ResumeCommandName, "--steps: too many steps");
  p.stopStep = p.firstStep + more;
  p.targetStep = std::max(p.targetStep, *p.stopStep);
}

RunPlan PlanFrom(const Checkpoint& c, const ParsedArgs& args) {
  RunPlan p = ResumePlan(c, args.positionals[0], args.positionals[1]);
  if (const auto steps = args.Value("steps")) StopAfter(p, *steps);
  if (const auto t = args.Value("threads")) {
    p.step.Threads =
        static_cast<int>(IntegerOption(ResumeCommandName, "threads", *t, 0, std::numeric_limits<int>::max()));
  }
  p.quiet = args.Has("quiet");
  return p;
}

std::vector<NamedFile> ResumeFiles(const RunPlan& p) {
  std::vector<NamedFile> files = {{"FILE", *p.checkpoint, NamedFile::Output},
                                  {"OUT.kvl", p.out, NamedFile::Output}};
  if (p.trajectory) files.push_back({"the trajectory", p.trajectory->path, NamedFile::Output});
  if (p.log) files.push_back({"the run log", p.log->path, NamedFile::Output});
  if (p.frames) files.push_back({"the frames folder", p.frames->dir, NamedFile::Output});
  return files;
}

}  // namespace

RunPlan ResumePlan(const Checkpoint& c, const std::string& checkpoint, const std::string& out) {
  const CheckpointPlace place(checkpoint);
  place.CheckWrittenHere(c);
  RunPlan p;
  p.command = ResumeCommandName;
  p.out = out;
  p.firstStep = c.Step;
  p.targetStep = c.TargetStep;
  p.step.Cool = c.Cool;
  p.step.Fv = c.Fv;
  p.trajectory = OutputOf(c, place, "trajectory");
  p.log = OutputOf(c, place, "log");
  if (const std::optional<GrowingOutputPlan> frames = OutputOf(c, place, "frames")) {
    p.frames = FramesPlan{frames->path, frames->every, c.FramesView};
  }
  p.checkpoint = checkpoint;
  p.checkpointEvery = c.CheckpointEvery;
  p.initialKinetic = c.InitialKinetic;
  p.runawayStep = c.RunawayStep;
  return p;
}

int ResumeCommand(const Words& words) {
  const ParsedArgs args = ParseArgs(ResumeCommandName, words, ResumeOptions());
  if (args.help) return PrintHelp(ResumeCommandName);
  RequirePositionals(ResumeCommandName, args, {"FILE", "OUT.kvl"});
  RefuseSettingsFixedByTheCheckpoint(args);
  // Held from before the checkpoint is read until the run has saved: a
  // second resume of it stops at once.
  const RunLock lock = HoldRun(args.positionals[0]);
  const Checkpoint c = ReadCheckpointFile(args.positionals[0]);
  const RunPlan plan = PlanFrom(c, args);
  RefuseAliasedOutputs(ResumeCommandName, ResumeFiles(plan));
  Model m = c.State;
  return RunSession(m, plan);
}

}  // namespace kelvora::cli
