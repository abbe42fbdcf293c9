/*
 * Implements the harness. A temporary folder with a config subfolder holds the start file and the
 * configurations. The start file's content is the path of the configuration the window opens on,
 * so StartOn writes both before Create builds the window. The window is built over the scripted
 * dialogs unless another Dialogs is given. Free helpers drive runs through the Go button and a
 * step observer, find menu items by their shown caption, and write or read configuration records.
 */
#include "form_harness.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "kelvora/config_file.h"
#include "kelvora/config_record.h"
#include "kelvora/figures.h"

namespace kelvora::testing {

FormHarness::FormHarness() { QDir(dir_.path()).mkpath(QStringLiteral("config")); }

// Destroys the window before any member, so it never outlives the dialogs or the folder it was
// built over.
FormHarness::~FormHarness() { form_.reset(); }

std::string FormHarness::StartPath() const { return PathOf(QStringLiteral("config/Start.kvs")); }

std::string FormHarness::PathOf(const QString& name) const { return dir_.filePath(name).toStdString(); }

void FormHarness::WriteBytes(const std::string& path, const QByteArray& bytes) {
  QFile file(QString::fromStdString(path));
  // A start file or configuration that cannot be written ends the test program at once.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", path.c_str());
  file.write(bytes);
}

QByteArray FormHarness::ReadBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  // A marker instead of empty bytes, so an absent file never compares equal to an empty one.
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return file.readAll();
}

void FormHarness::WriteStartFile(const std::string& content) const {
  WriteBytes(StartPath(), QByteArray::fromStdString(content));
}

std::string FormHarness::StartOn(const Model& m, const QString& name) const {
  const std::string path = PathOf(name);
  // The configuration is written before the start file names it, so the window finds it on
  // start-up.
  WriteConfiguration(m, path);
  WriteStartFile(path);
  return path;
}

std::string FormHarness::StartFileContent() const { return ReadBytes(StartPath()).toStdString(); }

app::TMainForm& FormHarness::Create() {
  form_ = std::make_unique<app::TMainForm>(dialogs, StartPath());
  return *form_;
}

app::TMainForm& FormHarness::CreateShown() { return CreateShownWith(dialogs); }

app::TMainForm& FormHarness::CreateShownWith(app::Dialogs& other) {
  // The new window is built before the assignment destroys any earlier one.
  form_ = std::make_unique<app::TMainForm>(other, StartPath());
  form_->show();
  // A window that is never exposed only warns, and the test goes on.
  if (!QTest::qWaitForWindowExposed(form_.get())) qWarning("window not exposed");
  return *form_;
}

app::TMainForm& FormHarness::CreateShownEasySquare() {
  // none.kvl is never written, so the start file names a missing configuration.
  WriteStartFile(PathOf(QStringLiteral("none.kvl")));
  return CreateShown();
}

void StopAt(app::TMainForm& form, int last) {
  // The observer runs on each step; clicking Go while a run is on stops it.
  form.setStepObserver([&form, last] {
    if (form.model().StepCounter == last) Control<QPushButton>(form, "Go")->click();
  });
}

void RunUntil(app::TMainForm& form, int last) {
  StopAt(form, last);
  // The tests read the counter right after this click, so the run ends inside it; the observer is
  // then cleared so that later runs are not stopped.
  Control<QPushButton>(form, "Go")->click();
  form.setStepObserver(nullptr);
}

// Example: "&&Save" gives "&Save" and "&File" gives "File"; a '&' at the very end is dropped.
QString Caption(const QString& text) {
  QString caption;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // "&&" is one '&' shown; a single '&' only marks the access key.
    if (text[i] == QLatin1Char('&') && ++i == text.size()) break;
    caption += text[i];
  }
  return caption;
}

QAction* MenuItem(app::TMainForm& form, const QString& menu, const QString& text) {
  for (QAction* bar : form.menuBar()->actions()) {
    // Skips bar entries with another caption or without a submenu; the first match in bar order
    // wins.
    if (Caption(bar->text()) != menu || bar->menu() == nullptr) continue;
    for (QAction* action : bar->menu()->actions()) {
      if (Caption(action->text()) == text) return action;
    }
  }
  return nullptr;
}

app::RunPlotWindow* OpenRunPlot(app::TMainForm& form) {
  QAction* action = MenuItem(form, QStringLiteral("View"), QStringLiteral("Run Plot"));
  if (action == nullptr) return nullptr;
  // The window is read from the form only after the action has run.
  action->trigger();
  return form.runPlot();
}

Model SampleModel() {
  Model m;
  m.TaonCount = 100;
  m.FigureKind = 1;
  m.SpiralMode = false;
  BuildFigure(m);
  m.Dt = 0.005L;
  m.GroupParams[B2] = 2.5L;
  m.VelX[2] = 0.00005L;
  return m;
}

// The model is passed as a copy, so nothing done to it reaches the caller's model.
void WriteConfiguration(Model m, const std::string& path) { WriteConfigRecord(m, path); }

Model StoredModel(const std::string& path) {
  Model m;
  // The record is read into a 100-slot model, the size SampleModel writes.
  m.TaonCount = 100;
  // Any outcome but Loaded, a missing file included, stops the test program.
  if (ReadConfigRecord(m, path).outcome != ReadOutcome::Loaded) qFatal("no configuration at %s", path.c_str());
  UnpackConfigRecord(m);
  return m;
}

}  // namespace kelvora::testing
