#include "app/window/model_snapshot.h"

#include "kelvora/config_record.h"

namespace kelvora::app {

ConfigRecordBuffer SaveBytes(const Model& m) {
  // Packing writes into the model's own record buffer, so a copy takes it.
  Model packed = m;
  PackConfigRecord(packed);
  return packed.ConfigRecord;
}

bool SameSnapshot(const ModelSnapshot& a, const ModelSnapshot& b) {
  return a.fileBox == b.fileBox && a.model.CurrentFileName == b.model.CurrentFileName &&
         a.model.StepCounter == b.model.StepCounter && a.model.SpiralMode == b.model.SpiralMode &&
         a.model.TaonCount == b.model.TaonCount && SaveBytes(a.model) == SaveBytes(b.model);
}

}  // namespace kelvora::app
