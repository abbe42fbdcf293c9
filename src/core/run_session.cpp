#include "kelvora/run_session.h"

#include <chrono>
#include <functional>
#include <vector>

#include "kelvora/checkpoint_io.h"
#include "kelvora/config_io.h"
#include "kelvora/errors.h"
#include "kelvora/fault_cause.h"
#include "kelvora/file_error.h"
#include "kelvora/growing_file.h"
#include "kelvora/run_log.h"
#include "kelvora/run_stats.h"
#include "kelvora/runaway_watch.h"
#include "kelvora/trajectory_frames.h"

namespace kelvora {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto CheckpointAtLeastEvery = std::chrono::minutes(1);

// One file the run appends to: rows on the step grid as the run goes, and
// one more at the target step when that is off the grid.
class RunOutput {
 public:
  using Render = std::function<std::string(const Model&, std::int64_t step)>;

  // `recorded`: the path as the checkpoint records it.
  RunOutput(std::string kind, const GrowingOutputPlan& plan, std::string recorded, Render render,
            const std::string& header, LinkPolicy links)
      : kind_(std::move(kind)), plan_(plan), recorded_(std::move(recorded)), render_(render),
        file_(NamingPath(plan.path, [&] {
          return plan.committed
                     ? GrowingFile::CutBack(plan.path, plan.committed->length,
                                            plan.committed->crc.value_or(0), links)
                     : GrowingFile::Fresh(plan.path, links);
        })) {
    if (!plan.committed && !header.empty()) Append(header);
  }

  // Writes the row of `step` if it is on the grid.
  void OnGrid(const Model& m, std::int64_t step) {
    if (step % plan_.every == 0) Append(render_(m, step));
  }
  // The run's last step is always written; off the grid it comes after the
  // final checkpoint, so a resumed run cuts it away again.
  void OffGridEnd(const Model& m, std::int64_t step) {
    if (step % plan_.every != 0) Append(render_(m, step));
  }
  void Sync() {
    NamingPath(plan_.path, [&] { file_.Sync(); });
  }
  void Close() {
    NamingPath(plan_.path, [&] { file_.Close(); });
  }
  kelvora::GrowingOutput Record() const {
    return {kind_, recorded_, file_.Length(), file_.Crc(), file_.ThroughLink(), plan_.every};
  }

 private:
  void Append(const std::string& text) {
    NamingPath(plan_.path, [&] { file_.Append(text); });
  }

  std::string kind_;
  GrowingOutputPlan plan_;
  std::string recorded_;
  Render render_;
  GrowingFile file_;
};

// A resumed output checked against its checkpoint before any file is cut,
// so that a refusal leaves every file as it was; a version-1 checkpoint's
// missing CRC is computed on the way.
std::optional<GrowingOutputPlan> Verified(std::optional<GrowingOutputPlan> plan,
                                          Compression compression) {
  if (plan && plan->committed) {
    plan->committed->crc = NamingPath(
        plan->path, [&] { return CheckCommittedPart(plan->path, *plan->committed, compression); });
  }
  return plan;
}

// The potential energy's pass over the pairs uses the step's threads.
RunOutput::Render LogText(int threads) {
  return [threads](const Model& m, std::int64_t step) {
    return RunLogRow(ComputeRowStats(m, step, threads));
  };
}

// How a run ended before its target step.
struct Stop {
  enum Kind { Fault, Interrupt } kind;
  std::int64_t step;  // the faulting step, or the last completed one
  std::string text;
};

class Session {
 public:
  Session(Model& m, const RunPlan& plan, const RunHooks& hooks)
      : m_(m), plan_(plan), hooks_(hooks), stop_(plan.stopStep.value_or(plan.targetStep)),
        watch_(plan.initialKinetic.value_or(ComputeRunStats(m, plan.firstStep).KineticEnergy),
               plan.runawayStep.has_value()),
        runawayStep_(plan.runawayStep) {
    CheckOutputs();
    if (plan.checkpoint) place_.emplace(*plan.checkpoint);
    // Everything that may refuse comes before the first file is touched.
    if (!plan.out.empty()) outRecorded_ = Recorded(plan.out);
    if (plan.frames) framesRecorded_ = Recorded(plan.frames->dir);
    const auto trajectory = Verified(
        plan.trajectory,
        plan.trajectory && IsGzipPath(plan.trajectory->path) ? Compression::Gzip : Compression::Plain);
    const auto log = Verified(plan.log, Compression::Plain);
    const std::string trajectoryRecorded = trajectory ? Recorded(trajectory->path) : "";
    const std::string logRecorded = log ? Recorded(log->path) : "";
    if (trajectory) {
      outputs_.emplace_back("trajectory", *trajectory, trajectoryRecorded,
                            TrajectoryFrames(trajectory->path, plan.step), "", plan.links);
    }
    if (log) {
      outputs_.emplace_back("log", *log, logRecorded, LogText(plan.step.Threads), RunLogHeaderLine(),
                            plan.links);
    }
  }

