#include "cli/standard_error.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

namespace kelvora::cli {

namespace {

bool lost = false;

// SIGPIPE blocked in this thread for the lifetime of the object; one that
// our own write raised is taken away before the mask is put back, while one
// that was pending before is left for its default action.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    wasPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~PipeSignalHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

  // After a write failed with EPIPE: the signal it raised is ours.
  void TakeOurs() {
    if (wasPending_) return;
    const timespec now{0, 0};
    while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
    }
  }

 private:
  sigset_t pipe_;
  sigset_t previous_;
  bool wasPending_ = false;
};

}  // namespace

bool WriteStandardError(std::string_view text) {
  const int saved = errno;
  PipeSignalHeld held;
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0 && errno == EPIPE) held.TakeOurs();
      lost = true;
      errno = saved;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  errno = saved;
  return true;
}

bool StandardErrorLost() { return lost; }

bool WriteMessage(std::FILE* out, std::string_view text) {
  if (out == stderr) return WriteStandardError(text);
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

void WarnOnce(bool& warned, std::string_view text) {
  if (warned) return;
  warned = true;
  WriteStandardError("kelvora-cli: warning: " + std::string(text) + "\n");
}

}  // namespace kelvora::cli
