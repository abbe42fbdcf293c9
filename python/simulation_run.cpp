#include "simulation_run.h"

#include <chrono>
#include <iterator>
#include <utility>

#include "kelvora/checkpoint_io.h"
#include "kelvora/errors.h"
#include "kelvora/file_error.h"
#include "kelvora/file_path.h"
#include "kelvora/run_lock.h"
#include "python_errors.h"

namespace kelvora::python {

namespace {

// The interpreter asked between steps whether a signal came; the exception
// its handler raised (KeyboardInterrupt) is kept until the driver has saved
// everything.
class SignalCheck {
 public:
  // The first question starts the clock: the files are opened by then, and
  // at least one step runs before a signal is looked for.
  bool operator()() {
    if (!last_) {
      last_ = Clock::now();
      return false;
    }
    if (Clock::now() - *last_ < SignalCheckEvery) return false;
    py::gil_scoped_acquire held;
    last_ = Clock::now();
    if (PyErr_CheckSignals() == 0) return false;
    raised_.emplace();  // fetches the exception the handler set
    return true;
  }
  void RaiseIfCaught() {
    if (raised_) throw std::move(*raised_);
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> last_;
  std::optional<py::error_already_set> raised_;
};

// As the tool's run without --replace-checkpoint: a checkpoint that holds
// an unfinished run is somebody's work in progress, never overwritten
// unasked. A file that is no checkpoint is left to the driver's checks.
void RefuseUnfinishedCheckpoint(const std::string& path) {
  const std::optional<Checkpoint> c = UnfinishedCheckpointAt(path);
  if (!c) return;
  ThrowFileError(path, "holds an unfinished run at step " + std::to_string(c->Step) + " of " +
                           std::to_string(c->TargetStep) +
                           ": resume it with `kelvora-cli resume`, remove it, or pass "
                           "replace_checkpoint=True");
}

// As the tool's run: two of the run's files under one name (the same path,
// another spelling, a link) would leave only the one written last.
void RefuseAliasedFiles(const RunFiles& files) {
  const std::pair<const char*, const std::optional<std::string>*> named[] = {
      {"out", &files.out}, {"log", &files.log}, {"trajectory", &files.trajectory},
      {"checkpoint", &files.checkpoint}};
  for (std::size_t i = 0; i < std::size(named); ++i) {
    for (std::size_t j = i + 1; j < std::size(named); ++j) {
      const auto& a = *named[i].second;
      const auto& b = *named[j].second;
      if (!a || !b || !SamePlace(*a, *b)) continue;
      throw py::value_error(std::string(named[i].first) + " and " + named[j].first +
                            " name the same file '" + *b + "'");
    }
  }
}

void RequireEvery(std::int64_t every, const char* name) {
  if (every < 1) throw py::value_error(std::string(name) + " must be 1 or more");
}

}  // namespace

void CheckRunArguments(std::int64_t steps, const RunFiles& files) {
  if (steps < 0) throw py::value_error("steps must be 0 or more");
  RequireEvery(files.logEvery, "log_every");
  RequireEvery(files.trajectoryEvery, "trajectory_every");
  RequireEvery(files.checkpointEvery, "checkpoint_every");
  RefuseAliasedFiles(files);
  // A checkpoint names the configuration its run ends with; without one,
  // `kelvora-cli resume` could not finish the run.
  if (files.checkpoint && !files.out) {
    throw py::value_error("a checkpoint needs out, the configuration the run ends with");
  }
}

void RunWithoutInterpreter(Model& m, const StepOptions& options, std::int64_t firstStep,
                           std::int64_t steps, const RunFiles& files, RunOutcome& outcome) {
  RunPlan plan;
  plan.out = files.out.value_or("");
  plan.firstStep = firstStep;
  plan.targetStep = firstStep + steps;
  plan.step = options;
  if (files.log) plan.log = GrowingOutputPlan{*files.log, files.logEvery, std::nullopt};
  if (files.trajectory) {
    plan.trajectory = GrowingOutputPlan{*files.trajectory, files.trajectoryEvery, std::nullopt};
  }
  plan.checkpoint = files.checkpoint;
  plan.checkpointEvery = files.checkpointEvery;
  // As the tool's run: a checkpoint another process is running is refused
  // before any file is touched.
  std::optional<RunLock> lock;
  if (files.checkpoint) {
    try {
      lock.emplace(RunLock::Take(*files.checkpoint));
    } catch (const RunLockInUse& e) {
      throw std::runtime_error(e.what());
    }
    if (!files.replaceCheckpoint) RefuseUnfinishedCheckpoint(*files.checkpoint);
  }
  SignalCheck signals;
  RunHooks hooks;
  hooks.stopRequested = [&] { return signals(); };
  // A runaway warning goes where Python's own warnings go.
  std::optional<std::string> runaway;
  hooks.runaway = [&](const std::string& line) { runaway = line; };
  try {
    py::gil_scoped_release released;
    outcome = RunSession(m, plan, hooks);
  } catch (const FileError& e) {
    ThrowFileError(e.path(), e.what());
  } catch (const IoError& e) {
    ThrowFileError("", e.what());
  }
  if (runaway) {
    const std::string text = runaway->substr(0, runaway->find_last_not_of('\n') + 1);
    if (PyErr_WarnEx(PyExc_RuntimeWarning, text.c_str(), 1) != 0) throw py::error_already_set();
  }
  signals.RaiseIfCaught();
}

}  // namespace kelvora::python
