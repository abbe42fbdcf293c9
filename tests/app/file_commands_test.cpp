// Open, Save, Save As, "Taons", "Spiral" and the wiring of New.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <QTest>

#include "app/editor/edit_dialog.h"
#include "app/platform/locale_text.h"
#include "kelvora/config_file.h"
#include "kelvora/config_record.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// Finds the form's action by its object name and fires it, as picking it from the menu would; each
// test checks the form right after this call returns.
void Trigger(app::TMainForm& form, const char* action) { Control<QAction>(form, action)->trigger(); }

// The FName box shows the chosen path after an open or a save, and otherwise a title, for example
// "File Name" on a new form or "The easy square".
QString FName(app::TMainForm& form) { return Control<QLineEdit>(form, "FName")->text(); }


}  // namespace

// Each slot makes its own FormHarness, so no file, start file or answer carries over between
// tests. The harness's dialogs hand out queued answers and count the questions asked (openAsked,
// saveAsked). With no answer queued, the question counts as cancelled.
class FileCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void openLoadsTheConfiguration();
  void openCancelledChangesNothing();
  void openFailures_data();
  void openFailures();
  void saveWritesBackToTheOpenedFile();
  void saveAndSaveAsDoNothingForTheFigure();
  void saveWithoutAFileNameIsReported();
  void saveAsWritesAndRemembers();
  void saveAsCancelled();
  void taonsWithoutAStartFile();
  void taonsWithAnEmptyStartFile();
  void taonsReloadsTheNamedConfiguration();
  void spiralShowsTheFigure();
  void newAppliesTheEditorsResult_data();
  void newAppliesTheEditorsResult();
};

// StepCounter and LTime are set to 12 first, so that the checks can see that opening resets both
// to 0. NextVelX must equal VelX after the load, and the pixel at taon 1's screen position must be
// lime, which shows the loaded figure was drawn.
void FileCommandsTest::openLoadsTheConfiguration() {
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  const std::string path = h.PathOf("ring.kvl");
  WriteConfiguration(SampleModel(), path);
  form.model().StepCounter = 12;
  Control<QLabel>(form, "LTime")->setText(QStringLiteral("12"));
  h.dialogs.openAnswers.push_back(QString::fromStdString(path));
  Trigger(form, "Open1");
  const Model& m = form.model();
  QVERIFY(h.dialogs.errors.isEmpty());
  QVERIFY(!m.SpiralMode);
  QVERIFY(Control<QPushButton>(form, "Go")->isEnabled());
  QVERIFY(Control<QToolButton>(form, "Null00")->isEnabled());
  QCOMPARE(FName(form), QString::fromStdString(path));
  QCOMPARE(h.StartFileContent(), path);
  QCOMPARE(m.Dt, 0.005L);
  QCOMPARE(m.GroupParams[B2], 2.5L);
  QCOMPARE(m.NextVelX[2], m.VelX[2]);
  QCOMPARE(m.StepCounter, 0);
  QCOMPARE(Control<QLabel>(form, "LTime")->text(), QStringLiteral("0"));
  QCOMPARE(Control<QLineEdit>(form, "EditDT")->text(), app::NumberText(0.005L));
  QCOMPARE(form.canvas().PixelAt(form.view().ScreenX[1], form.view().ScreenY[1]), (long long)colors::Lime);
}

// No open answer is queued, so the dialog is cancelled. The form stays in the spiral mode it
// starts in and keeps its "File Name" title.
void FileCommandsTest::openCancelledChangesNothing() {
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  Trigger(form, "Open1");
  QCOMPARE(h.dialogs.openAsked, 1);
  QVERIFY(form.model().SpiralMode);
  QCOMPARE(FName(form), QStringLiteral("File Name"));
}

// A length of -1 writes no file at all. A length of 100 writes 100 bytes of 0x01, too few for the
// read, which then fails with "Read beyond end of file."
void FileCommandsTest::openFailures_data() {
  QTest::addColumn<int>("length");  // -1: no such file
  QTest::addColumn<QString>("error");
  QTest::newRow("missing file") << -1 << "File not found.";
  QTest::newRow("short file") << 100 << "Read beyond end of file.";
}

