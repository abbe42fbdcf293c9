#pragma once
// What a run says about itself besides the terminal's progress line: a
// plain line every so often when nobody watches a terminal (a nohup or batch
// log), and one closing line with the time taken and the speed.

#include <chrono>
#include <cstdio>
#include <string>

#include "kelvora/extended.h"

namespace kelvora::cli {

// "step 1200/100000  118 steps/s" on a line of its own every `interval`.
class PlainProgress {
 public:
  using Clock = std::chrono::steady_clock;
  PlainProgress(bool enabled, long long firstStep, long long targetStep,
                Clock::duration interval = std::chrono::seconds(10), std::FILE* out = stderr);
  // After step `step`, counted from the run's original start.
  void Update(long long step);

 private:
  bool enabled_;
  long long first_, target_;
  Clock::duration interval_;
  std::FILE* out_;
  Clock::time_point start_, next_;
};

// "100000 steps in 14 min 02 s, 118.7 steps/s, kinetic energy 0.0123".
std::string RunSummary(long long steps, double seconds, Extended kineticEnergy);

}  // namespace kelvora::cli
