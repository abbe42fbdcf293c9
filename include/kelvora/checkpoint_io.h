#pragma once
// Stable API: kept source-compatible within a major version.
// Checkpoint files: read whole and checked, written atomically, and the
// paths inside them, which are relative to the checkpoint's own folder so
// that a run folder copied or moved elsewhere goes on in its new place.

#include <optional>
#include <string>

#include "kelvora/atomic_file.h"
#include "kelvora/checkpoint.h"

namespace kelvora {

// Throws FileError naming the path: when it cannot be read, or when it is
// not a usable checkpoint (with the reason). Paths are as recorded.
Checkpoint ReadCheckpointFile(const std::string& path);

// The checkpoint at `path` when it holds an unfinished run (a step before
// its target): somebody's work in progress, which a new run must not
// overwrite unasked. Nothing when there is no file, it is finished, or it
// is no readable checkpoint (the output checks say what is wrong then).
std::optional<Checkpoint> UnfinishedCheckpointAt(const std::string& path);

// Replaces `path` with the checkpoint, atomically. Throws FileError.
void WriteCheckpointFile(const std::string& path, const Checkpoint& c,
                         LinkPolicy links = LinkPolicy::Follow);

// The folder the paths of the checkpoint at `checkpoint` are relative to:
// the folder of the checkpoint file itself, after its symbolic links.
class CheckpointPlace {
 public:
  explicit CheckpointPlace(const std::string& checkpoint);

  // `path` (as given from the current folder; its folder must exist) as a
  // checkpoint here records it. The existing folders on the way are
  // resolved first, so that ".." in the result leads where it led when the
  // run wrote the file. Throws FileError.
  std::string Recorded(const std::string& path) const;
  // A recorded path as a path from the current folder.
  std::string Usable(const std::string& recorded) const;
  // Throws KelvoraError "<checkpoint> was written in <folder>; resume it
  // there" unless every absolute path of a version-1 checkpoint lies in
  // this folder: such a checkpoint would go on writing into the folder it
  // was copied from.
  void CheckWrittenHere(const Checkpoint& c) const;

 private:
  std::string checkpoint_;  // as given
  std::string folder_;      // from the current folder
};

}  // namespace kelvora
