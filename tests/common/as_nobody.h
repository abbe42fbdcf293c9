#pragma once
// Runs a piece of a test as the unprivileged user "nobody", so that the
// permission checks root is exempt from can be seen from a root test run.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace kelvora::testing {

constexpr uid_t NobodyId = 65534;

// Whether this process may become another user.
inline bool CanActAsNobody() { return ::geteuid() == 0; }

// Runs `body` in a child process whose user and group are nobody and
// returns the child's exit status: what `body` returned (0..250), 251 when
// the privileges could not be dropped, 252 when the child did not exit.
inline int ExitStatusAsNobody(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(NobodyId, NobodyId, NobodyId) != 0 ||
        ::setresuid(NobodyId, NobodyId, NobodyId) != 0) {
      std::_Exit(251);
    }
    std::_Exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 252;
  return WEXITSTATUS(status);
}

}  // namespace kelvora::testing
