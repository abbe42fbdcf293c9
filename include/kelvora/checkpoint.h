#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// A run's checkpoint: everything a continuation needs to go on exactly as
// one unbroken run would, bit for bit. That is more than a configuration
// file holds: the next-step arrays after the velocity rules, the step count
// from the original start, the run's choices, and how far each growing
// output file (trajectory, log) had been written when the checkpoint was
// taken, with a CRC-32 of those bytes, so a resumed run can tell that the
// file is still the one it wrote before cutting it back to that point.
//
// The bytes begin with a fixed signature and a format version and end with a
// CRC-32 of everything before it, so a damaged or foreign file is refused
// with a clear reason instead of starting a wrong run.
//
// Version 2 records every path relative to the checkpoint's own folder, so a
// run folder copied or moved elsewhere goes on in its new place. Version 1
// recorded absolute paths and no CRC of the outputs; it is still read.
// Version 3 adds what the runaway warning needs to warn as the unbroken run
// would: the kinetic energy at step 0 and the step it warned at, if it did.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelvora/errors.h"
#include "kelvora/model.h"
#include "kelvora/scene_picture.h"

namespace kelvora {

// The format version EncodeCheckpoint writes.
constexpr std::uint32_t CheckpointVersion = 3;

// The largest step, target or interval a checkpoint may hold: far beyond any
// run, and low enough that a step plus an interval never overflows.
constexpr std::int64_t MaxCheckpointStep = std::int64_t{1} << 62;

// A file a run writes as it goes.
struct GrowingOutput {
  std::string Kind;  // "trajectory", "log" or "frames" (a folder of pictures)
  // Relative to the checkpoint's folder; absolute in a version-1 checkpoint.
  std::string Path;
  std::uint64_t Length = 0;  // bytes committed when the checkpoint was taken
  // CRC-32 of those bytes; none in a version-1 checkpoint.
  std::optional<std::uint32_t> Crc;
  // The run was given a symbolic link as the path and wrote through it. A
  // version-1 checkpoint did not record it and reads as true, so that a link
  // there is taken as the run's own, as it was then.
  bool Link = false;
  std::int64_t Every = 1;  // written every this many steps
};

struct Checkpoint {
  std::uint32_t Version = CheckpointVersion;  // of the bytes it was read from
  Model State;                    // the whole model after `Step` steps
  std::int64_t Step = 0;          // steps done, counted from the original start
  std::int64_t TargetStep = 0;    // the step the run was started for
  // Where the session that wrote it was asked to stop (`resume --steps M`);
  // the target otherwise. A later plain resume goes on to the target.
  std::int64_t StopStep = 0;
  bool Cool = false;
  bool Fv = true;
  std::int64_t CheckpointEvery = 0;  // steps between checkpoints; 0: time-based only
  // The run's OUT, relative to the checkpoint's folder; empty in version 1.
  std::string Out;
  std::vector<GrowingOutput> Outputs;
  // The view the "frames" output draws in, fixed when the run started, so
  // that frames after a resume match those before it.
  PictureView FramesView;
  // The kinetic energy at step 0 of the whole run, which the runaway
  // warning measures growth from; none before version 3.
  std::optional<Extended> InitialKinetic;
  // The step the runaway warning was given at; none when it was not (and
  // always none before version 3, whose runs never warned).
  std::optional<std::int64_t> RunawayStep;
};

// A checkpoint that cannot be used, with the reason.
class CheckpointError : public KelvoraError {
 public:
  using KelvoraError::KelvoraError;
};

// The largest checkpoint file a reader accepts.
constexpr std::size_t MaxCheckpointBytes = 1 << 20;

// Writes the current version, whatever `c.Version` says.
std::string EncodeCheckpoint(const Checkpoint& c);

// Throws CheckpointError: not a checkpoint, an unknown version, a checksum
// that does not match, a file that ends early or values no run could have.
// A version-1 checkpoint, from before frames had a view of their own, gives
// the default view.
Checkpoint DecodeCheckpoint(std::string_view bytes);

}  // namespace kelvora
