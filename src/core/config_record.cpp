#include "kelvora/config_record.h"

#include <algorithm>
#include <cstring>

namespace kelvora {

namespace {

using namespace record_layout;

// Memory copies and not assignments: a value must come through unchanged
// even when it is a signalling NaN or an encoding the FPU would not load.
void StoreExtended(ConfigRecordBuffer& record, std::size_t offset, const Extended& value) {
  std::memcpy(record.data() + offset, &value, ExtendedBytes);
}

void LoadExtended(const ConfigRecordBuffer& record, std::size_t offset, Extended& value) {
  std::memcpy(&value, record.data() + offset, ExtendedBytes);
}

// Slots 1..TaonCount, never beyond the arrays.
int TaonsInRecord(const Model& m) { return std::clamp(m.TaonCount, 0, MaxTaons); }

struct TaonBlock {
  std::size_t offset;
  TaonArray<Extended> Model::*values;
};

constexpr TaonBlock TaonBlocks[] = {
    {PosXOffset, &Model::PosX}, {PosYOffset, &Model::PosY}, {PosZOffset, &Model::PosZ},
    {VelXOffset, &Model::VelX}, {VelYOffset, &Model::VelY}, {VelZOffset, &Model::VelZ},
};

void UnpackTaon(Model& m, int i) {
  for (const TaonBlock& block : TaonBlocks) {
    LoadExtended(m.ConfigRecord, TaonValueOffset(block.offset, i), (m.*block.values)[i]);
  }
  // A loaded state is shown as it is and is where the next step starts.
  SyncTaonCopies(m, i);
}

}  // namespace

void PackConfigRecord(Model& m) {
  ConfigRecordBuffer& record = m.ConfigRecord;
  StoreExtended(record, DtOffset, m.Dt);
  for (int p = 0; p < ParamCount; ++p) StoreExtended(record, ParamOffset(p), m.GroupParams[p]);
  const int n = TaonsInRecord(m);
  for (int i = 1; i <= n; ++i) record[PresentByteOffset(i)] = m.TaonPresent[i];
  for (int i = 1; i <= n; ++i) {
    for (const TaonBlock& block : TaonBlocks) {
      StoreExtended(record, TaonValueOffset(block.offset, i), (m.*block.values)[i]);
    }
  }
}

void UnpackConfigRecord(Model& m) {
  LoadExtended(m.ConfigRecord, DtOffset, m.Dt);
  for (int p = 0; p < ParamCount; ++p) LoadExtended(m.ConfigRecord, ParamOffset(p), m.GroupParams[p]);
  const int n = TaonsInRecord(m);
  for (int i = 1; i <= n; ++i) m.TaonPresent[i] = m.ConfigRecord[PresentByteOffset(i)];
  for (int i = 1; i <= n; ++i) UnpackTaon(m, i);
}

}  // namespace kelvora
