#pragma once
// One state of the window's document as Edit > Undo brings it back: the
// whole model (step counter and current file name included) and what the
// panels showed of it, which is not always the model's own value: the file
// name box, the step count label (it follows runs only when asked to) and
// the dt and parameter boxes (start-up runs with a dt the box does not show).

#include <QString>
#include <QStringList>

#include "kelvora/model.h"

namespace kelvora::app {

struct ModelSnapshot {
  Model model;
  QString fileBox;
  QString stepCountText;
  QStringList boxTexts;
};

// The bytes File > Save would write for `m` now.
ConfigRecordBuffer SaveBytes(const Model& m);

// Whether restoring `a` over `b` would change anything the user sees or
// saves: the saved bytes, the name, the box, the counter and the mode.
bool SameSnapshot(const ModelSnapshot& a, const ModelSnapshot& b);

}  // namespace kelvora::app
