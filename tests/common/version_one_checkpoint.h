#pragma once
// The bytes the first checkpoint format gave a checkpoint: no stop step, no
// OUT, no CRC or link mark per output, paths as they are (absolute then).
// Kept in the tests only, to show that such files are still read.

#include <zlib.h>

#include <cstdint>
#include <string>

#include "kelvora/checkpoint.h"

namespace kelvora::testing {

inline std::string LittleEndianBytes(std::uint64_t v, int n) {
  std::string bytes;
  for (int i = 0; i < n; ++i) bytes += static_cast<char>(v >> (8 * i));
  return bytes;
}

inline std::string VersionOneBytes(const Checkpoint& c) {
  const auto u64 = [](std::int64_t v) { return LittleEndianBytes(static_cast<std::uint64_t>(v), 8); };
  const auto text = [](const std::string& s) { return LittleEndianBytes(s.size(), 4) + s; };
  // Signature, version and model are laid out alike in both versions, and
  // the model is followed by the step and the target.
  const std::string current = EncodeCheckpoint(c);
  std::string b = current.substr(0, current.find(u64(c.Step) + u64(c.TargetStep)));
  b[8] = 1;
  b += u64(c.Step) + u64(c.TargetStep);
  b += static_cast<char>(c.Cool ? 1 : 0);
  b += static_cast<char>(c.Fv ? 1 : 0);
  b += u64(c.CheckpointEvery) + LittleEndianBytes(c.Outputs.size(), 4);
  for (const GrowingOutput& o : c.Outputs) {
    b += text(o.Kind) + text(o.Path) + LittleEndianBytes(o.Length, 8) + u64(o.Every);
  }
  const auto crc = static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size())));
  return b + LittleEndianBytes(crc, 4);
}

}  // namespace kelvora::testing
