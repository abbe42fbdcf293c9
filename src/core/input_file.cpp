#include "kelvora/input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "kelvora/errors.h"
#include "kelvora/io_code.h"

namespace kelvora {

namespace {

constexpr std::size_t ChunkSize = 65536;
constexpr std::size_t MiB = std::size_t{1} << 20;

// The code for a path that is there but is no regular file; 0 for a
// regular file.
int KindRefusal(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  if (S_ISDIR(mode)) return IoCodeIsDirectory;
  return IoCodeNotRegularFile;
}

}  // namespace

std::string ByteCountText(std::size_t bytes) {
  if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

InputFile::InputFile(const std::string& path, Access access) {
  // A path with a NUL in it would open a shorter name than the one asked for.
  if (path.find('\0') != std::string::npos) {
    openErrorCode_ = IoCodeFromErrno(EINVAL);
    return;
  }
  // Looked at before opening: opening some devices already does something.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    openErrorCode_ = IoCodeFromErrno(errno);
    return;
  }
  if ((openErrorCode_ = KindRefusal(st.st_mode)) != 0) return;
  // Non-blocking, so that a pipe put in its place since the look does not
  // hang the open; the look is repeated on what was opened.
  const int mode = access == Access::ReadWrite ? O_RDWR : O_RDONLY;
  fd_ = ::open(path.c_str(), mode | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) {
    openErrorCode_ = IoCodeFromErrno(errno);
    return;
  }
  const int refusal = ::fstat(fd_, &st) != 0 ? IoCodeFromErrno(errno) : KindRefusal(st.st_mode);
  if (refusal != 0) {
    openErrorCode_ = refusal;
    ::close(fd_);
    fd_ = -1;
  }
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_), owned_(other.owned_), openErrorCode_(other.openErrorCode_) {
  other.fd_ = -1;
}

InputFile::~InputFile() {
  if (fd_ >= 0 && owned_) ::close(fd_);
}

void InputFile::WaitUntilReadable() const {
  pollfd p{fd_, POLLIN, 0};
  while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

std::size_t InputFile::Read(std::uint8_t* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd_, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A borrowed descriptor may be non-blocking; a regular file never says so.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitUntilReadable();
      continue;
    }
    if (n < 0) ThrowIoErrorFromErrno(errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::string InputFile::ReadPrefix(std::size_t size) {
  std::string text;
  while (text.size() < size) {
    const std::size_t want = std::min(ChunkSize, size - text.size());
    const std::size_t had = text.size();
    text.resize(had + want);
    const std::size_t n = Read(reinterpret_cast<std::uint8_t*>(text.data() + had), want);
    text.resize(had + n);
    if (n < want) break;
  }
  return text;
}

std::string InputFile::ReadAtMost(std::size_t limit) {
  const std::string tooLarge = "File too large (more than " + ByteCountText(limit) + ")";
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<unsigned long long>(st.st_size) > limit) {
    throw IoError(IoCodeTooLarge, tooLarge);
  }
  // One byte more than allowed tells a file of exactly `limit` bytes from a
  // longer one (or one that grew since the look).
  std::string text = ReadPrefix(limit + 1);
  if (text.size() > limit) throw IoError(IoCodeTooLarge, tooLarge);
  return text;
}

void InputFile::Close() {
  const int fd = fd_;
  fd_ = -1;
  if (!owned_ || fd < 0) return;
  if (::close(fd) != 0 && errno != EINTR) ThrowIoErrorFromErrno(errno);
}

}  // namespace kelvora
