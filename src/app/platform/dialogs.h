#pragma once
// Every modal question the program asks goes through this interface, so that
// window tests can answer it without a real dialog.

#include <QString>
#include <optional>

class QWidget;

namespace kelvora::app {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // File dialogs for configurations: filter "Taons files (*.kvl)", default
  // extension "kvl" appended when the chosen name has none. nullopt when
  // cancelled.
  virtual std::optional<QString> OpenFileName(QWidget* parent) = 0;
  virtual std::optional<QString> SaveFileName(QWidget* parent) = 0;
  // File dialog for a picture: filter "PNG pictures (*.png)", "png" appended
  // when the chosen name has no extension; asks before replacing a file.
  // nullopt when cancelled.
  virtual std::optional<QString> SavePictureName(QWidget* parent) = 0;
  // "Confirm" box with Yes and No; true for Yes.
  virtual bool Confirm(QWidget* parent, const QString& question) = 0;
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
  std::optional<QString> SavePictureName(QWidget* parent) override;
  bool Confirm(QWidget* parent, const QString& question) override;
  void Information(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& text) override;
};

// Appends the full stop the error box always shows after a message.
QString ErrorBoxText(const QString& message);

// Adds the default extension "kvl" to a chosen name that has none.
QString WithDefaultExtension(const QString& fileName, const QString& extension = QStringLiteral("kvl"));

}  // namespace kelvora::app
