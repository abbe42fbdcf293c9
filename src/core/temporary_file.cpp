#include "core/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "core/write_target.h"
#include "kelvora/file_path.h"

namespace kelvora {

namespace {

constexpr char RandomPart[] = "XXXXXX";
constexpr std::size_t RandomLength = sizeof RandomPart - 1;
// Leaves room for the dots, the marker and the random part within NAME_MAX.
constexpr std::size_t MaxKeptNameLength = 200;

// The process's umask, read without changing it (other threads may be
// creating files); the umask call pair is the fallback where /proc is
// missing.
mode_t CurrentUmask() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr) {
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    }
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Whether `name` is exactly `prefix` followed by a random part.
bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + RandomLength || name.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  // mkostemp's letters and digits, whatever the locale says is a letter.
  const auto isRandomCharacter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     isRandomCharacter);
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes `path` if it is a regular file no writer holds locked. The lock
// test needs the file open; a file we may not read is tried for writing.
// Holding the lock, the name is checked to still be that file: a writer
// renames its temporary away before it lets go of the lock.
void RemoveIfUnheld(const std::string& path) {
  constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), O_RDONLY | Flags);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | Flags);
  if (fd < 0) return;
  struct stat held {}, named{};
  if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(path.c_str(), &named) == 0 && SameInode(held, named)) {
    ::unlink(path.c_str());
  }
  ::close(fd);
}

// Locks a temporary just made. Until it is locked, another writer's
// clean-up may take it for a killed writer's and remove it; that clean-up
// holds the lock while it removes, so once we have the lock, a file that
// still has a name is ours to keep. False: removed, make another. A file
// system without locks has no clean-up that could remove it either.
bool LockFresh(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return true;
  }
  struct stat st {};
  return ::fstat(fd, &st) != 0 || st.st_nlink > 0;
}

// How many fresh temporaries a writer may lose to clean-ups in a row
// before it gives up: each loss needs another writer's save to finish in
// the instant between a creation and its lock.
constexpr int MaxCreateAttempts = 64;

}  // namespace

std::string TemporaryNamePrefix(const std::string& target) {
  return "." + FileNameOf(target).substr(0, MaxKeptNameLength) + ".kelvora-";
}

TemporaryFile CreateTemporaryBeside(const std::string& target, std::optional<mode_t> mode) {
  const std::string pattern = JoinPath(FolderOf(target), TemporaryNamePrefix(target) + RandomPart);
  for (int attempt = 0; attempt < MaxCreateAttempts; ++attempt) {
    TemporaryFile temp;
    temp.path = pattern;
    if (FaultInjected(WriteStage::CreateTemp)) ThrowIoErrorFromErrno(errno);
    temp.fd = ::mkostemp(temp.path.data(), O_CLOEXEC);
    if (temp.fd < 0) ThrowIoErrorFromErrno(errno);
    if (!LockFresh(temp.fd)) {
      ::close(temp.fd);
      continue;
    }
    if (::fchmod(temp.fd, mode ? *mode : 0666 & ~CurrentUmask()) != 0) {
      const int err = errno;
      ::unlink(temp.path.c_str());
      ::close(temp.fd);
      ThrowIoErrorFromErrno(err);
    }
    return temp;
  }
  ThrowIoErrorFromErrno(EBUSY);
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string prefix = TemporaryNamePrefix(target);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (IsTemporaryName(name, prefix)) RemoveIfUnheld(JoinPath(folder, name));
  }
  ::closedir(dir);
}

}  // namespace kelvora
