/*
 * Reads and writes checkpoint files for the tool and turns core failures into a FileError that
 * names the path. Reading loads the whole text with ReadTextFile and then decodes it; writing
 * encodes first and then replaces the file atomically. AbsolutePath resolves a relative path
 * against the working folder.
 */
#include "cli/checkpoint_io.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include "cli/cli_errors.h"
#include "cli/config_io.h"
#include "kelvora/atomic_file.h"
#include "kelvora/file_path.h"
#include "kelvora/io_code.h"

namespace kelvora::cli {

Checkpoint ReadCheckpointFile(const std::string& path) {
  const std::string bytes = ReadTextFile(path);
  try {
    return DecodeCheckpoint(bytes);
  } catch (const CheckpointError& e) {
    // A decode failure keeps its reason and gains the path.
    throw FileError(path, e.what());
  }
}

void WriteCheckpointFile(const std::string& path, const Checkpoint& c, LinkPolicy links) {
  // The checkpoint is encoded before any write begins, so the file is touched only once the bytes
  // exist.
  const std::string bytes = EncodeCheckpoint(c);
  NamingPath(path, [&] { WriteFileAtomically(path, bytes, links); });
}

std::string AbsolutePath(const std::string& path) {
  // A path starting with '/' is returned unchanged; any other path, the empty one included, is
  // joined to the working folder.
  if (!path.empty() && path.front() == '/') return path;
  char here[PATH_MAX];
  // A getcwd failure is raised from errno, and NamingPath attaches the path to it.
  if (::getcwd(here, sizeof here) == nullptr) NamingPath(path, [] { ThrowIoErrorFromErrno(errno); });
  return JoinPath(here, path);
}

}  // namespace kelvora::cli
