// The main window's side of the parameter panel: showing the model's dt
// and parameters and taking a box's number when the user leaves it.

#include "app/panels/parameter_panel.h"
#include "app/window/main_window.h"

namespace kelvora::app {

void TMainForm::ShowParameters() { parameterPanel_->Show(model_); }

// A box is read when left, during a run too; a text that is no number
// throws before the model changes, so the old value stays.
void TMainForm::EditDTExit() {
  Undoable(QStringLiteral("dt"), [this] { model_.Dt = parameterPanel_->ReadDt(); },
           parameterPanel_->BoxTextsBeforeEditing(-1));
}

void TMainForm::EditParamExit(int index) {
  Undoable(QStringLiteral("Parameter"),
           [this, index] { model_.GroupParams[index] = parameterPanel_->ReadParam(index); },
           parameterPanel_->BoxTextsBeforeEditing(index));
}

}  // namespace kelvora::app
