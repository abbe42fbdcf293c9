// What the window opens with: the figure, the easy square or the
// configuration the start file names.

#include <QLineEdit>

#include "app/panels/run_control.h"
#include "app/window/main_window.h"
#include "kelvora/scene_picture.h"
#include "kelvora/config_file.h"
#include "kelvora/config_record.h"
#include "kelvora/figures.h"
#include "kelvora/start_file.h"

namespace kelvora::app {

namespace {

const char* const StartFigureName = "ThetraSpiral";

}  // namespace

void TMainForm::FormCreate() {
  UpdateCenter();
  view_.ViewScale = DefaultViewScale;
  view_.DTheta = 0;
  view_.DPsi = 0;
  view_.DPhi = 0;
  model_.SpiralMode = true;
  model_.TaonCount = 100;
  model_.FigureKind = 1;
  BuildStepMatrix(view_);
  // A file failure is reported, but the rest of start-up still runs so that
  // the window works normally afterwards.
  errors_.Run([this] { StartFromStartFile(); });
  FinishStartUp();
}

void TMainForm::StartFromStartFile() {
  const std::optional<std::string> target = ReadStartFile(startFilePath_);
  if (!target) {
    CreateEmptyStartFile(startFilePath_);
    BuildFigure(model_);
    model_.CurrentFileName = StartFigureName;
    return;
  }
  model_.StartTarget = *target;
  if (model_.StartTarget.empty()) {
    BuildFigure(model_);
    model_.CurrentFileName = StartFigureName;
    return;
  }
  model_.SpiralMode = false;
  runControl_->SetGoEnabled(true);
  model_.CurrentFileName = model_.StartTarget;
  ShowFileName();
  const ConfigReadResult read = ReadConfigRecord(model_, model_.CurrentFileName);
  if (read.outcome != ReadOutcome::Loaded) {
    BuildFigure(model_);
    fName_->setText(QStringLiteral("The easy square"));
    return;
  }
  UnpackConfigRecord(model_);
  LoadComment();
}

void TMainForm::FinishStartUp() {
  state_.PanStep = 5;
  state_.ZoomStep = 3;
  state_.AngleStep = 0.01L;
  FillListing();
  ShowParameters();
  model_.Stopped = true;
  // Runs use this step until the dt box is left, whatever the box shows.
  model_.Dt = 0.001L;
}

}  // namespace kelvora::app
