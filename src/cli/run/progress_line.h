#pragma once
// The one-line progress report of a long run on a terminal: step, steps per
// second and the time left, rewritten in place a few times a second.

#include <chrono>
#include <cstdio>
#include <string>

namespace kelvora::cli {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;
  // Where the line reads the time; a test passes a clock it sets itself.
  using Now = Clock::time_point (*)();

  // Shows nothing unless `enabled`. Steps count from the run's original
  // start; `firstStep` were done before (a resumed run), and the speed is
  // that of the steps after it.
  ProgressLine(bool enabled, long long totalSteps, std::FILE* out = stderr,
               long long firstStep = 0, Now now = &Clock::now);
  // After step `done` of the run.
  void Update(long long done);
  // Clears the line so that later messages start on a clean one.
  void Finish();

 private:
  bool enabled_;
  long long total_;
  long long first_;
  std::FILE* out_;
  Now now_;
  Clock::time_point start_;
  Clock::time_point lastShown_;
  bool shown_ = false;
};

// "2 h 05 min", "3 min 07 s", "12 s".
std::string DurationText(double seconds);

// Whether standard error is a terminal, where a progress line belongs.
bool StandardErrorIsTerminal();

}  // namespace kelvora::cli
