// kelvora-cli run: the run loop's model part without the window.

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "cli/args.h"
#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/config_io.h"
#include "cli/interrupt_guard.h"
#include "cli/progress_line.h"
#include "cli/trajectory_file.h"
#include "cli/xyz_frame.h"
#include "kelvora/model_step.h"
#include "kelvora/number_text.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

namespace {

constexpr char Name[] = "run";

struct RunSettings {
  std::string in, out;
  std::int64_t steps = 0;
  StepOptions step;
  std::optional<Extended> dt;
  std::optional<std::string> trajectory;
  std::int64_t every = 1;
  bool quiet = false;
};

Extended DtOption(const std::string& text) {
  try {
    return ParseFloat(text, '.');
  } catch (const ConvertError& e) {
    throw UsageError(Name, std::string("--dt: ") + e.what());
  }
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
  if (const auto t = args.Value("threads")) {
    s.step.Threads =
        static_cast<int>(IntegerOption(Name, "threads", *t, 0, std::numeric_limits<int>::max()));
  }
  if (const auto dt = args.Value("dt")) s.dt = DtOption(*dt);
  s.trajectory = args.Value("trajectory");
  if (const auto every = args.Value("every")) {
    if (!s.trajectory) throw UsageError(Name, "--every needs --trajectory");
    s.every = IntegerOption(Name, "every", *every, 1);
  }
  s.quiet = args.Has("quiet");
  return s;
}

// How a run ended before its last step.
struct Stop {
  enum Kind { Fault, Interrupt } kind;
  std::int64_t step;  // the faulting step, or the last completed one
  std::string text;
};

// Frames go to a temporary file that replaces the target only at the end.
class Trajectory {
 public:
  Trajectory(const std::optional<std::string>& path, std::int64_t every) : every_(every) {
    if (!path) return;
    path_ = *path;
    NamingPath(path_, [&] { file_ = std::make_unique<TrajectoryFile>(path_); });
  }
  void Frame(const Model& m, std::int64_t step) {
    if (file_ && step % every_ == 0) NamingPath(path_, [&] { file_->Append(XyzFrame(m, step)); });
  }
  void Commit() {
    if (file_) NamingPath(path_, [&] { file_->Commit(); });
  }

 private:
  std::string path_;
  std::int64_t every_;
  std::unique_ptr<TrajectoryFile> file_;
};

// Steps 1..steps; stops at the first arithmetic fault, whose step the
// result names, or between two steps when interrupted. The model keeps what
// the fault left behind.
std::optional<Stop> RunSteps(Model& m, const RunSettings& s, Trajectory& trajectory,
                             const InterruptGuard& interrupt) {
  ProgressLine progress(!s.quiet && StandardErrorIsTerminal(), s.steps);
  trajectory.Frame(m, 0);
  std::optional<Stop> stop;
  for (std::int64_t k = 1; k <= s.steps; ++k) {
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
  // Caught from before the trajectory's temporary file exists, so that no
  // signal can end the tool while that file is there.
  const InterruptGuard interrupt;
  Trajectory trajectory(s.trajectory, s.every);
  const std::optional<Stop> stop = RunSteps(m, s, trajectory, interrupt);
  if (stop && stop->kind == Stop::Interrupt) {
    // Neither OUT nor the trajectory is written: a partial run must not pass
    // for the one asked for. The trajectory's temporary file goes with it.
    std::fprintf(stderr, "kelvora-cli: interrupted after step %lld; %s was not written.\n",
                 static_cast<long long>(stop->step), EscapedText(s.out).c_str());
    return ExitInterrupted;
  }
  if (stop) {
    std::fprintf(stderr, "step %lld: %s.\n", static_cast<long long>(stop->step),
                 stop->text.c_str());
  }
  SaveConfiguration(m, s.out);
  trajectory.Commit();
  return stop ? ExitArithmeticFault : ExitDone;
}

}  // namespace kelvora::cli
