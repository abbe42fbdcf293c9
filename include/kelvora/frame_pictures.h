#pragma once
// Stable API: kept source-compatible within a major version.
// The pictures `run --frames DIR` writes: the taon image of every K-th step
// in one view (by default the window's first), as DIR/frame_000000.png,
// frame_000001.png, ... (frame n shows step n x K), for turning into a video.

#include <cstdint>
#include <string>

#include "kelvora/model.h"
#include "kelvora/scene_picture.h"

namespace kelvora {

struct FramesPlan {
  std::string dir;
  std::int64_t every = 1;
  PictureView view;  // the same for every frame of a run, resumed or not
};

// DIR/frame_NNNNNN.png, six digits or more.
std::string FramePath(const std::string& dir, std::int64_t number);

// Throws FileError unless the frame of `step` (the first one the run writes)
// could be written now: DIR is a folder that may be written to and the frame
// is absent or may be replaced.
void CheckFramesFolder(const FramesPlan& plan, std::int64_t step);

// Writes the frame of `step` when the step is on the grid of `plan`; each
// frame is written whole or not at all.
void WriteFrameOnGrid(const FramesPlan& plan, const Model& m, std::int64_t step);

}  // namespace kelvora
