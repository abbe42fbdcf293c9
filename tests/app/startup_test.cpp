// What the window opens with, by the start file it finds.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/editor/edit_dialog.h"
#include "app/platform/locale_text.h"
#include "kelvora/view.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void figureWhenNoConfigurationIsNamed_data();
  void figureWhenNoConfigurationIsNamed();
  void easySquareWhenTheNamedFileIsMissing();
  void namedConfigurationWithItsComment();
  void shortConfigurationReportsAndStillFinishesStartUp();
  void startValuesOfTheViewAndControls();
};

// Both rows must give the figure: with no start file at all, and with one that names nothing.
void StartupTest::figureWhenNoConfigurationIsNamed_data() {
  QTest::addColumn<bool>("startFileExists");
  QTest::newRow("no start file") << false;
  QTest::newRow("empty start file") << true;
}

void StartupTest::figureWhenNoConfigurationIsNamed() {
  QFETCH(bool, startFileExists);
  FormHarness h;
  if (startFileExists) h.WriteStartFile("");
  app::TMainForm& form = h.Create();
  const Model& m = form.model();
  QVERIFY(m.SpiralMode);
  QCOMPARE(m.CurrentFileName, std::string("ThetraSpiral"));
  QVERIFY(!Control<QPushButton>(form, "Go")->isEnabled());
  QCOMPARE(Control<QLineEdit>(form, "FName")->text(), QStringLiteral("File Name"));
  QCOMPARE(Control<QLineEdit>(form, "EditDT")->text(), QStringLiteral("0"));
  QCOMPARE(Control<QLineEdit>(form, "EditG3")->text(), QStringLiteral("0"));
  // Taon slots are numbered from 1 to MaxTaons inclusive.
  for (int i = 1; i <= MaxTaons; ++i) QVERIFY(!m.TaonPresent[i]);
  QCOMPARE(m.Dt, 0.001L);
  QVERIFY(m.Stopped);
  // The start file exists afterwards and is empty.
  QCOMPARE(h.StartFileContent(), std::string());
  QVERIFY(h.dialogs.errors.isEmpty());
}

// The start file names a path that does not exist. The window then falls back to the easy square
// with taons 1 to 4, keeps the missing path as both CurrentFileName and StartTarget, and shows no
// error.
void StartupTest::easySquareWhenTheNamedFileIsMissing() {
  FormHarness h;
  const std::string missing = h.PathOf("gone.kvl");
  h.WriteStartFile(missing);
  app::TMainForm& form = h.Create();
  const Model& m = form.model();
  QVERIFY(!m.SpiralMode);
  QVERIFY(Control<QPushButton>(form, "Go")->isEnabled());
  QCOMPARE(Control<QLineEdit>(form, "FName")->text(), QStringLiteral("The easy square"));
  QCOMPARE(m.CurrentFileName, missing);
  QCOMPARE(m.StartTarget, missing);
  for (int i = 1; i <= 4; ++i) QVERIFY(m.TaonPresent[i]);
  QVERIFY(!m.TaonPresent[5]);
  QCOMPARE(m.GroupParams[B1], 2.718L);
  QVERIFY(h.dialogs.errors.isEmpty());
}

void StartupTest::namedConfigurationWithItsComment() {
  FormHarness h;
  // The comment sits in the .txt file next to ring.kvl. Its CRLF line ends come out as plain
  // newlines in the memo, and the trailing line end is dropped.
  FormHarness::WriteBytes(h.PathOf("ring.txt"), "first line\r\nsecond line\r\n");
  const std::string path = h.StartOn(SampleModel(), "ring.kvl");
  app::TMainForm& form = h.Create();
  const Model& m = form.model();
  QVERIFY(!m.SpiralMode);
  QCOMPARE(Control<QLineEdit>(form, "FName")->text(), QString::fromStdString(path));
  QCOMPARE(m.CurrentFileName, path);
  // The box shows the file's time step, the model runs with 0.001.
  QCOMPARE(Control<QLineEdit>(form, "EditDT")->text(), app::NumberText(0.005L));
  QCOMPARE(m.Dt, 0.001L);
  // SampleModel's B2 value is 2.5, shown in the box through the locale's number text.
  QCOMPARE(Control<QLineEdit>(form, "EditB2")->text(), app::NumberText(2.5L));
  QCOMPARE(Control<QPlainTextEdit>(form, "Comment")->toPlainText(), QStringLiteral("first line\nsecond line"));
  // Loading the comment counts as a change of the memo.
  QVERIFY(form.state().CommentChanged);
  // Opening a configuration leaves the step counter at 0.
  QCOMPARE(m.StepCounter, 0);
  QVERIFY(h.dialogs.errors.isEmpty());
}

void StartupTest::shortConfigurationReportsAndStillFinishesStartUp() {
  FormHarness h;
  const std::string path = h.PathOf("short.kvl");
  // A hundred zero bytes is too short to read as a configuration, so exactly one error dialog is
  // expected. Start-up still finishes with the path in FName.
  FormHarness::WriteBytes(path, QByteArray(100, '\0'));
  h.WriteStartFile(path);
  app::TMainForm& form = h.CreateShown();
  QCOMPARE(h.dialogs.errors, QStringList{QStringLiteral("Read beyond end of file.")});
  const Model& m = form.model();
  QVERIFY(!m.SpiralMode);
  QCOMPARE(Control<QLineEdit>(form, "FName")->text(), QString::fromStdString(path));
  // The rest of start-up ran: working steps, a stopped run and dt 0.001.
  QCOMPARE(form.state().PanStep, 5.0L);
  QCOMPARE(form.state().ZoomStep, 3.0L);
  QCOMPARE(form.state().AngleStep, 0.01L);
  QVERIFY(m.Stopped);
  QCOMPARE(m.Dt, 0.001L);
  // So one press of Go starts a run at once.
  auto* go = Control<QPushButton>(form, "Go");
  // After each step the observer presses Go again. The first step therefore stops the run, leaving
  // the counter at 1 and the button's text back at "Go".
  form.setStepObserver([&form] { form.GoClick(); });
  go->click();
  QCOMPARE(form.model().StepCounter, 1);
  QCOMPARE(go->text(), QStringLiteral("Go"));
}

// The view starts at scale 120. CenterX is half the frame width, and the Pan panel's top sits 182
// pixels above the client area's bottom. CenterY is the rounded half of that top, so the view is
// centred in the space above the panel. The editor and about box already exist, but the editor
// stays hidden.
void StartupTest::startValuesOfTheViewAndControls() {
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  QCOMPARE(form.view().ViewScale, 120.0L);
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora"));
  QCOMPARE(form.view().CenterX, form.frameGeometry().width() / 2);
  const int panTop = Control<QWidget>(form, "Pan")->y();
  QCOMPARE(panTop, Control<QWidget>(form, "Client")->height() - 182);
  QCOMPARE(form.view().CenterY, HalfRounded(panTop));
  QCOMPARE(Control<QLabel>(form, "LTime")->text(), QStringLiteral("0"));
  QVERIFY(Control<QCheckBox>(form, "FV")->isChecked());
  QVERIFY(!Control<QCheckBox>(form, "Cool")->isChecked());
  QVERIFY(form.editor() != nullptr);
  QVERIFY(form.aboutBox() != nullptr);
  QVERIFY(form.editor()->isHidden());
}

KELVORA_WINDOW_TEST(startup_test, StartupTest)
#include "startup_test.moc"