  RunOutcome Run() {
    started_ = Clock::now();
    if (plan_.firstStep == 0) {
      ForEachOutput([&](RunOutput& o) { o.OnGrid(m_, 0); });
      Frame(0);
    }
    const std::optional<Stop> stop = Steps();
    Record(stop);
    if (stop && stop->kind == Stop::Fault) {
      Faulted(*stop);
    } else if (stop) {
      Interrupted(*stop);
    } else {
      Finished();
    }
    outcome_.seconds = std::chrono::duration<double>(Clock::now() - started_).count();
    return outcome_;
  }

 private:
  void CheckOutputs() const {
    std::vector<std::string> paths;
    if (!plan_.out.empty()) paths.push_back(plan_.out);
    if (plan_.trajectory) paths.push_back(plan_.trajectory->path);
    if (plan_.log) paths.push_back(plan_.log->path);
    if (plan_.checkpoint) paths.push_back(*plan_.checkpoint);
    for (const std::string& p : paths) NamingPath(p, [&] { CheckCanWrite(p, plan_.links); });
    if (plan_.frames) CheckFramesFolder(*plan_.frames, plan_.firstStep);
  }

  // `path` as the checkpoint records it: relative to its folder.
  std::string Recorded(const std::string& path) const {
    return place_ ? place_->Recorded(path) : std::string();
  }

  template <class Fn>
  void ForEachOutput(Fn fn) {
    for (RunOutput& o : outputs_) fn(o);
  }

  std::optional<Stop> Steps() {
    lastCheckpoint_ = Clock::now();
    std::optional<Stop> stop;
    for (std::int64_t k = plan_.firstStep + 1; k <= stop_; ++k) {
      if (hooks_.stopRequested && hooks_.stopRequested()) {
        stop = Stop{Stop::Interrupt, k - 1, ""};
        break;
      }
      try {
        RunModelStep(m_, plan_.step);
      } catch (const ArithmeticError& e) {
        // The cause is read from the state the fault left, before anything
        // else touches it.
        stop = Stop{Stop::Fault, k, FaultTextWithCause(m_, e.fault(), plan_.step)};
        break;
      }
      Watch(k);
      ForEachOutput([&](RunOutput& o) { o.OnGrid(m_, k); });
      Frame(k);
      if (CheckpointDue(k)) Checkpoint(k);
      if (hooks_.stepped) hooks_.stepped(k);
    }
    Pause();
    return stop;
  }

  void Pause() const {
    if (hooks_.pause) hooks_.pause();
  }

  // Every step, as it costs one pass over the taons.
  void Watch(std::int64_t k) {
    const Extended kinetic = ComputeRunStats(m_, k).KineticEnergy;
    if (!watch_.Check(kinetic)) return;
    runawayStep_ = k;
    Pause();
    if (hooks_.runaway) {
      hooks_.runaway(RunawayWarningText(k, watch_.Initial(), kinetic, m_, plan_.step.Fv) + "\n");
    }
  }

