#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// A run's checkpoint: everything a continuation needs to go on exactly as
// one unbroken run would, bit for bit. That is more than a configuration
// file holds: the next-step arrays after the velocity rules, the step count
// from the original start, the run's choices, and how far each growing
// output file (trajectory, log) had been written when the checkpoint was
// taken, so a resumed run can cut them back to that point.
//
// The bytes begin with a fixed signature and a format version and end with a
// CRC-32 of everything before it, so a damaged or foreign file is refused
// with a clear reason instead of starting a wrong run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kelvora/errors.h"
#include "kelvora/model.h"

namespace kelvora {

// A file a run appends to as it goes.
struct GrowingOutput {
  std::string Kind;          // "trajectory", "log", ...
  std::string Path;          // absolute, so a resume from elsewhere finds it
  std::uint64_t Length = 0;  // bytes committed when the checkpoint was taken
  std::int64_t Every = 1;    // written every this many steps
};

struct Checkpoint {
  Model State;                    // the whole model after `Step` steps
  std::int64_t Step = 0;          // steps done, counted from the original start
  std::int64_t TargetStep = 0;    // the step the run was asked to reach
  bool Cool = false;
  bool Fv = true;
  std::int64_t CheckpointEvery = 0;  // steps between checkpoints; 0: time-based only
  std::vector<GrowingOutput> Outputs;
};

// A checkpoint that cannot be used, with the reason.
class CheckpointError : public KelvoraError {
 public:
  using KelvoraError::KelvoraError;
};

// The largest checkpoint file a reader accepts.
constexpr std::size_t MaxCheckpointBytes = 1 << 20;

std::string EncodeCheckpoint(const Checkpoint& c);

// Throws CheckpointError: not a checkpoint, an unknown version, a checksum
// that does not match, a file that ends early or values no run could have.
Checkpoint DecodeCheckpoint(std::string_view bytes);

}  // namespace kelvora
