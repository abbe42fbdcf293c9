#include "kelvora/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "core/write_target.h"
#include "kelvora/file_path.h"

namespace kelvora {

namespace {

// How often a lock may change hands under us before we give up: each time
// needs another process to take or let go of it in the same instant.
constexpr int MaxAttempts = 64;

bool SameInode(int fd, const std::string& path) {
  struct stat held {}, named{};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Errors with which a file system says it has no locks for us.
bool RefusesLocks(int err) {
  return err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL;
}

std::string HolderText() {
  return std::to_string(static_cast<long long>(::getpid())) + " " + HostName() + "\n";
}

std::optional<LockHolder> ParseHolder(const std::string& text) {
  std::istringstream in(text);
  LockHolder h;
  if (!(in >> h.pid >> h.host) || h.pid <= 0) return std::nullopt;
  return h;
}

std::string ReadAll(int fd) {
  std::string text;
  char buf[512];
  ssize_t n = 0;
  while ((n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(text.size()))) > 0) {
    text.append(buf, static_cast<std::size_t>(n));
    if (text.size() > 4096) break;
  }
  return text;
}

// The outcome of one try.
struct Try {
  enum Kind { Taken, Busy, Again, Unlocked } kind;
  int fd = -1;
  int err = 0;
  LockHolder holder;
};

// Makes a new lock file with our record in it, locked before it gets its
// name, so that nobody can read it half-written or take it from us.
Try Create(const std::string& lockPath) {
  std::string temp = JoinPath(FolderOf(lockPath), "." + FileNameOf(lockPath) + ".XXXXXX");
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return {Try::Unlocked, -1, errno, {}};
  const auto give_up = [&](Try::Kind kind, int err) {
    ::unlink(temp.c_str());
    ::close(fd);
    return Try{kind, -1, err, {}};
  };
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return give_up(Try::Unlocked, errno);
  // Readable by all, so that anyone whose run it stops can see who holds it.
  ::fchmod(fd, 0644);
  try {
    WriteAllBytes(fd, HolderText());
  } catch (const IoError&) {
    return give_up(Try::Unlocked, EIO);
  }
  if (::link(temp.c_str(), lockPath.c_str()) != 0) {
    const int err = errno;
    return give_up(err == EEXIST ? Try::Again : Try::Unlocked, err);
  }
  ::unlink(temp.c_str());
  return {Try::Taken, fd, 0, {}};
}

// An existing lock file: held by its process, or left by a killed one and
// removed (under its lock, so that no one else takes it meanwhile).
Try Existing(const std::string& lockPath) {
  const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {errno == ENOENT ? Try::Again : Try::Unlocked, -1, errno, {}};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    Try t{err == EWOULDBLOCK ? Try::Busy : Try::Unlocked, -1, err, {}};
    if (t.kind == Try::Busy) t.holder = ParseHolder(ReadAll(fd)).value_or(LockHolder{0, "?"});
    ::close(fd);
    return t;
  }
  if (SameInode(fd, lockPath)) ::unlink(lockPath.c_str());
  ::close(fd);
  return {Try::Again, -1, 0, {}};
}

}  // namespace

RunLockInUse::RunLockInUse(const std::string& path, LockHolder holder)
    : KelvoraError(path + " is in use by process " + std::to_string(holder.pid) + " on " +
                   holder.host),
      holder_(std::move(holder)) {}

std::string RunLockPath(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p + ".lock";
}

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "?";
  return name;
}

RunLock RunLock::Take(const std::string& path) {
  const std::string lockPath = RunLockPath(path);
  for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
    Try t = Create(lockPath);
    if (t.kind == Try::Again) t = Existing(lockPath);
    switch (t.kind) {
      case Try::Taken: return RunLock(lockPath, t.fd, 0);
      case Try::Busy: throw RunLockInUse(path, t.holder);
      case Try::Unlocked: return RunLock(lockPath, -1, t.err);
      case Try::Again: break;
    }
  }
  return RunLock(lockPath, -1, EBUSY);
}

RunLock::RunLock(RunLock&& other) noexcept
    : lockPath_(std::move(other.lockPath_)), fd_(other.fd_), problem_(other.problem_) {
  other.fd_ = -1;
}

RunLock::~RunLock() {
  if (fd_ < 0) return;
  // Removed while still held: whoever opened it meanwhile finds, once it
  // has the lock, that it no longer has this name.
  if (SameInode(fd_, lockPath_)) ::unlink(lockPath_.c_str());
  ::close(fd_);
}

bool RunLock::NoLocks() const { return !Held() && RefusesLocks(problem_); }

std::optional<LockHolder> RecordedLockHolder(const std::string& path) {
  const int fd = ::open(RunLockPath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  const std::optional<LockHolder> h = ParseHolder(ReadAll(fd));
  ::close(fd);
  return h;
}

}  // namespace kelvora
