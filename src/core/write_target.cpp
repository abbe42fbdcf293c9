#include "core/write_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "kelvora/errors.h"
#include "kelvora/file_path.h"

namespace kelvora {

namespace {

WriteFaultHook faultHook = nullptr;

// Root may write any file, so for root a file without a single write bit is
// what marks it as not to be changed.
bool WriteProtected(const std::string& path, mode_t mode) {
  if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

}  // namespace

WriteTarget CheckWriteTarget(const std::string& path, LinkPolicy links) {
  const bool follow = links == LinkPolicy::Follow;
  WriteTarget target{follow ? ResolveLinks(path) : path, std::nullopt};
  struct stat st {};
  if ((follow ? ::stat(target.path.c_str(), &st) : ::lstat(target.path.c_str(), &st)) != 0) {
    if (errno == ENOENT) return target;
    ThrowIoErrorFromErrno(errno);
  }
  if (S_ISLNK(st.st_mode)) throw SymbolicLinkError(path);
  if (S_ISDIR(st.st_mode)) ThrowIoErrorFromErrno(EISDIR);
  // Renaming over a device or a pipe would replace the node, not write to it.
  if (!S_ISREG(st.st_mode)) ThrowIoErrorFromErrno(EACCES);
  if (WriteProtected(target.path, st.st_mode)) ThrowIoErrorFromErrno(EACCES);
  target.mode = st.st_mode & 07777;
  return target;
}

int NoFollowFlags(LinkPolicy links) { return links == LinkPolicy::Refuse ? O_NOFOLLOW : 0; }

void ThrowIfRefusedLink(const std::string& path, LinkPolicy links, int err) {
  if (links != LinkPolicy::Refuse || err != ELOOP) return;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) throw SymbolicLinkError(path);
}

bool FaultInjected(WriteStage stage) {
  if (faultHook == nullptr) return false;
  const int err = faultHook(stage);
  if (err == 0) return false;
  errno = err;
  return true;
}

void SetWriteFaultHook(WriteFaultHook hook) { faultHook = hook; }

void WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowIoErrorFromErrno(errno);
    // A write that takes nothing will never finish the file.
    if (n == 0) ThrowIoErrorFromErrno(ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void CloseChecked(int& fd) {
  const int closing = fd;
  fd = -1;
  const bool injected = FaultInjected(WriteStage::Close);
  const int err = errno;
  if (::close(closing) != 0 && errno != EINTR) ThrowIoErrorFromErrno(errno);
  if (injected) ThrowIoErrorFromErrno(err);
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kelvora
