#pragma once
// Ctrl+C, a closed terminal or a termination request during a long run:
// noted by a signal handler and acted on between two steps, so that the run
// can clean up its temporary files instead of dying with them half-written.

#include <csignal>

namespace kelvora::cli {

class InterruptGuard {
 public:
  // Catches SIGTERM, SIGQUIT, SIGUSR1 and SIGUSR2, and SIGINT and SIGHUP
  // unless they were ignored at start (as nohup and background jobs of some
  // shells set them), until destroyed; the previous handlers are put back
  // then. A guard made inside another keeps what the outer one has noted.
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // Whether a signal has arrived since the outermost guard's construction,
  // and which.
  bool Interrupted() const;
  int Signal() const;

  // The signals a guard may catch, in the order above.
  static constexpr int Caught[] = {SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGINT, SIGHUP};

 private:
  static constexpr int CaughtCount = sizeof Caught / sizeof Caught[0];
  struct sigaction previous_[CaughtCount];
};

}  // namespace kelvora::cli
