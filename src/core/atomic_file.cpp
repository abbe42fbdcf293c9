#include "kelvora/atomic_file.h"

#include <unistd.h>

#include <cerrno>

#include "core/temporary_file.h"
#include "core/write_target.h"
#include "kelvora/file_path.h"

namespace kelvora {

AtomicFile::AtomicFile(const std::string& path) {
  const WriteTarget target = CheckWriteTarget(path);
  target_ = target.path;
  TemporaryFile temp = CreateTemporaryBeside(target_, target.mode);
  fd_ = temp.fd;
  tempPath_ = std::move(temp.path);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(tempPath_.c_str());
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

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file(path);
  file.Append(bytes);
  file.Commit();
}

}  // namespace kelvora
