// kelvora-cli run: the run loop's model part without the window.

#include <cstdio>
#include <memory>
#include <optional>

#include "cli/args.h"
#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/config_io.h"
#include "cli/interrupt_guard.h"
#include "cli/output_aliases.h"
#include "cli/progress_line.h"
#include "cli/xyz_frame.h"
#include "kelvora/atomic_file.h"
#include "kelvora/model_step.h"
#include "kelvora/number_text.h"

namespace kelvora::cli {

namespace {

constexpr char Name[] = "run";

struct RunSettings {
  std::string in, out;
  int steps = 0;
  StepOptions step;
  std::optional<Extended> dt;
  std::optional<std::string> trajectory;
  int every = 1;
  bool quiet = false;
};

Extended DtOption(const std::string& text) {
  try {
    return ParseFloat(text, '.');
  } catch (const ConvertError& e) {
    throw UsageError(Name, std::string("--dt: ") + e.what());
  }
}

// OUT may be IN: the run continues a configuration in place.
std::vector<NamedFile> RunFiles(const RunSettings& s) {
  std::vector<NamedFile> files = {{"IN.kvl", s.in, NamedFile::Input},
                                  {"OUT.kvl", s.out, NamedFile::OutputMayReplaceInput}};
  if (s.trajectory) files.push_back({"--trajectory", *s.trajectory, NamedFile::Output});
  return files;
}

RunSettings ParseRunArgs(const ParsedArgs& args) {
  RequirePositionals(Name, args, {"IN.kvl", "OUT.kvl"});
  RunSettings s;
  s.in = args.positionals[0];
  s.out = args.positionals[1];
  const std::optional<std::string> steps = args.Value("steps");
  if (!steps) throw UsageError(Name, "--steps N is required");
  s.steps = IntegerOption(Name, "steps", *steps, 0);
  s.step.Cool = args.Has("cool");
  s.step.Fv = !args.Has("no-fv");
  if (const auto t = args.Value("threads")) s.step.Threads = IntegerOption(Name, "threads", *t, 0);
  if (const auto dt = args.Value("dt")) s.dt = DtOption(*dt);
  s.trajectory = args.Value("trajectory");
  if (const auto every = args.Value("every")) {
    if (!s.trajectory) throw UsageError(Name, "--every needs --trajectory");
    s.every = IntegerOption(Name, "every", *every, 1);
  }
  s.quiet = args.Has("quiet");
  RefuseAliasedOutputs(Name, RunFiles(s));
  return s;
}

// How a run ended before its last step.
struct Stop {
  enum Kind { Fault, Interrupt } kind;
  int step;  // the faulting step, or the last completed one
  std::string text;
};

// Frames go to a temporary file that replaces the target only at the end.
class Trajectory {
 public:
  Trajectory(const std::optional<std::string>& path, int every) : every_(every) {
    if (!path) return;
    path_ = *path;
    NamingPath(path_, [&] { file_ = std::make_unique<AtomicFile>(path_); });
  }
  void Frame(const Model& m, int step) {
    if (file_ && step % every_ == 0) NamingPath(path_, [&] { file_->Append(XyzFrame(m, step)); });
  }
  void Commit() {
    if (file_) NamingPath(path_, [&] { file_->Commit(); });
  }

 private:
  std::string path_;
  int every_;
  std::unique_ptr<AtomicFile> file_;
};

// Steps 1..steps; stops at the first arithmetic fault, whose step the
// result names, or between two steps when interrupted. The model keeps what
// the fault left behind.
std::optional<Stop> RunSteps(Model& m, const RunSettings& s, Trajectory& trajectory) {
  const InterruptGuard interrupt;
  ProgressLine progress(!s.quiet && StandardErrorIsTerminal(), s.steps);
  trajectory.Frame(m, 0);
  std::optional<Stop> stop;
  for (int k = 1; k <= s.steps; ++k) {
    if (interrupt.Interrupted()) {
      stop = Stop{Stop::Interrupt, k - 1, "interrupted"};
      break;
    }
    try {
      RunModelStep(m, s.step);
    } catch (const ArithmeticError& e) {
      stop = Stop{Stop::Fault, k, e.what()};
      break;
    }
    trajectory.Frame(m, k);
    progress.Update(k);
  }
  progress.Finish();
  return stop;
}

}  // namespace

int RunCommand(const Words& words) {
  const ParsedArgs args = ParseArgs(Name, words,
                                    {{"steps", true}, {"cool", false}, {"no-fv", false},
                                     {"dt", true}, {"threads", true}, {"trajectory", true},
                                     {"every", true}, {"quiet", false}});
  if (args.help) return PrintHelp(Name);
  const RunSettings s = ParseRunArgs(args);
  Model m = LoadConfiguration(s.in);
  if (s.dt) m.Dt = *s.dt;
  Trajectory trajectory(s.trajectory, s.every);
  const std::optional<Stop> stop = RunSteps(m, s, trajectory);
  if (stop && stop->kind == Stop::Interrupt) {
    // Neither OUT nor the trajectory is written: a partial run must not pass
    // for the one asked for. The trajectory's temporary file goes with it.
    std::fprintf(stderr, "kelvora-cli: interrupted after step %d; %s was not written.\n", stop->step,
                 s.out.c_str());
    return ExitInterrupted;
  }
  if (stop) std::fprintf(stderr, "step %d: %s.\n", stop->step, stop->text.c_str());
  SaveConfiguration(m, s.out);
  trajectory.Commit();
  return stop ? ExitArithmeticFault : ExitDone;
}

}  // namespace kelvora::cli
