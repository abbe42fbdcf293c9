#pragma once
// The checks every writer makes before it touches a target, and the steps
// they share, so that a whole-file writer and a file appended in place
// behave alike towards links, permissions, faults and the file size limit.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "kelvora/atomic_file.h"
#include "kelvora/io_code.h"
#include "kelvora/testing/write_faults.h"

namespace kelvora {

struct WriteTarget {
  std::string path;            // with its symbolic links followed
  std::optional<mode_t> mode;  // permission bits of the file there, if any
};

// Follows the links of `path` and checks what is there: nothing, or a
// regular file this process may write (for root: one with a write bit).
// Throws IoError: "Is a directory" for a directory, code 5 for a device, a
// pipe or a write-protected file. With LinkPolicy::Refuse the path itself
// is checked, and a link there is a SymbolicLinkError.
WriteTarget CheckWriteTarget(const std::string& path, LinkPolicy links);

// The flags that make an open refuse a link at the path's end under
// `links` (ELOOP, which RefusedLinkError turns into the error).
int NoFollowFlags(LinkPolicy links);

// Throws the SymbolicLinkError of `path` when an open of it under `links`
// failed with `err` because of a link; returns otherwise.
void ThrowIfRefusedLink(const std::string& path, LinkPolicy links, int err);

// Sets errno and answers true when a test asked `stage` to fail.
bool FaultInjected(WriteStage stage);

// Writes all of `bytes` to `fd`, retrying after interruptions. Throws
// IoError; a write that takes nothing counts as a full disk.
void WriteAllBytes(int fd, std::string_view bytes);

// Closes `fd` and sets it to -1, reporting a failed close (or one a test
// asked to fail) as IoError. Linux releases the descriptor even then.
void CloseChecked(int& fd);

// Best effort: a rename or a new name is durable only once its folder is
// synced.
void SyncFolder(const std::string& folder);

}  // namespace kelvora
