/*
 * Reads, writes and places checkpoint files. Reading decodes the file's text and reports decode
 * errors under the file's path. UnfinishedCheckpointAt treats a missing or unreadable file as "no
 * run to resume". CheckpointPlace keeps the checkpoint path and the folder it resolves into after
 * links. It turns output paths into paths relative to that folder for recording, and back into
 * paths callers can open. Version-1 checkpoints must be resumed from the folder they were written
 * in.
 */
#include "kelvora/checkpoint_io.h"

#include <filesystem>
#include <system_error>

#include "kelvora/atomic_file.h"
#include "kelvora/config_io.h"
#include "kelvora/file_error.h"
#include "kelvora/file_path.h"

namespace kelvora {

namespace {

namespace fs = std::filesystem;

// Needs every part of the path to exist and resolves every link in it; any failure becomes a
// FileError naming the path.
fs::path Canonical(const std::string& path) {
  std::error_code error;
  fs::path real = fs::canonical(path, error);
  if (error) throw FileError(path, error.message());
  return real;
}

// "frames/" names the folder "frames": a trailing slash is not a file name.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The folder a version-1 checkpoint's absolute path was written in.
std::string FolderOfRecorded(const GrowingOutput& o) {
  // Trailing slashes go first, so a recorded "frames/" is taken as the name "frames", and its
  // folder is the one holding it.
  return FolderOf(WithoutTrailingSlash(o.Path));
}

}  // namespace

Checkpoint ReadCheckpointFile(const std::string& path) {
  const std::string bytes = ReadTextFile(path);
  try {
    return DecodeCheckpoint(bytes);
  } catch (const CheckpointError& e) {
    // Decode errors are rethrown as FileError carrying the path, so callers handle one error type
    // for both reading and decoding.
    throw FileError(path, e.what());
  }
}

std::optional<Checkpoint> UnfinishedCheckpointAt(const std::string& path) {
  if (!std::filesystem::exists(path)) return std::nullopt;
  Checkpoint c;
  try {
    c = ReadCheckpointFile(path);
  } catch (const FileError&) {
    // An unreadable or undecodable file is treated like a missing one: nothing to resume, not an
    // error.
    return std::nullopt;
  }
  // A checkpoint at or past its target step is finished, not resumable.
  if (c.Step >= c.TargetStep) return std::nullopt;
  return c;
}

void WriteCheckpointFile(const std::string& path, const Checkpoint& c, LinkPolicy links) {
  // Encoding happens before the write, so an encode that throws leaves any existing file
  // untouched.
  const std::string bytes = EncodeCheckpoint(c);
  NamingPath(path, [&] { WriteFileAtomically(path, bytes, links); });
}

// folder_ is taken after links are resolved, so a link to a checkpoint places its outputs beside
// the real file.
CheckpointPlace::CheckpointPlace(const std::string& checkpoint)
    : checkpoint_(checkpoint),
      folder_(FolderOf(NamingPath(checkpoint, [&] { return ResolveLinks(checkpoint); }))) {}

std::string CheckpointPlace::Recorded(const std::string& path) const {
  const std::string p = WithoutTrailingSlash(path);
  const std::string name = FileNameOf(p);
  // The last part stays as given: a link there is the user's own output.
  const fs::path full = name == "." || name == ".." || name == "/"
                            ? Canonical(p)
                            : Canonical(FolderOf(p)) / name;
  // For example, with the folder at /runs/a, /runs/a/out/x.dat is recorded as "out/x.dat". When no
  // relative form exists, the absolute path is recorded.
  const fs::path relative = full.lexically_relative(Canonical(folder_));
  return relative.empty() ? full.string() : relative.string();
}

std::string CheckpointPlace::Usable(const std::string& recorded) const {
  // Absolute paths, and any path when the checkpoint sits in ".", are used as recorded. Otherwise
  // they are joined to the checkpoint's folder, so "out/x.dat" under "runs" becomes
  // "runs/out/x.dat".
  if (recorded.front() == '/' || folder_ == ".") return recorded;
  return JoinPath(folder_, recorded);
}

void CheckpointPlace::CheckWrittenHere(const Checkpoint& c) const {
  // Later versions need no check. A version-1 checkpoint stored absolute output paths, so each
  // output's folder must be the checkpoint's own folder.
  if (c.Version >= 2) return;
  for (const GrowingOutput& o : c.Outputs) {
    const std::string folder = FolderOfRecorded(o);
    if (!SameFile(folder, folder_)) {
      throw KelvoraError(checkpoint_ + " was written in " + folder + "; resume it there");
    }
  }
}

}  // namespace kelvora
