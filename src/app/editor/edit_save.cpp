// Saving from the editor: "OK" saves, names the file for the next start and
// refreshes the run's copies; "Save As" only writes a file.

#include <QLineEdit>
#include <optional>

#include "app/editor/edit_dialog.h"
#include "app/editor/parameter_boxes.h"
#include "app/platform/dialogs.h"
#include "app/platform/locale_text.h"
#include "kelvora/config_file.h"
#include "kelvora/start_file.h"

namespace kelvora::app {

void TEditDlg::ReadParameterBoxes() {
  model_.Dt = ReadNumber(EditDT->text());
  parameterBoxes_->StoreInto(model_);
}

void TEditDlg::RefreshRunCopies() {
  for (int i = 1; i <= model_.TaonCount; ++i) {
    if (model_.TaonPresent[i] != 0) SyncTaonCopies(model_, i);
  }
}

void TEditDlg::OKBtnClick() {
  const std::optional<QString> chosen = dialogs_.SaveFileName(this);
  if (!chosen) return;
  errors_.Run([this, &chosen] {
    ReadParameterBoxes();
    const std::string path = chosen->toStdString();
    WriteConfigRecord(model_, path);
    model_.CurrentFileName = path;
    // Absolute, or the next start from another folder would miss the file.
    model_.StartTarget = StartTargetFor(model_.CurrentFileName);
    WriteStartFile(startFilePath_, model_.StartTarget);
    RefreshRunCopies();
  });
}

void TEditDlg::SaveasClick() {
  const std::optional<QString> chosen = dialogs_.SaveFileName(this);
  if (!chosen) return;
  EditFileName->setText(*chosen);
  errors_.Run([this, &chosen] {
    ReadParameterBoxes();
    WriteConfigRecord(model_, chosen->toStdString());
  });
}

}  // namespace kelvora::app
