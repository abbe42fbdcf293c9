#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// A file opened for reading, closed on destruction. Only regular files are
// opened: a named pipe, a device or a socket would make a read wait for a
// writer or never end, so it is refused before it is opened. Opening never
// throws so that callers can take their fallback; reading and an explicit
// Close report failures as IoError. Every read is bounded by the caller.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvora {

class InputFile {
 public:
  // ReadWrite is the access configuration files are opened with: a file
  // that may not be written cannot be opened for reading either.
  enum class Access { ReadOnly, ReadWrite };

  // Opens `path` without ever waiting. A directory, a named pipe, a device
  // or a socket counts as a file that cannot be opened, with its own code.
  InputFile(const std::string& path, Access access);
  // Reads from `fd`, already open and owned by the caller (standard input):
  // any kind of file is read, and neither Close nor the destructor closes it.
  static InputFile Borrowing(int fd) { return InputFile(fd); }
  ~InputFile();
  InputFile(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  InputFile& operator=(InputFile&&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // The run-time error code of the failed open (see io_code.h); 0 when open.
  int OpenErrorCode() const { return openErrorCode_; }

  // Reads until `size` bytes or the end of the file; returns how many.
  std::size_t Read(std::uint8_t* buffer, std::size_t size);
  // At most the first `size` bytes of the file.
  std::string ReadPrefix(std::size_t size);
  // The whole file, which may hold at most `limit` bytes: a longer one
  // throws IoError(IoCodeTooLarge) after reading no more than limit + 1
  // bytes, and a regular file known to be longer is refused unread.
  std::string ReadAtMost(std::size_t limit);
  void Close();

 private:
  explicit InputFile(int borrowedFd) : fd_(borrowedFd), owned_(false) {}
  void WaitUntilReadable() const;

  int fd_ = -1;
  bool owned_ = true;
  int openErrorCode_ = 0;
};

// "4 MiB", "4096 bytes": a limit as error texts state it.
std::string ByteCountText(std::size_t bytes);

}  // namespace kelvora
