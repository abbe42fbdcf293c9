/*
 * Chooses how trajectory frames are encoded from the output path: plain XYZ text, or each frame as
 * its own gzip member when the path ends in .gz.
 */
#include "kelvora/trajectory_frames.h"

#include <algorithm>
#include <cctype>

#include "kelvora/gzip_member.h"
#include "kelvora/xyz_frame.h"

namespace kelvora {

bool IsGzipPath(const std::string& path) {
  constexpr std::string_view Suffix = ".gz";
  if (path.size() < Suffix.size()) return false;
  // The suffix is compared case-insensitively, so "run.GZ" also counts; a path shorter than the
  // suffix never does.
  return std::equal(Suffix.begin(), Suffix.end(), path.end() - Suffix.size(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

FrameWriter TrajectoryFrames(const std::string& path, const StepOptions& options) {
  if (IsGzipPath(path)) {
    // The options are captured by copy, so the writer does not depend on the caller's object.
    return [options](const Model& m, std::int64_t step) {
      return GzipMember(XyzFrame(m, step, options));
    };
  }
  return [options](const Model& m, std::int64_t step) { return XyzFrame(m, step, options); };
}

}  // namespace kelvora
