// Saving from the editor: "OK" saves, names the file for the next start and
// refreshes the run's copies; "Save As" only writes a file.

#include <QFile>
#include <QLineEdit>
#include <optional>

#include "app/dialogs.h"
#include "app/edit_dialog.h"
#include "app/locale_text.h"
#include "core/config_file.h"
#include "core/errors.h"
#include "core/start_file.h"

namespace kelvora::app {

namespace {

// QFile::encodeName gives the path in the local file system's encoding, which is not necessarily
// UTF-8.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

void TEditDlg::ReadParameterBoxes() {
  // Dt and each parameter are stored as soon as they are read, so a box that is not a number
  // leaves the earlier ones already changed.
  model_.Dt = ReadNumber(EditDT->text());
  for (int k = 0; k < ParamCount; ++k) model_.GroupParams[k] = ReadNumber(paramBoxes_[k]->text());
}

void TEditDlg::RefreshRunCopies() {
  Model& m = model_;
  // Taons are numbered from 1; absent ones are skipped and keep their old copies.
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (m.TaonPresent[i] == 0) continue;
    m.SceneX[i] = m.PosX[i];
    m.NextPosX[i] = m.PosX[i];
    m.SceneY[i] = m.PosY[i];
    m.NextPosY[i] = m.PosY[i];
    m.SceneZ[i] = m.PosZ[i];
    m.NextPosZ[i] = m.PosZ[i];
    m.NextVelX[i] = m.VelX[i];
    m.NextVelY[i] = m.VelY[i];
    m.NextVelZ[i] = m.VelZ[i];
  }
}

void TEditDlg::OKBtnClick() {
  const std::optional<QString> chosen = dialogs_.SaveFileName(this);
  if (!chosen) return;
  try {
    // The parameters are read before the file is written, so the file holds what the boxes show.
    ReadParameterBoxes();
    const std::string path = LocalPath(*chosen);
    WriteConfigRecord(model_, path);
    model_.CurrentFileName = path;
    model_.StartTarget = model_.CurrentFileName;
    WriteStartFile(startFilePath_, model_.StartTarget);
    // Runs only after both files are written; an error at any earlier step skips the steps after
    // it.
    RefreshRunCopies();
  } catch (const KelvoraError& e) {
    ShowError(e);
  }
}

void TEditDlg::SaveasClick() {
  const std::optional<QString> chosen = dialogs_.SaveFileName(this);
  if (!chosen) return;
  // The box shows the chosen name even if reading or writing then fails; the model's file name is
  // not changed.
  EditFileName->setText(*chosen);
  try {
    ReadParameterBoxes();
    WriteConfigRecord(model_, LocalPath(*chosen));
  } catch (const KelvoraError& e) {
    ShowError(e);
  }
}

}  // namespace kelvora::app
