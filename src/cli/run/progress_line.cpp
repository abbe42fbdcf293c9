#include "cli/run/progress_line.h"
#include "cli/standard_error.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kelvora::cli {

namespace {

constexpr auto ShowEvery = std::chrono::milliseconds(200);

std::string TwoDigits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string DurationText(double seconds) {
  const long long s = std::llround(std::max(0.0, seconds));
  if (s >= 3600) return std::to_string(s / 3600) + " h " + TwoDigits(s % 3600 / 60) + " min";
  if (s >= 60) return std::to_string(s / 60) + " min " + TwoDigits(s % 60) + " s";
  return std::to_string(s) + " s";
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

ProgressLine::ProgressLine(bool enabled, long long totalSteps, std::FILE* out, long long firstStep,
                           Now now)
    : enabled_(enabled), total_(totalSteps), first_(firstStep), out_(out), now_(now),
      start_(now_()),
      lastShown_(start_) {}

void ProgressLine::Update(long long done) {
  if (!enabled_ || (out_ == stderr && StandardErrorLost())) return;
  const Clock::time_point now = now_();
  // The first step shows the line at once; after that a few times a second.
  if (shown_ && now - lastShown_ < ShowEvery) return;
  lastShown_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const double rate = elapsed > 0 ? static_cast<double>(done - first_) / elapsed : 0;
  const std::string left =
      rate > 0 ? DurationText(static_cast<double>(total_ - done) / rate) : "?";
  // The escape clears what a longer previous line left to the right.
  char line[160];
  std::snprintf(line, sizeof line, "\rstep %lld/%lld  %.0f steps/s  %s left\033[K", done, total_,
                rate, left.c_str());
  // A terminal that went away (a closed window, a dead pipe reader) ends
  // the progress line, not the run.
  if (!WriteMessage(out_, line)) {
    enabled_ = false;
    return;
  }
  shown_ = true;
}

void ProgressLine::Finish() {
  if (!shown_) return;
  WriteMessage(out_, "\r\033[K");
  shown_ = false;
}

}  // namespace kelvora::cli
