#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// Writing a whole file so that it is either replaced completely or left as
// it was: the bytes go to a temporary file beside it, which is renamed over
// the target only after it has been written and synced.
//
// Every writer of the program and the tool goes through here, so that all
// of them treat links, permissions and failures alike:
// - a symbolic link is followed and the file it points to is replaced (the
//   link stays); a dangling link creates the file it names. Files inside a
//   folder the program owns (a run's frames, a sweep's task folders) are
//   written with LinkPolicy::Refuse instead: a link there was planted, and
//   writing through it could replace any file of the user's;
// - an existing file keeps its permission bits; a new one gets the usual
//   creation mode (0666 less the umask);
// - a target that is a directory is refused with "Is a directory", any
//   other non-regular file or a write-protected one with code 5 ("File
//   access denied"), and left untouched. Write-protected means: not writable for this process, and for
//   root (whom permissions do not stop) a file with no write bit at all;
// - on any failure the earlier file stays as it was and the temporary file is
//   removed; a temporary file that an earlier, killed writer left beside the
//   target is removed by the next successful save of that target;
// - writers of one target in several processes at once do not disturb each
//   other: each temporary stays locked until it has been renamed, and the
//   clean-up removes only temporaries whose lock it can take. The target is
//   always one whole version, the last one renamed.

#include <string>
#include <string_view>

#include "kelvora/io_code.h"

namespace kelvora {

// What a writer does with a symbolic link at the path it is given.
enum class LinkPolicy {
  Follow,  // writes the file the link points to; the link stays
  Refuse,  // throws SymbolicLinkError and never writes through the link
};

// A file being written: bytes are appended to a temporary file beside the
// target, and Commit puts it in place. Errors throw IoError with the code of
// IoCodeFromErrno.
class AtomicFile {
 public:
  // Checks the target and creates the temporary file.
  explicit AtomicFile(const std::string& path, LinkPolicy links = LinkPolicy::Follow);
  // Removes the temporary file unless Commit has put it in place.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Writes `bytes` at the end of the temporary file, all of them or an
  // error.
  void Append(std::string_view bytes);

  // Syncs and closes the temporary file, renames it over the target and
  // removes stale temporaries of the same target. The temporary's lock is
  // held until the rename is done. After a failed Commit the
  // object only cleans up.
  void Commit();

  // The file that Commit replaces: the path with its links followed.
  const std::string& Target() const { return target_; }

 private:
  void SyncAndClose();
  void RenameOntoTarget();

  std::string target_;
  std::string tempPath_;
  int fd_ = -1;
  int lockFd_ = -1;  // keeps the temporary locked after fd_ is closed
  bool committed_ = false;
};

// Replaces the file at `path` with `bytes` through an AtomicFile.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         LinkPolicy links = LinkPolicy::Follow);

// Makes a write beyond the file size limit (RLIMIT_FSIZE) fail with EFBIG,
// which the writer reports as "Disk full" and cleans up after, instead of
// the process being killed by SIGXFSZ with its temporary files left behind.
// Each program's main calls it once.
void IgnoreFileSizeSignal();

}  // namespace kelvora
