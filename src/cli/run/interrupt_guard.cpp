#include "cli/run/interrupt_guard.h"

namespace kelvora::cli {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;
// Guards in force: one inside another (a sweep task around its run) must
// not forget a signal the outer one noted just before it began.
int guardDepth = 0;

extern "C" void NoteSignal(int signal) { caughtSignal = signal; }

// A user who ignored these before starting the tool wants it to outlive the
// terminal or Ctrl+C; the others are requests to stop whoever sends them.
bool KeepsIgnoredDisposition(int signal) { return signal == SIGINT || signal == SIGHUP; }

}  // namespace

InterruptGuard::InterruptGuard() {
  if (guardDepth++ == 0) caughtSignal = 0;
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  // Restarted calls: a write interrupted by the signal completes instead of
  // failing, and the run stops at the next step boundary.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int k = 0; k < CaughtCount; ++k) {
    sigaction(Caught[k], nullptr, &previous_[k]);
    if (KeepsIgnoredDisposition(Caught[k]) && previous_[k].sa_handler == SIG_IGN) continue;
    sigaction(Caught[k], &action, nullptr);
  }
}

InterruptGuard::~InterruptGuard() {
  --guardDepth;
  for (int k = 0; k < CaughtCount; ++k) sigaction(Caught[k], &previous_[k], nullptr);
}

bool InterruptGuard::Interrupted() const { return caughtSignal != 0; }

int InterruptGuard::Signal() const { return caughtSignal; }

}  // namespace kelvora::cli
