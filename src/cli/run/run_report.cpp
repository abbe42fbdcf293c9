/*
 * Formats a run's plain-text reports: PlainProgress prints a step line at most once per interval,
 * and RunSummary builds the closing line with steps, speed and kinetic energy.
 */
#include "cli/run/run_report.h"

#include "cli/run/progress_line.h"
#include "cli/standard_error.h"

namespace kelvora::cli {

PlainProgress::PlainProgress(bool enabled, long long firstStep, long long targetStep,
                             Clock::duration interval, std::FILE* out)
    : enabled_(enabled), first_(firstStep), target_(targetStep), interval_(interval), out_(out),
      start_(Clock::now()), next_(start_ + interval) {}

void PlainProgress::Update(long long step) {
  if (!enabled_ || (out_ == stderr && StandardErrorLost())) return;
  const Clock::time_point now = Clock::now();
  if (now < next_) return;
  // The next deadline counts from this line, not the old deadline, so a slow step delays later
  // lines instead of bunching them.
  next_ = now + interval_;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  // Only the steps after first_ count: resumed at 500 and at step 1700 after 10 s, this gives 120
  // steps/s.
  const double rate = elapsed > 0 ? static_cast<double>(step - first_) / elapsed : 0;
  char line[96];
  std::snprintf(line, sizeof line, "step %lld/%lld  %.0f steps/s\n", step, target_, rate);
  // Nobody reads a log that has gone away; the run goes on without it.
  if (!WriteMessage(out_, line)) enabled_ = false;
}

std::string RunSummary(long long steps, double seconds, Extended kineticEnergy) {
  const double rate = seconds > 0 ? static_cast<double>(steps) / seconds : 0;
  char tail[96];
  std::snprintf(tail, sizeof tail, ", %.1f steps/s, kinetic energy %.3Lg", rate, kineticEnergy);
  return std::to_string(steps) + (steps == 1 ? " step in " : " steps in ") +
         DurationText(seconds) + tail;
}

}  // namespace kelvora::cli