// Each row must give exactly its one error text, and no other error.
void FileCommandsTest::openFailures() {
  QFETCH(int, length);
  QFETCH(QString, error);
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  const std::string path = h.PathOf("bad.kvl");
  if (length >= 0) FormHarness::WriteBytes(path, QByteArray(length, '\1'));
  h.dialogs.openAnswers.push_back(QString::fromStdString(path));
  Trigger(form, "Open1");
  QCOMPARE(h.dialogs.errors, QStringList{error});
  // What came before the read stays done; the model and the start file do not change.
  QVERIFY(!form.model().SpiralMode);
  // The chosen path is already in the FName box and in CurrentFileName before the read fails,
  // while the start file stays empty and taon 1 stays absent.
  QCOMPARE(FName(form), QString::fromStdString(path));
  QCOMPARE(form.model().CurrentFileName, path);
  QCOMPARE(h.StartFileContent(), std::string());
  QVERIFY(!form.model().TaonPresent[1]);
}

// Once a file is open, Save writes to that path without asking (saveAsked stays 0); StoredModel
// reads the changed PosX[3] back from the file.
void FileCommandsTest::saveWritesBackToTheOpenedFile() {
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  const std::string path = h.PathOf("ring.kvl");
  WriteConfiguration(SampleModel(), path);
  h.dialogs.openAnswers.push_back(QString::fromStdString(path));
  Trigger(form, "Open1");
  form.model().PosX[3] = 1.75L;
  Trigger(form, "Save1");
  QVERIFY(h.dialogs.errors.isEmpty());
  QCOMPARE(h.dialogs.saveAsked, 0);
  QCOMPARE(StoredModel(path).PosX[3], 1.75L);
  QCOMPARE(h.StartFileContent(), path);
}

// A fresh form is in spiral mode. In that mode Save and Save As ask nothing, even with an answer
// queued, and no file is written: neither the offered path nor "ThetraSpiral" in the current
// folder.
void FileCommandsTest::saveAndSaveAsDoNothingForTheFigure() {
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  h.dialogs.saveAnswers.push_back(h.QPathOf("fig.kvl"));
  Trigger(form, "Save1");
  Trigger(form, "Saveas1");
  QCOMPARE(h.dialogs.saveAsked, 0);
  QVERIFY(h.dialogs.errors.isEmpty());
  QVERIFY(!QFile::exists(h.QPathOf("fig.kvl")));
  QVERIFY(!QFile::exists(QStringLiteral("ThetraSpiral")));
}

// The empty start file makes "Daons1" load the built-in taon structure. Its paint leaves
// CurrentFileName empty, so Save has no path and reports one error that mentions "Save As" and
// ends with a period.
void FileCommandsTest::saveWithoutAFileNameIsReported() {
  FormHarness h;
  h.WriteStartFile("");
  app::TMainForm& form = h.CreateShown();
  Trigger(form, "Daons1");
  QCOMPARE(FName(form), QStringLiteral("This is a stabil structur of taons"));
  // A repaint takes the (empty) start target as the file name.
  form.FormPaint();
  QCOMPARE(form.model().CurrentFileName, std::string());
  Trigger(form, "Save1");
  QCOMPARE(h.dialogs.errors.size(), 1);
  QVERIFY(h.dialogs.errors.first().contains(QStringLiteral("Save As")));
  QVERIFY(h.dialogs.errors.first().endsWith(QLatin1Char('.')));
}

// Unlike Open, Save As keeps StepCounter (9 stays 9). It remembers the path in the FName box, in
// CurrentFileName and in the start file.
void FileCommandsTest::saveAsWritesAndRemembers() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  const std::string path = h.PathOf("copy.kvl");
  h.dialogs.saveAnswers.push_back(QString::fromStdString(path));
  form.model().StepCounter = 9;
  Trigger(form, "Saveas1");
  QVERIFY(h.dialogs.errors.isEmpty());
  QCOMPARE(FName(form), QString::fromStdString(path));
  QCOMPARE(form.model().CurrentFileName, path);
  QCOMPARE(h.StartFileContent(), path);
  QCOMPARE(StoredModel(path).GroupParams[B1], 2.718L);
  QCOMPARE(form.model().StepCounter, 9);
}

