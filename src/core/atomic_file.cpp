#include "kelvora/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/temporary_file.h"
#include "core/write_target.h"
#include "kelvora/file_path.h"

namespace kelvora {

AtomicFile::AtomicFile(const std::string& path, LinkPolicy links) {
  const WriteTarget target = CheckWriteTarget(path, links);
  target_ = target.path;
  TemporaryFile temp = CreateTemporaryBeside(target_, target.mode);
  fd_ = temp.fd;
  tempPath_ = std::move(temp.path);
  // A second descriptor of the same open file holds its lock on after the
  // checked close of fd_, until the temporary has its final name.
  lockFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (lockFd_ < 0) {
    const int err = errno;
    ::unlink(tempPath_.c_str());
    ::close(fd_);
    fd_ = -1;
    ThrowIoErrorFromErrno(err);
  }
}

AtomicFile::~AtomicFile() {
  // Removed while still locked, so that no clean-up races for it.
  if (!committed_) ::unlink(tempPath_.c_str());
  if (fd_ >= 0) ::close(fd_);
  if (lockFd_ >= 0) ::close(lockFd_);
}

void AtomicFile::Append(std::string_view bytes) {
  if (fd_ < 0) ThrowIoErrorFromErrno(EBADF);
  if (FaultInjected(WriteStage::Write)) ThrowIoErrorFromErrno(errno);
  WriteAllBytes(fd_, bytes);
}

void AtomicFile::Commit() {
  if (fd_ < 0) ThrowIoErrorFromErrno(EBADF);
  SyncAndClose();
  RenameOntoTarget();
  ::close(lockFd_);
  lockFd_ = -1;
  RemoveStaleTemporaries(target_);
  SyncFolder(FolderOf(target_));
}

void AtomicFile::SyncAndClose() {
  if (FaultInjected(WriteStage::Sync) || ::fsync(fd_) != 0) ThrowIoErrorFromErrno(errno);
  CloseChecked(fd_);
}

void AtomicFile::RenameOntoTarget() {
  if (FaultInjected(WriteStage::Rename) || ::rename(tempPath_.c_str(), target_.c_str()) != 0) {
    ThrowIoErrorFromErrno(errno);
  }
  committed_ = true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, LinkPolicy links) {
  AtomicFile file(path, links);
  file.Append(bytes);
  file.Commit();
}

}  // namespace kelvora
