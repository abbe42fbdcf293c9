#pragma once
// Checkpoint files: read whole and checked, written atomically.

#include <string>

#include "kelvora/atomic_file.h"
#include "kelvora/checkpoint.h"

namespace kelvora::cli {

// Throws FileError naming the path: when it cannot be read, or when it is
// not a usable checkpoint (with the reason).
Checkpoint ReadCheckpointFile(const std::string& path);

// Replaces `path` with the checkpoint, atomically. Throws FileError.
void WriteCheckpointFile(const std::string& path, const Checkpoint& c,
                         LinkPolicy links = LinkPolicy::Follow);

// `path` made absolute against the current folder, so that a run resumed
// from another folder still finds the files a checkpoint names.
std::string AbsolutePath(const std::string& path);

}  // namespace kelvora::cli
