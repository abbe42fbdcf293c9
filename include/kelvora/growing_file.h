#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// A file a long run appends to as it goes (a trajectory, a run log): written
// in place so it can be read while the run goes on, each piece written whole
// before the next. Its length at a checkpoint is recorded, with a CRC-32 of
// every byte written so far (kept up as the bytes are appended, never by
// reading the file again), so that a resumed run can tell the file is still
// the one it wrote, cut it back to exactly that point and go on as if never
// stopped.
//
// Links, permissions and refusals are those of the whole-file writer: a
// symbolic link is followed (or, with LinkPolicy::Refuse, refused), a
// directory is refused with "Is a directory", and a device, a pipe or a
// write-protected file with "File access denied".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kelvora/atomic_file.h"

namespace kelvora {

// What a checkpoint recorded of a growing file.
struct CommittedPart {
  std::uint64_t length = 0;          // bytes written when it was taken
  std::optional<std::uint32_t> crc;  // their CRC-32; none: not recorded
  bool link = false;                 // the path was a symbolic link then
};

// How the committed bytes of the file must begin.
enum class Compression { Unknown, Plain, Gzip };

// Reads the first `part.length` bytes of the file at `path`, changing
// nothing, and answers their CRC-32. Throws IoError with the reason when the
// file is not the one the run wrote: the path is a symbolic link now but was
// not (a link planted in place of the file), its compression is not
// `compression`, it is shorter than recorded, or those bytes differ from the
// recorded CRC. Checking every file before any is cut leaves them all
// untouched when one is refused.
std::uint32_t CheckCommittedPart(const std::string& path, const CommittedPart& part,
                                 Compression compression);

class GrowingFile {
 public:
  // Creates the file at `path`, or empties the one there.
  static GrowingFile Fresh(const std::string& path, LinkPolicy links = LinkPolicy::Follow);
  // Opens the file at `path` and cuts it back to its first `length` bytes,
  // whose CRC-32 is `crc` (see CheckCommittedPart). A file shorter than
  // that was changed since: IoError "... is shorter than the checkpoint
  // records".
  static GrowingFile CutBack(const std::string& path, std::uint64_t length, std::uint32_t crc,
                             LinkPolicy links = LinkPolicy::Follow);

  GrowingFile(GrowingFile&& other) noexcept;
  GrowingFile& operator=(GrowingFile&&) = delete;
  GrowingFile(const GrowingFile&) = delete;
  ~GrowingFile();

  // Writes all of `bytes` at the end. Throws IoError.
  void Append(std::string_view bytes);
  // Bytes written so far: the length a checkpoint records.
  std::uint64_t Length() const { return length_; }
  // CRC-32 of those bytes.
  std::uint32_t Crc() const { return crc_; }
  // Whether the path was a symbolic link when the file was opened.
  bool ThroughLink() const { return link_; }
  // Makes what was written durable, before a checkpoint records its length.
  void Sync();
  // Closes the file, reporting a failed close. Throws IoError.
  void Close();

 private:
  GrowingFile(int fd, std::uint64_t length, std::uint32_t crc, bool link)
      : fd_(fd), length_(length), crc_(crc), link_(link) {}
  int fd_ = -1;
  std::uint64_t length_ = 0;
  std::uint32_t crc_ = 0;
  bool link_ = false;
};

// Throws IoError unless a file could be written at `path` now: its folder
// exists and may be written to, and what is there is nothing or a regular
// file this process may replace. For checking every output before a long
// computation starts, rather than failing at its end.
void CheckCanWrite(const std::string& path, LinkPolicy links = LinkPolicy::Follow);

}  // namespace kelvora
