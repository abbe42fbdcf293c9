#pragma once
// Ctrl+C or a termination request during a long run: noted by a signal
// handler and acted on between two steps, so that the run can clean up its
// temporary files instead of dying with them half-written.

namespace kelvora::cli {

class InterruptGuard {
 public:
  // Catches SIGINT and SIGTERM until destroyed; the previous handlers are
  // put back then.
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // Whether a signal has arrived since construction, and which.
  bool Interrupted() const;
  int Signal() const;
};

}  // namespace kelvora::cli