  // Frames are whole files each: a resumed run writes again those after its
  // checkpoint, with the same pixels.
  void Frame(std::int64_t k) {
    if (plan_.frames) WriteFrameOnGrid(*plan_.frames, m_, k);
  }

  void Record(const std::optional<Stop>& stop) {
    outcome_.runawayStep = runawayStep_;
    outcome_.stepsDone = stop_;
    if (!stop) return;
    outcome_.stepsDone = stop->kind == Stop::Fault ? stop->step - 1 : stop->step;
    outcome_.end = stop->kind == Stop::Fault ? RunEnd::Faulted : RunEnd::Interrupted;
    if (stop->kind == Stop::Fault) {
      outcome_.faultStep = stop->step;
      outcome_.faultText = stop->text;
    }
  }

  bool CheckpointDue(std::int64_t k) const {
    if (!plan_.checkpoint) return false;
    if (plan_.checkpointEvery > 0 && k % plan_.checkpointEvery == 0) return true;
    return Clock::now() - lastCheckpoint_ >= CheckpointAtLeastEvery;
  }

  // The outputs are synced first, so the lengths the checkpoint records are
  // on the disk before it is.
  void Checkpoint(std::int64_t k) {
    if (!plan_.checkpoint) return;
    ForEachOutput([](RunOutput& o) { o.Sync(); });
    kelvora::Checkpoint c;
    c.State = m_;
    c.Step = k;
    c.TargetStep = plan_.targetStep;
    c.StopStep = stop_;
    c.Cool = plan_.step.Cool;
    c.Fv = plan_.step.Fv;
    c.CheckpointEvery = plan_.checkpointEvery;
    c.Out = outRecorded_;
    c.InitialKinetic = watch_.Initial();
    c.RunawayStep = runawayStep_;
    for (const RunOutput& o : outputs_) c.Outputs.push_back(o.Record());
    if (plan_.frames) {
      c.Outputs.push_back({"frames", framesRecorded_, 0, std::nullopt, false, plan_.frames->every});
      c.FramesView = plan_.frames->view;
    }
    WriteCheckpointFile(*plan_.checkpoint, c, plan_.links);
    lastCheckpoint_ = Clock::now();
  }

  void SaveOut() {
    if (!plan_.out.empty()) SaveConfiguration(m_, plan_.out, plan_.links);
  }

  void CloseOutputs() {
    ForEachOutput([](RunOutput& o) { o.Close(); });
  }

  void Finished() {
    const std::int64_t k = stop_;
    Checkpoint(k);
    ForEachOutput([&](RunOutput& o) { o.OffGridEnd(m_, k); });
    CloseOutputs();
    SaveOut();
  }

  // Everything up to the last whole step is saved: OUT, the outputs and a
  // checkpoint to go on from.
  void Interrupted(const Stop& stop) {
    Checkpoint(stop.step);
    CloseOutputs();
    SaveOut();
  }

  // OUT gets the state the fault left; the last checkpoint stays the one
  // from before the faulting step, and the outputs hold every step before it.
  void Faulted(const Stop& stop) {
    CloseOutputs();
    if (hooks_.faulted) hooks_.faulted("step " + std::to_string(stop.step) + ": " + stop.text + ".\n");
    SaveOut();
  }

  Model& m_;
  const RunPlan& plan_;
  const RunHooks& hooks_;
  RunOutcome outcome_;
  const std::int64_t stop_;
  RunawayWatch watch_;
  std::optional<std::int64_t> runawayStep_;
  std::optional<CheckpointPlace> place_;
  std::vector<RunOutput> outputs_;
  std::string outRecorded_, framesRecorded_;
  Clock::time_point started_, lastCheckpoint_;
};

}  // namespace

RunOutcome RunSession(Model& m, const RunPlan& plan, const RunHooks& hooks) {
  return Session(m, plan, hooks).Run();
}

}  // namespace kelvora
