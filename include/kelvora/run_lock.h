#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// The lock a process holds on a run it is carrying on (a checkpoint, a
// sweep task folder), so that two processes never run it at once. It is a
// lock file beside what it locks, "<path>.lock", that records the process
// and host holding it, since a file lock cannot tell who holds it. The file
// is removed when the lock is let go; one left by a killed process holds no
// lock any more and is simply taken over.

#include <optional>
#include <string>
#include <utility>

#include "kelvora/errors.h"

namespace kelvora {

// Who holds a run lock.
struct LockHolder {
  long long pid = 0;
  std::string host;
};

// A run lock that another process holds: "<path> is in use by process
// <pid> on <host>".
class RunLockInUse : public KelvoraError {
 public:
  RunLockInUse(const std::string& path, LockHolder holder);
  const LockHolder& holder() const { return holder_; }

 private:
  LockHolder holder_;
};

class RunLock {
 public:
  // Takes the lock of `path`. Throws RunLockInUse when another process
  // holds it. Where the file system refuses locks, or the lock file cannot
  // be made, the run goes on unlocked: Held() is false and Problem() says
  // why.
  static RunLock Take(const std::string& path);

  RunLock(RunLock&& other) noexcept;
  RunLock& operator=(RunLock&&) = delete;
  RunLock(const RunLock&) = delete;
  // Lets go of the lock and removes its file.
  ~RunLock();

  bool Held() const { return fd_ >= 0; }
  // Unlocked: the errno of the failure; NoLocks() tells whether it was the
  // file system refusing locks.
  int Problem() const { return problem_; }
  bool NoLocks() const;

 private:
  RunLock(std::string lockPath, int fd, int problem)
      : lockPath_(std::move(lockPath)), fd_(fd), problem_(problem) {}
  std::string lockPath_;
  int fd_ = -1;
  int problem_ = 0;
};

// "<path>.lock".
std::string RunLockPath(const std::string& path);

// Who the lock file of `path` says holds it, whether or not the holder
// still runs; nothing when there is no readable lock file.
std::optional<LockHolder> RecordedLockHolder(const std::string& path);

// This machine's name, as the lock records it.
std::string HostName();

}  // namespace kelvora
