// File > New: the editor opens modally on the current model and the main
// window goes on with the configuration it saved; during a run the run
// waits while the editor is open.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <vector>

#include "app/editor/edit_dialog.h"
#include "app/platform/locale_text.h"
#include "support/editor_test_model.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;
using kelvora::app::TEditDlg;
using kelvora::app::testing::WhenEditorOpens;

namespace {

void Press(TEditDlg& editor, const char* name) {
  editor.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

QLineEdit* EditorBox(TEditDlg& editor, const char* name) {
  return app::testing::BoxOf(editor, QString::fromLatin1(name));
}

QLineEdit* PanelBox(app::TMainForm& form, const char* name) {
  return Control<QWidget>(form, "Panel1")->findChild<QLineEdit*>(QString::fromLatin1(name));
}

}  // namespace

class EditorNewTest : public QObject {
  Q_OBJECT

 private slots:
  void newContinuesWithSavedConfiguration();
  void newCancelledLeavesTheWindowAsItWas();
  void newDuringARunPausesTheRun();
};

void EditorNewTest::newContinuesWithSavedConfiguration() {
  FormHarness h;
  h.WriteStartFile("");  // start-up shows the figure
  app::TMainForm& form = h.CreateShown();
  QVERIFY(form.model().SpiralMode);
  QVERIFY(!Control<QPushButton>(form, "Go")->isEnabled());
  form.model().StepCounter = 17;
  const QString saved = h.QPathOf("edited.kvl");
  h.dialogs.saveAnswers = {saved};

  bool wasModal = false;
  WhenEditorOpens(form, [&](TEditDlg& editor) {
    wasModal = editor.isModal() && editor.isVisible();
    EditorBox(editor, "EditX")->setText("2");
    Press(editor, "Submit");
    EditorBox(editor, "EditDT")->setText(app::testing::Typed("0.004"));
    Press(editor, "OKBtn");
  });
  Control<QAction>(form, "New1")->trigger();

  QVERIFY(wasModal);
  QVERIFY(!form.editor()->isVisible());
  QCOMPARE(h.dialogs.errors, QStringList());
  const Model& m = form.model();
  QVERIFY(!m.SpiralMode);
  QVERIFY(Control<QPushButton>(form, "Go")->isEnabled());
  QVERIFY(Control<QWidget>(form, "Null00")->isEnabled());
  QCOMPARE(Control<QLineEdit>(form, "FName")->text(), saved);
  QCOMPARE(m.StepCounter, 0);
  QCOMPARE(Control<QLabel>(form, "LTime")->text(), QStringLiteral("0"));
  QCOMPARE(QString::fromStdString(m.CurrentFileName), saved);
  QCOMPARE(QString::fromStdString(h.StartFileContent()), saved);
  QCOMPARE(m.Dt, app::ReadNumber(app::testing::Typed("0.004")));
  QCOMPARE(PanelBox(form, "EditDT")->text(), app::NumberText(m.Dt));
  QCOMPARE(m.PosX[1], 2.0L);
  if (m.TaonPresent[1] != 0) QCOMPARE(m.SceneX[1], 2.0L);
  QCOMPARE(FormHarness::ReadBytes(saved.toStdString()).size(), ConfigRecordSize);
}

void EditorNewTest::newCancelledLeavesTheWindowAsItWas() {
  FormHarness h;
  h.WriteStartFile("");
  app::TMainForm& form = h.CreateShown();
  form.model().StepCounter = 17;
  const QString fileNameShown = Control<QLineEdit>(form, "FName")->text();
  // Opened with New's shortcut F2.
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  WhenEditorOpens(form, [&](TEditDlg& editor) {
    EditorBox(editor, "EditX")->setText("5");
    Press(editor, "Submit");
    Press(editor, "CancelBtn");
  });
  QTest::keyClick(&form, Qt::Key_F2);
  QCOMPARE(form.editor()->result(), int(QDialog::Rejected));

  QVERIFY(form.model().SpiralMode);
  QVERIFY(!Control<QPushButton>(form, "Go")->isEnabled());
  QCOMPARE(form.model().StepCounter, 17);
  QCOMPARE(Control<QLineEdit>(form, "FName")->text(), fileNameShown);
  QCOMPARE(h.dialogs.saveAsked, 0);
  // "&Yes" wrote into the model all the same.
  QCOMPARE(form.model().PosX[1], 5.0L);
}

void EditorNewTest::newDuringARunPausesTheRun() {
  FormHarness h;
  const std::string config = h.StartOn(SampleModel(), "square.kvl");
  app::TMainForm& form = h.CreateShown();
  QVERIFY(!form.model().SpiralMode);
  auto* go = Control<QPushButton>(form, "Go");
  h.dialogs.saveAnswers = {h.QPathOf("during.kvl")};

  std::vector<int> seen;
  int countWhileOpen = -1;
  int countAfterWait = -1;
  bool runningWhileOpen = false;
  int countAfterNew = -1;
  form.setStepObserver([&] {
    seen.push_back(form.model().StepCounter);
    if (seen.size() == 3) {
      // New arrives like a key press: between two steps. Its timer comes
      // first, so the editor is open when the interaction's timer fires.
      QTimer::singleShot(0, &form, [&form] { Control<QAction>(form, "New1")->trigger(); });
      WhenEditorOpens(form, [&](TEditDlg& editor) {
        countWhileOpen = form.model().StepCounter;
        runningWhileOpen = form.isRunning();
        QTest::qWait(150);
        countAfterWait = form.model().StepCounter;
        // New ends by showing the parameters; the changed dt shows when the
        // counter has just been reset, before the run's next step.
        EditorBox(editor, "EditDT")->setText(app::testing::Typed("0.004"));
        QObject::connect(PanelBox(form, "EditDT"), &QLineEdit::textChanged, &form, [&] {
          if (countAfterNew < 0) countAfterNew = form.model().StepCounter;
        });
        Press(editor, "OKBtn");
      });
    }
    if (seen.size() == 6) go->click();
  });
  go->click();

  QCOMPARE(h.dialogs.errors, QStringList());
  QVERIFY(runningWhileOpen);
  QCOMPARE(countWhileOpen, 3);
  QCOMPARE(countAfterWait, 3);  // no step while the editor was open
  QCOMPARE(countAfterNew, 0);   // New reset the counter ...
  // ... and the run went on with its own count.
  QCOMPARE(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  QVERIFY(form.model().Stopped);
  QCOMPARE(QString::fromStdString(h.StartFileContent()), h.QPathOf("during.kvl"));
  QCOMPARE(form.model().Dt, app::ReadNumber(app::testing::Typed("0.004")));
}

KELVORA_WINDOW_TEST(editor_new_test, EditorNewTest)
#include "editor_new_test.moc"
