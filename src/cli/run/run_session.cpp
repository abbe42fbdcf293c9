#include "cli/run/run_session.h"

#include <cstdio>

#include "cli/cli_errors.h"
#include "cli/run/interrupt_guard.h"
#include "cli/run/progress_line.h"
#include "cli/run/resume_hint.h"
#include "cli/run/run_report.h"
#include "cli/standard_error.h"
#include "kelvora/run_stats.h"

namespace kelvora::cli {

namespace {

// A run or resume with a checkpoint names the command that goes on with
// it; a sweep task goes on when its sweep is started again.
std::string HowToGoOn(const RunPlan& plan) {
  if (!plan.checkpoint || plan.command == "sweep") return "";
  return "; go on with `" + ResumeCommandLine(*plan.checkpoint, plan.out) + "`";
}

int Reported(const Model& m, const RunPlan& plan, const RunOutcome& outcome) {
  switch (outcome.end) {
    case RunEnd::Faulted:
      return ExitArithmeticFault;
    case RunEnd::Interrupted:
      WriteStandardError("interrupted: " + plan.out + " holds step " +
                         std::to_string(outcome.stepsDone) + HowToGoOn(plan) + "\n");
      return ExitInterrupted;
    case RunEnd::Finished:
      break;
  }
  if (!plan.quiet) {
    const std::int64_t k = outcome.stepsDone;
    const std::string summary = RunSummary(k - plan.firstStep, outcome.seconds,
                                           ComputeRunStats(m, k).KineticEnergy);
    WriteStandardError(summary + "\n");
  }
  return ExitDone;
}

}  // namespace

int RunSession(Model& m, const RunPlan& plan, RunOutcome* outcome) {
  // Caught from before the first step until every file is saved: a second
  // Ctrl+C while saving only notes itself again.
  const InterruptGuard interrupt;
  const std::int64_t stop = plan.stopStep.value_or(plan.targetStep);
  const bool terminal = !plan.quiet && StandardErrorIsTerminal();
  ProgressLine progress(terminal, stop, stderr, plan.firstStep);
  PlainProgress plain(!plan.quiet && !terminal, plan.firstStep, stop);
  RunHooks hooks;
  hooks.stopRequested = [&] { return interrupt.Interrupted(); };
  hooks.stepped = [&](std::int64_t k) {
    progress.Update(k);
    plain.Update(k);
  };
  hooks.pause = [&] { progress.Finish(); };
  hooks.runaway = [](const std::string& line) { WriteStandardError(line); };
  hooks.faulted = [](const std::string& line) { WriteStandardError(line); };
  const RunOutcome done = kelvora::RunSession(m, plan, hooks);
  if (outcome != nullptr) *outcome = done;
  return Reported(m, plan, done);
}

}  // namespace kelvora::cli