// A cancelled Save As still asks once but leaves the start file's path and the figure's title as
// they were.
void FileCommandsTest::saveAsCancelled() {
  FormHarness h;
  const std::string start = h.PathOf("none.kvl");
  h.WriteStartFile(start);
  app::TMainForm& form = h.CreateShown();
  Trigger(form, "Saveas1");
  QCOMPARE(h.dialogs.saveAsked, 1);
  QCOMPARE(h.StartFileContent(), start);
  QCOMPARE(FName(form), QStringLiteral("The easy square"));
}

// The start file is removed after the form exists. "Daons1" then shows exactly one information
// text, leaves spiral mode, and loads no taon.
void FileCommandsTest::taonsWithoutAStartFile() {
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  QVERIFY(QFile::remove(QString::fromStdString(h.StartPath())));
  Trigger(form, "Daons1");
  QCOMPARE(h.dialogs.informations, QStringList{QStringLiteral("The start File not found.")});
  QVERIFY(!form.model().SpiralMode);
  QVERIFY(!form.model().TaonPresent[1]);
}

// The harness's start file is empty here, so "Daons1" builds the built-in structure: taons 1 to 4
// are present and Go is enabled.
void FileCommandsTest::taonsWithAnEmptyStartFile() {
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  Trigger(form, "Daons1");
  QVERIFY(!form.model().SpiralMode);
  QCOMPARE(FName(form), QStringLiteral("This is a stabil structur of taons"));
  for (int i = 1; i <= 4; ++i) QVERIFY(form.model().TaonPresent[i]);
  QVERIFY(Control<QPushButton>(form, "Go")->isEnabled());
}

// StartOn writes SampleModel to ring.kvl and names it in the start file. After a detour through
// the spiral, "Daons1" reloads the positions from that file.
void FileCommandsTest::taonsReloadsTheNamedConfiguration() {
  FormHarness h;
  const std::string path = h.StartOn(SampleModel(), "ring.kvl");
  app::TMainForm& form = h.CreateShown();
  Trigger(form, "Spiral1");
  form.model().PosX[1] = 3;
  form.model().StepCounter = 4;
  Trigger(form, "Daons1");
  QVERIFY(!form.model().SpiralMode);
  QCOMPARE(form.model().PosX[1], SampleModel().PosX[1]);
  // No reset of the counter and no refresh of the boxes.
  QCOMPARE(form.model().StepCounter, 4);
  QCOMPARE(FName(form), QString::fromStdString(path));
}

// In spiral mode Go and Null00 are disabled. Point 16 lies 179 pixels right of the centre, and the
// pixel 15 right of the centre is white.
void FileCommandsTest::spiralShowsTheFigure() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  Trigger(form, "Spiral1");
  QVERIFY(form.model().SpiralMode);
  QVERIFY(!Control<QPushButton>(form, "Go")->isEnabled());
  QVERIFY(!Control<QToolButton>(form, "Null00")->isEnabled());
  const int cx = form.view().CenterX, cy = form.view().CenterY;
  QCOMPARE(form.view().ScreenX[16], cx + 179);
  QCOMPARE(form.canvas().PixelAt(cx + 15, cy), (long long)colors::White);
  // The taons themselves are untouched.
  QVERIFY(form.model().TaonPresent[1]);
}

// Each row says whether the editor opened by New is closed with OK or with Cancel.
void FileCommandsTest::newAppliesTheEditorsResult_data() {
  QTest::addColumn<bool>("accepted");
  QTest::newRow("OK") << true;
  QTest::newRow("cancelled") << false;
}

// The zero-delay timer runs inside the editor's modal loop that New starts, and closes it. The
// qualified QDialog::done skips any override of done in the editor class. Accepting leaves spiral
// mode, enables Go and resets StepCounter from 5 to 0; cancelling keeps all three.
void FileCommandsTest::newAppliesTheEditorsResult() {
  QFETCH(bool, accepted);
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  form.model().StepCounter = 5;
  QTimer::singleShot(0, &form, [&form, accepted] {
    form.editor()->QDialog::done(accepted ? QDialog::Accepted : QDialog::Rejected);
  });
  Trigger(form, "New1");
  QCOMPARE(form.model().SpiralMode, !accepted);
  QCOMPARE(Control<QPushButton>(form, "Go")->isEnabled(), accepted);
  QCOMPARE(form.model().StepCounter, accepted ? 0 : 5);
}

KELVORA_WINDOW_TEST(file_commands_test, FileCommandsTest)
#include "file_commands_test.moc"
