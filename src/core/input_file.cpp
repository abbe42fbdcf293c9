#include "kelvora/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kelvora/io_code.h"

namespace kelvora {

InputFile::InputFile(const std::string& path, Access access) {
  // Non-blocking only for the open itself, so that a FIFO without a writer
  // does not hang the program.
  const int mode = access == Access::ReadWrite ? O_RDWR : O_RDONLY;
  fd_ = ::open(path.c_str(), mode | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    openErrno_ = errno;
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    openErrno_ = EISDIR;
    return;
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::Read(std::uint8_t* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd_, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowIoErrorFromErrno(errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void InputFile::Close() {
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) ThrowIoErrorFromErrno(errno);
}

}  // namespace kelvora
