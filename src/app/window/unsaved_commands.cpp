// The window's side of unsaved changes: the "*" in the title and the
// question before a command drops a model that differs from its file.

#include <QLineEdit>

#include "app/platform/dialogs.h"
#include "app/panels/run_control.h"
#include "app/window/main_window.h"
#include "kelvora/config_file.h"
#include "kelvora/errors.h"

namespace kelvora::app {

void TMainForm::ShowModified() {
  const QString title = IsModified() ? QStringLiteral("Kelvora*") : QStringLiteral("Kelvora");
  if (windowTitle() != title) setWindowTitle(title);
}

bool TMainForm::MaySetModelAside() {
  if (!IsModified()) return true;
  // Without a file name the question names what the name box shows.
  const QString name = model_.CurrentFileName.empty() ? fName_->text()
                                                      : QString::fromStdString(ShortFileName(model_));
  switch (dialogs_.AskSaveChanges(this, name)) {
    case SaveChoice::Discard: return true;
    case SaveChoice::Cancel: return false;
    case SaveChoice::Save: break;
  }
  // A failed save shows its error and keeps the model where it is.
  const bool saved = errors_.Run([this] {
    if (model_.CurrentFileName.empty()) {
      SaveUnderChosenName(dialogs_.SaveAsFileName(this));
    } else {
      Save1Click();
    }
  });
  ShowModified();
  return saved && !IsModified();
}

void TMainForm::RememberIfFileHoldsModel() {
  // The editor's OK reports no failure to the window; the file itself says
  // whether its save went through.
  Model probe = model_;
  try {
    const ConfigReadResult read = ReadConfigRecord(probe, model_.CurrentFileName, InputFile::Access::ReadOnly);
    if (read.outcome == ReadOutcome::Loaded && probe.ConfigRecord == SaveBytes(model_)) RememberSaved();
  } catch (const IoError&) {
    // Unreadable: the model stays modified.
  }
}

void TMainForm::StopRunForClose() {
  if (model_.Stopped) return;
  runControl_->SetRunning(false);
  model_.Stopped = true;
  EnableBetweenRunCommands(true);
}

}  // namespace kelvora::app
