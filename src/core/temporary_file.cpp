#include "core/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  for (std::size_t k = prefix.size(); k < name.size(); ++k) {
    if (std::isalnum(static_cast<unsigned char>(name[k])) == 0) return false;
  }
  return true;
}

// Removes `path` if it is a regular file no writer holds locked. The lock
// test needs the file open; a file we may not read is tried for writing.
void RemoveIfUnheld(const std::string& path) {
  constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), O_RDONLY | Flags);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | Flags);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    ::unlink(path.c_str());
  }
  ::close(fd);
}

}  // namespace

std::string TemporaryNamePrefix(const std::string& target) {
  return "." + FileNameOf(target).substr(0, MaxKeptNameLength) + ".kelvora-";
}

TemporaryFile CreateTemporaryBeside(const std::string& target, std::optional<mode_t> mode) {
  TemporaryFile temp;
  temp.path = JoinPath(FolderOf(target), TemporaryNamePrefix(target) + RandomPart);
  if (FaultInjected(WriteStage::CreateTemp)) ThrowIoErrorFromErrno(errno);
  temp.fd = ::mkostemp(temp.path.data(), O_CLOEXEC);
  if (temp.fd < 0) ThrowIoErrorFromErrno(errno);
  // A fresh file cannot be locked by anyone else; the lock only marks it.
  ::flock(temp.fd, LOCK_EX | LOCK_NB);
  if (::fchmod(temp.fd, mode ? *mode : 0666 & ~CurrentUmask()) != 0) {
    const int err = errno;
    ::close(temp.fd);
    ::unlink(temp.path.c_str());
    ThrowIoErrorFromErrno(err);
  }
  return temp;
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
