#pragma once
// Stable API: kept source-compatible within a major version.
// The 6296-byte configuration record and its two copies between the model
// and Model::ConfigRecord. Reals are stored as 10-byte little-endian x87
// extended values and copied bit for bit, whatever they hold.

#include <cstddef>

#include "kelvora/model.h"

namespace kelvora {

namespace record_layout {

using kelvora::ExtendedBytes;

constexpr std::size_t DtOffset = 0;
// GroupParams A1 .. G3 follow Dt, 10 bytes each, in ParamIndex order.
constexpr std::size_t ParamsOffset = 10;
constexpr std::size_t UnusedAfterParamsOffset = 190;
constexpr std::size_t UnusedAfterParamsSize = 2;
// One block of MaxTaons values per array, taon i at offset + 10 * (i - 1).
constexpr std::size_t PosXOffset = 192;
constexpr std::size_t PosYOffset = 1192;
constexpr std::size_t PosZOffset = 2192;
constexpr std::size_t VelXOffset = 3192;
constexpr std::size_t VelYOffset = 4192;
constexpr std::size_t VelZOffset = 5192;
// One presence byte per taon, taon i at offset + (i - 1).
constexpr std::size_t PresentOffset = 6192;
constexpr std::size_t UnusedTailOffset = 6292;
constexpr std::size_t UnusedTailSize = 4;

constexpr std::size_t ParamOffset(int index) {
  return ParamsOffset + ExtendedBytes * static_cast<std::size_t>(index);
}
constexpr std::size_t TaonValueOffset(std::size_t blockOffset, int taon) {
  return blockOffset + ExtendedBytes * static_cast<std::size_t>(taon - 1);
}
constexpr std::size_t PresentByteOffset(int taon) {
  return PresentOffset + static_cast<std::size_t>(taon - 1);
}

static_assert(ParamOffset(ParamCount) == UnusedAfterParamsOffset);
static_assert(UnusedAfterParamsOffset + UnusedAfterParamsSize == PosXOffset);
static_assert(TaonValueOffset(VelZOffset, MaxTaons + 1) == PresentOffset);
static_assert(PresentByteOffset(MaxTaons + 1) == UnusedTailOffset);
static_assert(UnusedTailOffset + UnusedTailSize == ConfigRecordSize);

}  // namespace record_layout

// Copies Dt, the group parameters, the presence bytes and the positions and
// velocities of taons 1..TaonCount into m.ConfigRecord. The two unused
// stretches keep what the buffer held.
void PackConfigRecord(Model& m);

// Copies m.ConfigRecord into the model: Dt, the group parameters, the
// presence bytes as they are, the positions and velocities, and makes the
// Next and Scene arrays equal to the loaded positions and velocities.
void UnpackConfigRecord(Model& m);

}  // namespace kelvora
