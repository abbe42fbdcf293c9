/*
 * Writes files that grow by appends, and on resume checks that an existing file still matches what
 * a checkpoint recorded. GrowingFile keeps a descriptor, the byte count written and a running
 * CRC-32 continued with each append, the same CRC-32 CheckCommittedPart computes over a file's
 * prefix. CutBack reopens a file, truncates it to a recorded length and resumes from the recorded
 * CRC. Opening goes through CheckWriteTarget and the link policy, and failures become IoError,
 * with code 100 for a file that differs from the record.
 */
#include "kelvora/growing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <vector>

#include "core/write_target.h"
#include "kelvora/errors.h"
#include "kelvora/file_path.h"
#include "kelvora/io_code.h"

namespace kelvora {

namespace {

// The run-time error code of a file that is not what a checkpoint says.
constexpr int ChangedFileCode = 100;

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

bool IsLink(const std::string& path) {
  struct stat st {};
  // lstat, not stat, so the link itself is looked at; a missing path counts as no link.
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::uint32_t CrcOn(std::uint32_t crc, std::string_view bytes) {
  // crc32_z continues from crc; starting from 0 gives the CRC of the bytes alone, so appends and
  // the check chain the same way.
  return static_cast<std::uint32_t>(
      crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// A descriptor closed on every way out.
class ReadOnly {
 public:
  explicit ReadOnly(const std::string& path)
      // Non-blocking: a pipe put in place of the file must not hang the check.
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (fd_ < 0) ThrowIoErrorFromErrno(errno);
  }
  ~ReadOnly() { ::close(fd_); }
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;

  // Up to `n` bytes; fewer only at the end of the file.
  std::string_view Read(std::size_t n) {
    buffer_.resize(n);
    std::size_t got = 0;
    while (got < n) {
      const ssize_t r = ::read(fd_, buffer_.data() + got, n - got);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) ThrowIoErrorFromErrno(errno);
      if (r == 0) break;
      got += static_cast<std::size_t>(r);
    }
    return {buffer_.data(), got};
  }
  // The first `n` bytes or fewer, without moving on.
  std::string Start(std::size_t n) const {
    std::string bytes(n, '\0');
    ssize_t r;
    // pread at offset 0 leaves the read position alone, so later Read calls still start at the
    // beginning.
    do r = ::pread(fd_, bytes.data(), n, 0);
    while (r < 0 && errno == EINTR);
    if (r < 0) ThrowIoErrorFromErrno(errno);
    bytes.resize(static_cast<std::size_t>(r));
    return bytes;
  }
  std::uint64_t Size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) ThrowIoErrorFromErrno(errno);
    if (!S_ISREG(st.st_mode)) ThrowIoErrorFromErrno(EISDIR);
    return static_cast<std::uint64_t>(st.st_size);
  }

 private:
  int fd_;
  std::vector<char> buffer_;
};

[[noreturn]] void Changed(const std::string& reason) { throw IoError(ChangedFileCode, reason); }

// `start`: the first two bytes of a file whose committed part has two or more.
void CheckCompression(std::string_view start, Compression compression) {
  if (start.size() < 2) return;  // shorter than recorded, which is said next
  const bool gzip = start[0] == '\x1f' && start[1] == '\x8b';
  if (compression == Compression::Gzip && !gzip) {
    Changed("it is no longer gzip-compressed as the run wrote it");
  }
  if (compression == Compression::Plain && gzip) {
    Changed("it is gzip-compressed now; the run wrote it uncompressed");
  }
}

std::string ShorterText(std::uint64_t size, std::uint64_t length) {
  return "it is shorter than the checkpoint records (" + std::to_string(size) + " of " +
         std::to_string(length) + " bytes)";
}

}  // namespace

std::uint32_t CheckCommittedPart(const std::string& path, const CommittedPart& part,
                                 Compression compression) {
  // A file that was a link when recorded may still be one; otherwise a link now in its place is a
  // change.
  if (!part.link && IsLink(path)) {
    Changed("it is a symbolic link to another file, not the file the run wrote");
  }
  ReadOnly file(path);
  const std::uint64_t size = file.Size();
  // Compression is judged before length, so a recompressed file gets the more telling message.
  if (part.length >= 2) CheckCompression(file.Start(2), compression);
  if (size < part.length) Changed(ShorterText(size, part.length));
  constexpr std::size_t Chunk = std::size_t{1} << 16;
  std::uint32_t crc = 0;
  for (std::uint64_t left = part.length; left > 0;) {
    const std::string_view bytes = file.Read(left < Chunk ? left : Chunk);
    // The file shrank while being read; the message gives the bytes actually seen.
    if (bytes.empty()) Changed(ShorterText(part.length - left, part.length));
    crc = CrcOn(crc, bytes);
    left -= bytes.size();
  }
  // With no recorded crc only length and compression are checked; the computed crc is returned
  // either way.
  if (part.crc && *part.crc != crc) {
    Changed("its first " + std::to_string(part.length) +
            " bytes differ from what the run wrote; it was " +
            (compression == Compression::Gzip ? "changed or compressed again" : "changed") +
            " since");
  }
  return crc;
}

GrowingFile GrowingFile::Fresh(const std::string& path, LinkPolicy links) {
  const bool link = IsLink(path);
  // Taken as the path stands before opening, so a later check knows whether a link was expected.
  return GrowingFile(OpenForWriting(path, O_CREAT | O_TRUNC, links), 0, 0, link);
}

GrowingFile GrowingFile::CutBack(const std::string& path, std::uint64_t length,
                                 std::uint32_t crc, LinkPolicy links) {
  const bool link = IsLink(path);
  GrowingFile file(OpenForWriting(path, 0, links), 0, 0, link);
  struct stat st {};
  if (::fstat(file.fd_, &st) != 0) ThrowIoErrorFromErrno(errno);
  // A file shorter than the checkpoint cannot be cut back; ftruncate would grow it with zeros
  // instead.
  if (static_cast<std::uint64_t>(st.st_size) < length) {
    Changed(ShorterText(static_cast<std::uint64_t>(st.st_size), length));
  }
  // Without the seek to the end, appends would write from offset 0, where the open left the
  // position.
  if (::ftruncate(file.fd_, static_cast<off_t>(length)) != 0 ||
      ::lseek(file.fd_, 0, SEEK_END) < 0) {
    ThrowIoErrorFromErrno(errno);
  }
  file.length_ = length;
  file.crc_ = crc;
  return file;
}

GrowingFile::GrowingFile(GrowingFile&& other) noexcept
    : fd_(other.fd_), length_(other.length_), crc_(other.crc_), link_(other.link_) {
  other.fd_ = -1;
}

GrowingFile::~GrowingFile() {
  if (fd_ >= 0) ::close(fd_);
}

void GrowingFile::Append(std::string_view bytes) {
  if (fd_ < 0) ThrowIoErrorFromErrno(EBADF);
  if (FaultInjected(WriteStage::Write)) ThrowIoErrorFromErrno(errno);
  WriteAllBytes(fd_, bytes);
  // Length and CRC advance only after every byte is written; a throwing write leaves both at their
  // previous values.
  length_ += bytes.size();
  crc_ = CrcOn(crc_, bytes);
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
  // Creating a file in the folder needs write and search permission there, checked for the
  // effective user.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    ThrowIoErrorFromErrno(errno);
  }
}

}  // namespace kelvora
