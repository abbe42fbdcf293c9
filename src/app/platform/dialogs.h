#pragma once
// Every modal question the program asks goes through this interface, so that
// window tests can answer it without a real dialog.

#include <QString>
#include <optional>

class QWidget;

namespace kelvora::app {

// A kind of file the program exports: the file dialog's filter and the
// extension added to a chosen name that has none.
struct ExportType {
  QString filter;
  QString suffix;
};
// Comma-separated values, for the run plot's data.
ExportType CsvExport();
// A PNG picture.
ExportType PngExport();

// The answers to "Save changes to <name>?".
enum class SaveChoice { Save, Discard, Cancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // File dialogs for configurations: filter "Taons files (*.kvl)", default
  // extension "kvl" appended when the chosen name has none. nullopt when
  // cancelled.
  virtual std::optional<QString> OpenFileName(QWidget* parent) = 0;
  virtual std::optional<QString> SaveFileName(QWidget* parent) = 0;
  // Save As's dialog: as SaveFileName, but an existing file is replaced
  // only after the dialog has asked.
  virtual std::optional<QString> SaveAsFileName(QWidget* parent) = 0;
  // The save dialog for an exported file of `type`; an existing file is
  // replaced only after the dialog has asked. Unlike the configuration
  // dialogs it leaves the current folder as it is. nullopt when cancelled.
  virtual std::optional<QString> SaveExportName(QWidget* parent, const ExportType& type) = 0;
  // "Confirm" box with Yes and No; true for Yes.
  virtual bool Confirm(QWidget* parent, const QString& question) = 0;
  // "Save changes to <name>?" with Save, Discard and Cancel, before a
  // command would drop a model that differs from its file.
  virtual SaveChoice AskSaveChanges(QWidget* parent, const QString& name) = 0;
  // "Information" box with OK.
  virtual void Information(QWidget* parent, const QString& text) = 0;
  // The error box: error icon, caption "Kelvora", the text as given.
  virtual void Error(QWidget* parent, const QString& text) = 0;
};

// The real dialogs of the desktop.
class QtDialogs : public Dialogs {
 public:
  std::optional<QString> OpenFileName(QWidget* parent) override;
  std::optional<QString> SaveFileName(QWidget* parent) override;
  std::optional<QString> SaveAsFileName(QWidget* parent) override;
  std::optional<QString> SaveExportName(QWidget* parent, const ExportType& type) override;
  bool Confirm(QWidget* parent, const QString& question) override;
  SaveChoice AskSaveChanges(QWidget* parent, const QString& name) override;
  void Information(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& text) override;
};

// Appends the full stop the error box always shows after a message.
QString ErrorBoxText(const QString& message);

// Adds the default extension "kvl" to a chosen name that has none.
QString WithDefaultExtension(const QString& fileName, const QString& extension = QStringLiteral("kvl"));

}  // namespace kelvora::app
