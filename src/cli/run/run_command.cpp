// kelvora-cli run: the run loop's model part without the window.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "cli/args.h"
#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/config/setting_option.h"
#include "cli/output_aliases.h"
#include "cli/real_argument.h"
#include "cli/run/held_run.h"
#include "cli/run/resume_hint.h"
#include "cli/run/run_options.h"
#include "cli/run/run_session.h"
#include "cli/view/view_options.h"
#include "kelvora/checkpoint_io.h"
#include "kelvora/config_io.h"
#include "kelvora/number_text.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

namespace {

constexpr char RunCommandName[] = "run";

Extended DtOption(const std::string& text) { return DecimalArgument(RunCommandName, "--dt", text); }

// An output with its interval option: the interval alone is a mistake.
std::optional<GrowingOutputPlan> GrowingOption(const ParsedArgs& args, const std::string& name,
                                               const std::string& everyName,
                                               std::int64_t defaultEvery) {
  const std::optional<std::string> path = args.Value(name);
  const std::optional<std::string> every = args.Value(everyName);
  if (!path) {
    if (every) throw UsageError(RunCommandName, "--" + everyName + " needs --" + name);
    return std::nullopt;
  }
  GrowingOutputPlan plan{*path, defaultEvery, std::nullopt};
  if (every) plan.every = IntegerOption(RunCommandName, everyName, *every, 1, MaxCheckpointStep);
  return plan;
}

// OUT may be IN: the run continues a configuration in place.
std::vector<NamedFile> RunFiles(const std::string& in, const RunPlan& p) {
  std::vector<NamedFile> files = {{"IN.kvl", in, NamedFile::Input},
                                  {"OUT.kvl", p.out, NamedFile::OutputMayReplaceInput}};
  if (p.trajectory) files.push_back({"--trajectory", p.trajectory->path, NamedFile::Output});
  if (p.log) files.push_back({"--log", p.log->path, NamedFile::Output});
  if (p.checkpoint) files.push_back({"--checkpoint", *p.checkpoint, NamedFile::Output});
  if (p.frames) files.push_back({"--frames", p.frames->dir, NamedFile::Output});
  return files;
}

RunPlan ParseRunPlan(const ParsedArgs& args) {
  RequirePositionals(RunCommandName, args, {"IN.kvl", "OUT.kvl"});
  RunPlan p;
  p.command = RunCommandName;
  p.out = args.positionals[1];
  const std::optional<std::string> steps = args.Value("steps");
  if (!steps) throw UsageError(RunCommandName, "--steps N is required");
  // A checkpoint holds at most this step, which no run comes near.
  p.targetStep = IntegerOption(RunCommandName, "steps", *steps, 0, MaxCheckpointStep);
  p.step.Cool = args.Has("cool");
  p.step.Fv = !args.Has("no-fv");
  if (const auto t = args.Value("threads")) {
    p.step.Threads =
        static_cast<int>(IntegerOption(RunCommandName, "threads", *t, 0, std::numeric_limits<int>::max()));
  }
  p.trajectory = GrowingOption(args, "trajectory", "every", 1);
  p.log = GrowingOption(args, "log", "log-every", DefaultLogEvery);
  if (const std::optional<GrowingOutputPlan> frames = GrowingOption(args, "frames", "frames-every", 1)) {
    p.frames = FramesPlan{frames->path, frames->every, {}};
  } else if (const std::string view = FirstViewOptionGiven(args); !view.empty()) {
    throw UsageError(RunCommandName, "--" + view + " needs --frames");
  }
  p.checkpoint = args.Value("checkpoint");
  if (const auto every = args.Value("checkpoint-every")) {
    if (!p.checkpoint) throw UsageError(RunCommandName, "--checkpoint-every needs --checkpoint");
    p.checkpointEvery = IntegerOption(RunCommandName, "checkpoint-every", *every, 1, MaxCheckpointStep);
  }
  if (args.Has("replace-checkpoint") && !p.checkpoint) {
    throw UsageError(RunCommandName, "--replace-checkpoint needs --checkpoint");
  }
  p.quiet = args.Has("quiet");
  RefuseAliasedOutputs(RunCommandName, RunFiles(args.positionals[0], p));
  return p;
}

// A checkpoint of a run that has not reached its target is work a new run
// would throw away; one of a finished run is replaced as any output is.
void RefuseUnfinishedCheckpoint(const std::string& path) {
  const std::optional<Checkpoint> c = UnfinishedCheckpointAt(path);
  if (!c) return;
  const std::string out = c->Out.empty() ? "OUT.kvl" : CheckpointPlace(path).Usable(c->Out);
  throw KelvoraError(path + " holds an unfinished run at step " + std::to_string(c->Step) +
                     " of " + std::to_string(c->TargetStep) + ": resume it with `" +
                     ResumeCommandLine(path, out) + "`, or remove it");
}

}  // namespace

int RunCommand(const Words& words) {
  const ParsedArgs args = ParseArgs(RunCommandName, words, RunOptions());
  if (args.help) return PrintHelp(RunCommandName);
  RunPlan plan = ParseRunPlan(args);
  // Held before the checkpoint is looked at: one that another process is
  // running is in use, not unfinished.
  std::optional<RunLock> lock;
  if (plan.checkpoint) lock.emplace(HoldRun(*plan.checkpoint));
  if (plan.checkpoint && !args.Has("replace-checkpoint")) RefuseUnfinishedCheckpoint(*plan.checkpoint);
  const ViewChoice view = ParseViewOptions(RunCommandName, args);
  const std::optional<std::string> dt = args.Value("dt");
  // A plain value beside `dt` rather than an optional real: GCC, seeing
  // this whole file with its neighbours, wrongly takes an optional long
  // double for uninitialized here.
  const Extended dtValue = dt ? DtOption(*dt) : Extended{0};
  const std::vector<Setting> settings = ParseSettings(RunCommandName, args.Values("set"));
  if (dt && SetsDt(settings)) {
    throw UsageError(RunCommandName, "--dt and --set dt= cannot be given together");
  }
  Model m = LoadConfiguration(args.positionals[0]);
  if (dt) m.Dt = dtValue;
  ApplySettings(m, settings);
  // --fit fits the start; every later frame keeps that view.
  if (plan.frames) plan.frames->view = ChosenView(view, m);
  return RunSession(m, plan);
}

}  // namespace kelvora::cli
