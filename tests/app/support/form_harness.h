#pragma once
// A main window over a temporary folder that holds its start file and any
// configurations a test writes, with scripted dialogs.

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/window/main_window.h"
#include "kelvora/model.h"
#include "scripted_dialogs.h"

namespace kelvora::testing {

class FormHarness {
 public:
  FormHarness();
  ~FormHarness();

  std::string StartPath() const;
  // A path inside the temporary folder.
  std::string PathOf(const QString& name) const;
  QString QPathOf(const QString& name) const { return QString::fromStdString(PathOf(name)); }

  void WriteStartFile(const std::string& content) const;
  // Writes `m` as the configuration `name` in the folder and names it in the
  // start file, so that the window opens on it. Returns its path.
  std::string StartOn(const Model& m, const QString& name) const;
  std::string StartFileContent() const;
  static void WriteBytes(const std::string& path, const QByteArray& bytes);
  static QByteArray ReadBytes(const std::string& path);

  // Builds the window (its start-up runs); Show also waits for it to be
  // exposed.
  app::TMainForm& Create();
  app::TMainForm& CreateShown();
  // The same window asking its questions through `other` (Qt's own
  // dialogs, say) instead of the scripted ones.
  app::TMainForm& CreateShownWith(app::Dialogs& other);
  // The window over a start file that names a missing configuration, so
  // that it opens on the easy square.
  app::TMainForm& CreateShownEasySquare();
  app::TMainForm& form() { return *form_; }
  void Destroy() { form_.reset(); }
  // Releases the window to a test that destroys it itself.
  app::TMainForm* Release() { return form_.release(); }

  ScriptedDialogs dialogs;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<app::TMainForm> form_;
};

// A 100-slot model holding the easy square and its parameters, with
// dt 0.005, B2 2.5 and taon 2 moving at 0.00005 along x.
Model SampleModel();
// Writes `m` as a configuration file.
void WriteConfiguration(Model m, const std::string& path);
// The model stored in a configuration file; a missing file ends the test.
Model StoredModel(const std::string& path);

// Presses Stop from inside the run once the step counter reaches `last`.
void StopAt(app::TMainForm& form, int last);
// Presses Go and lets the run go on until the step counter reaches `last`.
void RunUntil(app::TMainForm& form, int last);

// A menu caption as shown, without the mark of its access key ("&File"
// is "File", "&&" is "&").
QString Caption(const QString& text);
// The item captioned `text` of the menu bar's menu `menu`, or nullptr.
QAction* MenuItem(app::TMainForm& form, const QString& menu, const QString& text);

// Opens View > Run Plot and gives its window, or nullptr without the item.
app::RunPlotWindow* OpenRunPlot(app::TMainForm& form);

// Finds a named child control of the window.
template <class T>
T* Control(app::TMainForm& form, const char* name) {
  return form.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace kelvora::testing
