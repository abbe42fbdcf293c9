#pragma once
// A trajectory written frame by frame into a temporary file beside its
// target and renamed onto the target only when complete, so that the target
// never holds half a trajectory and an earlier one survives a failure.

#include <cstdio>
#include <string>

namespace kelvora::cli {

class TrajectoryFile {
 public:
  // Creates the temporary file. Throws IoError.
  explicit TrajectoryFile(const std::string& target);
  // Removes the temporary file unless Commit has renamed it.
  ~TrajectoryFile();
  TrajectoryFile(const TrajectoryFile&) = delete;
  TrajectoryFile& operator=(const TrajectoryFile&) = delete;

  // Throws IoError.
  void Append(const std::string& text);
  // Flushes, syncs and renames the file onto the target. Throws IoError.
  void Commit();

 private:
  std::string target_;
  std::string tempPath_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

}  // namespace kelvora::cli
