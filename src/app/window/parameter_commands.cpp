// The main window's side of the parameter panel: showing the model's dt
// and parameters and taking a box's number when the user leaves it.

#include "app/panels/parameter_panel.h"
#include "app/window/main_window.h"

namespace kelvora::app {

void TMainForm::ShowParameters() { parameterPanel_->Show(model_); }

void TMainForm::EditDTExit() { model_.Dt = parameterPanel_->ReadDt(); }

void TMainForm::EditParamExit(int index) { model_.GroupParams[index] = parameterPanel_->ReadParam(index); }

}  // namespace kelvora::app
