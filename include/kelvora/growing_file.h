#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// A file a long run appends to as it goes (a trajectory, a run log): written
// in place so it can be read while the run goes on, each piece written whole
// before the next. Its length at a checkpoint is recorded so that a resumed
// run can cut it back to exactly that point and go on as if never stopped.
//
// Links, permissions and refusals are those of the whole-file writer: a
// symbolic link is followed, and a directory, a device, a pipe or a
// write-protected file is refused with "File access denied".

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvora {

class GrowingFile {
 public:
  // Creates the file at `path`, or empties the one there.
  static GrowingFile Fresh(const std::string& path);
  // Opens the file at `path` and cuts it back to its first `length` bytes.
  // A file shorter than that was changed since: IoError "... is shorter
  // than the checkpoint records".
  static GrowingFile CutBack(const std::string& path, std::uint64_t length);

  GrowingFile(GrowingFile&& other) noexcept;
  GrowingFile& operator=(GrowingFile&&) = delete;
  GrowingFile(const GrowingFile&) = delete;
  ~GrowingFile();

  // Writes all of `bytes` at the end. Throws IoError.
  void Append(std::string_view bytes);
  // Bytes written so far: the length a checkpoint records.
  std::uint64_t Length() const { return length_; }
  // Makes what was written durable, before a checkpoint records its length.
  void Sync();
  // Closes the file, reporting a failed close. Throws IoError.
  void Close();

 private:
  GrowingFile(int fd, std::uint64_t length) : fd_(fd), length_(length) {}
  int fd_ = -1;
  std::uint64_t length_ = 0;
};

// Throws IoError unless a file could be written at `path` now: its folder
// exists and may be written to, and what is there is nothing or a regular
// file this process may replace. For checking every output before a long
// computation starts, rather than failing at its end.
void CheckCanWrite(const std::string& path);

}  // namespace kelvora
