/*
 * Implements the Dialogs interface with real Qt file dialogs and message boxes. The configuration
 * dialogs for open, save and Save As pass the chosen name through Chosen, which adds the "kvl"
 * extension where none is given and makes the file's folder the current folder. Every file dialog
 * starts in QDir::currentPath(), so the next dialog opens where the last configuration was chosen.
 * The export dialog only adds its own extension and leaves the current folder alone. The message
 * boxes map their buttons onto bool or SaveChoice.
 */
#include "app/platform/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace kelvora::app {

namespace {

// The filter shared by the open, save and Save As dialogs, and the only kind of file they list.
const char* const ConfigFilter = "Taons files (*.kvl)";

// A chosen file makes its folder the current folder, so that comment files
// and later dialogs work in the folder the user last chose.
void EnterFolderOf(const QString& fileName) {
  QDir::setCurrent(QFileInfo(fileName).absolutePath());
}

// An empty name counts as cancelled and gives nullopt. Otherwise "run" becomes "run.kvl", and the
// folder of "run.kvl" becomes the current folder before the name is returned.
std::optional<QString> Chosen(const QString& fileName) {
  if (fileName.isEmpty()) return std::nullopt;
  const QString withExtension = WithDefaultExtension(fileName);
  EnterFolderOf(withExtension);
  return withExtension;
}

}  // namespace

// Callers wrap a failure's message with this before Error, for example "Cannot read file" becomes
// "Cannot read file.".
QString ErrorBoxText(const QString& message) { return message + QLatin1Char('.'); }

// Any existing suffix is kept, so "notes.txt" stays as it is. Only a name with no suffix gains
// one, so "model" becomes "model.kvl".
QString WithDefaultExtension(const QString& fileName, const QString& extension) {
  if (!QFileInfo(fileName).suffix().isEmpty()) return fileName;
  return fileName + QLatin1Char('.') + extension;
}

std::optional<QString> QtDialogs::OpenFileName(QWidget* parent) {
  QFileDialog dialog(parent, QString(), QDir::currentPath(), QString::fromLatin1(ConfigFilter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);  // a name that does not exist is accepted
  dialog.setDefaultSuffix(QStringLiteral("kvl"));
  dialog.setOption(QFileDialog::ReadOnly, false);
  // A cancelled dialog and an accepted dialog with no selection both give nullopt, the same answer
  // as Chosen gives for an empty name.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Chosen(dialog.selectedFiles().first());
}

namespace {

// When confirmReplacing is false, DontConfirmOverwrite is set, so choosing an existing file
// returns its name without a question.
std::optional<QString> AskSaveName(QWidget* parent, bool confirmReplacing) {
  QFileDialog dialog(parent, QString(), QDir::currentPath(), QString::fromLatin1(ConfigFilter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("kvl"));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmReplacing);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Chosen(dialog.selectedFiles().first());
}

}  // namespace

// The zero-velocity save and the editor replace an existing configuration
// without asking.
std::optional<QString> QtDialogs::SaveFileName(QWidget* parent) { return AskSaveName(parent, false); }

// Save As names a file the user may not have meant to lose.
std::optional<QString> QtDialogs::SaveAsFileName(QWidget* parent) { return AskSaveName(parent, true); }

// The suffix is both the dialog's default suffix and the extension WithDefaultExtension adds in
// SaveExportName.
ExportType CsvExport() { return {QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv")}; }

ExportType PngExport() { return {QStringLiteral("PNG pictures (*.png)"), QStringLiteral("png")}; }

// The selected name goes straight through WithDefaultExtension rather than Chosen, so the current
// folder stays where the last configuration put it.
std::optional<QString> QtDialogs::SaveExportName(QWidget* parent, const ExportType& type) {
  QFileDialog dialog(parent, QString(), QDir::currentPath(), type.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(type.suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // An export does not move the folder configurations are opened from.
  return WithDefaultExtension(dialog.selectedFiles().first(), type.suffix);
}

// Any result other than Yes, including No or Escape, gives false.
bool QtDialogs::Confirm(QWidget* parent, const QString& question) {
  return QMessageBox::question(parent, QStringLiteral("Confirm"), question,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Enter picks Save, and Escape picks Cancel. Any result that is neither Save nor Discard, such as
// closing the box, is treated as Cancel.
SaveChoice QtDialogs::AskSaveChanges(QWidget* parent, const QString& name) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Kelvora"), QStringLiteral("Save changes to %1?").arg(name),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save: return SaveChoice::Save;
    case QMessageBox::Discard: return SaveChoice::Discard;
    default: return SaveChoice::Cancel;
  }
}

void QtDialogs::Information(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, QStringLiteral("Information"), text);
}

void QtDialogs::Error(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QStringLiteral("Kelvora"), text);
}

}  // namespace kelvora::app
