// New, Open, Save, Save As, Save Picture and the two image commands.

#include <QLineEdit>

#include "app/editor/edit_dialog.h"
#include "app/panels/run_control.h"
#include "app/platform/dialogs.h"
#include "app/window/main_window.h"
#include "app/window/scene_widget.h"
#include "kelvora/config_file.h"
#include "kelvora/config_record.h"
#include "kelvora/errors.h"
#include "kelvora/figures.h"
#include "kelvora/png_file.h"
#include "kelvora/start_file.h"

namespace kelvora::app {

namespace {

const char* const EasySquareName = "This is a stabil structur of taons";

}  // namespace

void TMainForm::ShowFileName() { fName_->setText(QString::fromStdString(model_.CurrentFileName)); }

void TMainForm::ResetStepCounter() {
  model_.StepCounter = 0;
  runControl_->ShowStepCount(0);
}

void TMainForm::RememberStartTarget() {
  // Absolute, or the next start from another folder would miss the file.
  model_.StartTarget = StartTargetFor(model_.CurrentFileName);
  WriteStartFile(startFilePath_, model_.StartTarget);
  RememberRecent(model_.StartTarget);
}

void TMainForm::New1Click() {
  // The editor works on the model itself, so the question comes before it
  // opens; its OK then saves what it made. A run waits while it is open.
  if (!MaySetModelAside()) return;
  Undoable(QStringLiteral("Edit"), [this] {
    if (editor_->exec() != QDialog::Accepted) return;
    RememberIfFileHoldsModel();
    // The editor's OK saved under a chosen name and named it for the next
    // start, as Save As does.
    if (model_.StartTarget == StartTargetFor(model_.CurrentFileName)) RememberRecent(model_.StartTarget);
    model_.SpiralMode = false;
    EnableModelCommands(true);
    ShowFileName();
    ResetStepCounter();
    DrawTaonImage();
    FillListing();
    ShowParameters();
  });
}

void TMainForm::Open1Click() {
  if (!MaySetModelAside()) return;
  const std::optional<QString> chosen = dialogs_.OpenFileName(this);
  if (!chosen) return;
  Undoable(QStringLiteral("Open"), [this, &chosen] { OpenConfiguration(chosen->toStdString()); });
}

void TMainForm::OpenNamedFile(const QString& path) {
  errors_.Run([this, &path] {
    Model probe = model_;
    const ConfigReadResult read = ReadConfigRecord(probe, path.toStdString());
    if (read.outcome != ReadOutcome::Loaded) throw IoError(read.openErrorCode);
    if (!MaySetModelAside()) return;
    Undoable(QStringLiteral("Open"), [this, &path] { OpenConfiguration(path.toStdString()); });
  });
  ShowModified();
}

void TMainForm::OpenConfiguration(const std::string& path) {
  model_.SpiralMode = false;
  EnableModelCommands(true);
  model_.CurrentFileName = path;
  ShowFileName();
  const ConfigReadResult read = ReadConfigRecord(model_, model_.CurrentFileName);
  if (read.outcome != ReadOutcome::Loaded) throw IoError(read.openErrorCode);
  RememberStartTarget();
  UnpackConfigRecord(model_);
  RememberSaved();
  ResetStepCounter();
  DrawTaonImage();
  FillListing();
  ShowParameters();
  LoadComment();
}

void TMainForm::Save1Click() {
  if (model_.SpiralMode) return;
  if (model_.CurrentFileName.empty()) {
    throw KelvoraError("There is no file name to save the taons under; choose Save As to name one");
  }
  WriteConfigRecord(model_, model_.CurrentFileName);
  RememberSaved();
}

void TMainForm::Saveas1Click() {
  if (model_.SpiralMode) return;
  // Unlike the zero-velocity save, Save As asks before replacing a file.
  SaveUnderChosenName(dialogs_.SaveAsFileName(this));
}

void TMainForm::SaveUnderChosenName(const std::optional<QString>& chosen) {
  if (!chosen) return;
  model_.CurrentFileName = chosen->toStdString();
  ShowFileName();
  WriteConfigRecord(model_, model_.CurrentFileName);
  RememberSaved();
  RememberStartTarget();
}

void TMainForm::SavePicture1Click() {
  const std::optional<QString> chosen = dialogs_.SaveExportName(this, PngExport());
  if (!chosen) return;
  try {
    // What the drawing area shows: the canvas reaches under the window's
    // frame, which hides its right edge.
    WritePngFile(chosen->toStdString(), canvas_.ToRgbImage(scene_->width(), scene_->height()));
  } catch (const IoError& e) {
    throw KelvoraError("The picture could not be saved as '" + chosen->toStdString() + "': " + e.what());
  }
}

void TMainForm::Daons1Click() {
  if (!MaySetModelAside()) return;
  Undoable(QStringLiteral("Taons"), [this] { LoadStartTarget(); });
}

void TMainForm::LoadStartTarget() {
  model_.SpiralMode = false;
  EnableModelCommands(true);
  const std::optional<std::string> target = ReadStartFile(startFilePath_);
  if (!target) {
    dialogs_.Information(this, QStringLiteral("The start File not found."));
    return;
  }
  model_.StartTarget = *target;
  if (model_.StartTarget.empty()) {
    BuildFigure(model_);
    model_.CurrentFileName = EasySquareName;
    RememberSaved();
    FillListing();
    ShowFileName();
    DrawTaonImage();
    return;
  }
  model_.SpiralMode = false;
  model_.CurrentFileName = model_.StartTarget;
  ShowFileName();
  const ConfigReadResult read = ReadConfigRecord(model_, model_.CurrentFileName);
  if (read.outcome != ReadOutcome::Loaded) {
    BuildFigure(model_);
    RememberSaved();
    return;
  }
  UnpackConfigRecord(model_);
  RememberSaved();
  DrawTaonImage();
  FillListing();
}

void TMainForm::Spiral1Click() {
  if (!MaySetModelAside()) return;
  Undoable(QStringLiteral("Spiral"), [this] {
    model_.SpiralMode = true;
    BuildFigure(model_);
    EnableModelCommands(false);
    DrawSpiralImage();
  });
}

}  // namespace kelvora::app
