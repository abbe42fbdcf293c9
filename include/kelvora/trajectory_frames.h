#pragma once
// Stable API: kept source-compatible within a major version.
// What a run appends to its trajectory for each frame.

#include <cstdint>
#include <functional>
#include <string>

#include "kelvora/model.h"
#include "kelvora/model_step.h"

namespace kelvora {

using FrameWriter = std::function<std::string(const Model&, std::int64_t step)>;

// Whether `path` names a compressed trajectory: it ends in ".gz" (any case).
bool IsGzipPath(const std::string& path);

// The bytes a trajectory at `path` gets for the frame of one step: the
// frame's text (XyzFrame), or for a compressed trajectory that text as a
// gzip member of its own. A member per frame keeps every frame boundary a
// member boundary, so a resumed run can cut the file back to the length its
// checkpoint recorded, and the bytes do not depend on when checkpoints
// happened to be taken.
FrameWriter TrajectoryFrames(const std::string& path, const StepOptions& options);

}  // namespace kelvora
