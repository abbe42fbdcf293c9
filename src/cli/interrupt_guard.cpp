/*
 * While an InterruptGuard lives, NoteSignal handles SIGINT, SIGTERM and SIGHUP, and the previous
 * actions are kept in file-scope variables that the destructor puts back. The handler only stores
 * the signal number, which Interrupted and Signal read, so the run checks for it when it chooses.
 */
#include "cli/interrupt_guard.h"

#include <csignal>

namespace kelvora::cli {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;
struct sigaction previousInt, previousTerm, previousHup;

extern "C" void NoteSignal(int signal) { caughtSignal = signal; }

}  // namespace

InterruptGuard::InterruptGuard() {
  // A signal noted before this guard began is forgotten.
  caughtSignal = 0;
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
  // A hang-up ignored at the start (nohup) stays ignored.
  sigaction(SIGHUP, nullptr, &previousHup);
  if (previousHup.sa_handler != SIG_IGN) sigaction(SIGHUP, &action, nullptr);
}

InterruptGuard::~InterruptGuard() {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
  sigaction(SIGHUP, &previousHup, nullptr);
}

bool InterruptGuard::Interrupted() const { return caughtSignal != 0; }

int InterruptGuard::Signal() const { return caughtSignal; }

}  // namespace kelvora::cli
