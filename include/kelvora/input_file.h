#pragma once
// A file opened for reading, closed on destruction. Opening never throws so
// that callers can take their fallback; reading and an explicit Close report
// failures as IoError.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvora {

class InputFile {
 public:
  // ReadWrite is the access configuration files are opened with: a file
  // that may not be written cannot be opened for reading either.
  enum class Access { ReadOnly, ReadWrite };

  // A directory counts as a file that cannot be opened (EISDIR).
  InputFile(const std::string& path, Access access);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // errno of the failed open; 0 when open.
  int OpenErrno() const { return openErrno_; }

  // Reads until `size` bytes or the end of the file; returns how many.
  std::size_t Read(std::uint8_t* buffer, std::size_t size);
  // Reads chunks until `stop` says the text so far is enough or the file
  // ends; returns all that was read.
  template <class Stop>
  std::string ReadUntil(Stop stop);
  std::string ReadAll() {
    return ReadUntil([](const std::string&) { return false; });
  }
  void Close();

 private:
  static constexpr std::size_t ChunkSize = 65536;
  int fd_ = -1;
  int openErrno_ = 0;
};

template <class Stop>
std::string InputFile::ReadUntil(Stop stop) {
  std::string text;
  std::uint8_t chunk[ChunkSize];
  for (;;) {
    const std::size_t n = Read(chunk, sizeof chunk);
    text.append(reinterpret_cast<const char*>(chunk), n);
    if (n < sizeof chunk || stop(text)) return text;
  }
}

}  // namespace kelvora
