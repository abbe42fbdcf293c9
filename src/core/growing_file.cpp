#include "kelvora/growing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/write_target.h"
#include "kelvora/errors.h"
#include "kelvora/file_path.h"
#include "kelvora/io_code.h"

namespace kelvora {

namespace {

int OpenForWriting(const std::string& path, int flags, LinkPolicy links) {
  const WriteTarget target = CheckWriteTarget(path, links);
  if (FaultInjected(WriteStage::CreateTemp)) ThrowIoErrorFromErrno(errno);
  // Refusing links, a link made since the check fails the open itself.
  const int fd =
      ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | NoFollowFlags(links) | flags, 0666);
  if (fd < 0) {
    const int err = errno;
    ThrowIfRefusedLink(target.path, links, err);
    ThrowIoErrorFromErrno(err);
  }
  return fd;
}

}  // namespace

GrowingFile GrowingFile::Fresh(const std::string& path, LinkPolicy links) {
  return GrowingFile(OpenForWriting(path, O_CREAT | O_TRUNC, links), 0);
}

GrowingFile GrowingFile::CutBack(const std::string& path, std::uint64_t length,
                                 LinkPolicy links) {
  GrowingFile file(OpenForWriting(path, 0, links), 0);
  struct stat st {};
  if (::fstat(file.fd_, &st) != 0) ThrowIoErrorFromErrno(errno);
  if (static_cast<std::uint64_t>(st.st_size) < length) {
    throw IoError(100, "it is shorter than the checkpoint records (" +
                           std::to_string(st.st_size) + " of " + std::to_string(length) +
                           " bytes)");
  }
  if (::ftruncate(file.fd_, static_cast<off_t>(length)) != 0 ||
      ::lseek(file.fd_, 0, SEEK_END) < 0) {
    ThrowIoErrorFromErrno(errno);
  }
  file.length_ = length;
  return file;
}

GrowingFile::GrowingFile(GrowingFile&& other) noexcept : fd_(other.fd_), length_(other.length_) {
  other.fd_ = -1;
}

GrowingFile::~GrowingFile() {
  if (fd_ >= 0) ::close(fd_);
}

void GrowingFile::Append(std::string_view bytes) {
  if (fd_ < 0) ThrowIoErrorFromErrno(EBADF);
  if (FaultInjected(WriteStage::Write)) ThrowIoErrorFromErrno(errno);
  WriteAllBytes(fd_, bytes);
  length_ += bytes.size();
}

void GrowingFile::Sync() {
  if (fd_ < 0) ThrowIoErrorFromErrno(EBADF);
  if (FaultInjected(WriteStage::Sync) || ::fdatasync(fd_) != 0) ThrowIoErrorFromErrno(errno);
}

void GrowingFile::Close() {
  if (fd_ < 0) return;
  CloseChecked(fd_);
}

void CheckCanWrite(const std::string& path, LinkPolicy links) {
  const WriteTarget target = CheckWriteTarget(path, links);
  const std::string folder = FolderOf(target.path);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) ThrowIoErrorFromErrno(errno);
  if (!S_ISDIR(st.st_mode)) ThrowIoErrorFromErrno(ENOTDIR);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    ThrowIoErrorFromErrno(errno);
  }
}

}  // namespace kelvora
