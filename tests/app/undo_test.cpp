// Edit > Undo and Redo: every command that changes the model can be taken
// back, one entry per command and one per run, bringing back the model,
// its file name and box and the step counter, but never the start file or
// a file on disk. The parameter boxes keep their own text undo.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <functional>
#include <QMenuBar>

#include "app/editor/edit_dialog.h"
#include "app/platform/locale_text.h"
#include "app/window/model_snapshot.h"
#include "common/model_fixtures.h"
#include "support/editor_test_model.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// What an undo must bring back, as the user sees it.
struct Seen {
  // The bytes app::SaveBytes gives for the model, so that every field Save would write is
  // compared, not only the ones shown.
  QByteArray savedBytes;  // what Save would write
  std::string fileName;
  QString fileBox;
  QString counterLabel;
  int counter = 0;
  bool spiral = false;
  QString dtBox;
  QStringList parameterBoxes;

  // The defaulted equality only serves to check that a command changed something; Same reports the
  // differences themselves.
  bool operator==(const Seen&) const = default;
};

// The x87 "indefinite" quiet NaN a failed operation leaves behind.
Extended QuietNan() {
  const std::uint64_t significand = 0xC000000000000000;
  const std::uint16_t signExponent = 0xFFFF;
  // The eight significand bytes go to the start of v and the two sign-and-exponent bytes right
  // after them, at offset 8.
  Extended v = 0;
  std::memcpy(&v, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &signExponent, 2);
  return v;
}

QByteArray SaveBytesOf(const Model& m) {
  const ConfigRecordBuffer bytes = app::SaveBytes(m);
  // Copied into a QByteArray so that Seen can compare the bytes with ==.
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Compares field by field, so that a failure names what differs.
void Same(const Seen& actual, const Seen& expected) {
  // A failing QCOMPARE returns only from Same, which is why callers use QCOMPARE_SEEN to end the
  // test as well.
  QCOMPARE(actual.fileName, expected.fileName);
  QCOMPARE(actual.fileBox, expected.fileBox);
  QCOMPARE(actual.counter, expected.counter);
  QCOMPARE(actual.counterLabel, expected.counterLabel);
  QCOMPARE(actual.spiral, expected.spiral);
  QCOMPARE(actual.dtBox, expected.dtBox);
  QCOMPARE(actual.parameterBoxes, expected.parameterBoxes);
  QVERIFY(actual.savedBytes == expected.savedBytes);
}

// QVERIFY for Same, ending the test at its first difference.
#define QCOMPARE_SEEN(actual, expected)      \
  do {                                       \
    Same(actual, expected);                  \
    if (QTest::currentTestFailed()) return;  \
  } while (false)

QStringList ParameterBoxTexts(app::TMainForm& form) {
  QStringList texts;
  // Six letters times three groups is eighteen boxes, named like EditB2 and read in a fixed order
  // so that lists compare position by position.
  for (const char letter : {'A', 'B', 'C', 'D', 'F', 'G'}) {
    for (int group = 1; group <= 3; ++group) {
      texts << Control<QLineEdit>(form, QStringLiteral("Edit%1%2").arg(QLatin1Char(letter)).arg(group).toLatin1().constData())->text();
    }
  }
  return texts;
}

Seen SeenIn(app::TMainForm& form) {
  const Model& m = form.model();
  // Listed in Seen's field order, since the braces fill the fields by position.
  return {SaveBytesOf(m),
          m.CurrentFileName,
          Control<QLineEdit>(form, "FName")->text(),
          Control<QLabel>(form, "LTime")->text(),
          m.StepCounter,
          m.SpiralMode,
          Control<QLineEdit>(form, "EditDT")->text(),
          ParameterBoxTexts(form)};
}

// Focuses a box as a click would, types `text` over it and leaves with Tab.
void EnterAndLeave(QLineEdit* box, const QString& text) {
  // Leaving the box with Tab is what commits the text to the model and makes an undo entry, which
  // the dt and parameter cases rely on.
  box->setFocus(Qt::MouseFocusReason);
  box->setText(text);
  QTest::keyClick(box, Qt::Key_Tab);
}

void Trigger(app::TMainForm& form, const char* action) { Control<QAction>(form, action)->trigger(); }

// The editor's OK with a new dt, saved as `path`.
void SaveFromEditor(FormHarness& h, app::TMainForm& form, const QString& path) {
  // Replaces the queue with the one answer the editor's save dialog takes.
  h.dialogs.saveAnswers = {path};
  // Queued before New, which opens the editor modally and returns only after OK has closed it.
  app::testing::WhenEditorOpens(form, [](app::TEditDlg& editor) {
    // Typed writes the decimal separator of the current locale, as the user would.
    app::testing::BoxOf(editor, QStringLiteral("EditDT"))->setText(app::testing::Typed("0.004"));
    editor.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
  });
  Trigger(form, "New1");
}

struct UndoCase {
  const char* name;
  // How the window starts: on "opened.kvl" or, when false, on the spiral.
  bool startOnFile;
  std::function<void(FormHarness&, app::TMainForm&)> change;
};

const std::vector<UndoCase>& UndoCases() {
  static const std::vector<UndoCase> cases = {
      {"dt box", true,
       [](FormHarness&, app::TMainForm& form) {
         EnterAndLeave(Control<QLineEdit>(form, "EditDT"), app::NumberText(0.25L));
       }},
      {"parameter box", true,
       [](FormHarness&, app::TMainForm& form) {
         EnterAndLeave(Control<QLineEdit>(form, "EditC2"), app::NumberText(7.25L));
       }},
      {"editor save", true,
       [](FormHarness& h, app::TMainForm& form) { SaveFromEditor(h, form, h.QPathOf("edited.kvl")); }},
      {"zero velocities", true,
       [](FormHarness& h, app::TMainForm& form) {
         // Null00 asks for a file to save the stilled model to, and the queued answer gives it
         // one.
         h.dialogs.saveAnswers = {h.QPathOf("still.kvl")};
         Control<QToolButton>(form, "Null00")->click();
       }},
      {"zero velocities, save cancelled", true,
       [](FormHarness&, app::TMainForm& form) { Control<QToolButton>(form, "Null00")->click(); }},
      {"easy square from the spiral", false,
       [](FormHarness&, app::TMainForm& form) { Trigger(form, "Daons1"); }},

      {"spiral", true, [](FormHarness&, app::TMainForm& form) { Trigger(form, "Spiral1"); }},
      {"open", true,
       [](FormHarness& h, app::TMainForm& form) {
         Model other = SampleModel();
         // The changed dt makes the opened model differ from SampleModel, which is already on
         // screen.
         other.Dt = 0.125L;
         WriteConfiguration(other, h.PathOf("other.kvl"));
         h.dialogs.openAnswers = {h.QPathOf("other.kvl")};
         Trigger(form, "Open1");
       }},
      {"open of a missing file", true,
       [](FormHarness& h, app::TMainForm& form) {
         // The file is never written, yet the test still requires the failed open to change what
         // is seen and make an entry.
         h.dialogs.openAnswers = {h.QPathOf("missing.kvl")};
         Trigger(form, "Open1");
       }},
      {"run", true, [](FormHarness&, app::TMainForm& form) { RunUntil(form, 5); }},
  };
  return cases;
}

}  // namespace

class UndoTest : public QObject {
  Q_OBJECT

 private slots:
  void undoAndRedoEachCommand_data();
  void undoAndRedoEachCommand();
  void entriesUndoneInTurn();
  void aRunIsOneEntryAndUndoWaitsForItsEnd();
  void aFaultedRunIsUndoneToItsStart();
  void undoKeepsAHundredEntries();
  void ctrlZInAParameterBoxUndoesItsText_data();
  void ctrlZInAParameterBoxUndoesItsText();
  void ctrlZElsewhereIsEditUndo();
  void editMenuSitsBetweenFileAndView();
};

void UndoTest::undoAndRedoEachCommand_data() {
  QTest::addColumn<int>("index");
  // Rows are named after the cases, and the index picks the case back out.
  for (std::size_t i = 0; i < UndoCases().size(); ++i) QTest::newRow(UndoCases()[i].name) << int(i);
}

void UndoTest::undoAndRedoEachCommand() {
  QFETCH(int, index);
  const UndoCase& c = UndoCases()[static_cast<std::size_t>(index)];
  FormHarness h;
  std::string opened;
  if (c.startOnFile) {
    opened = h.StartOn(SampleModel(), "opened.kvl");
  } else {
    h.WriteStartFile("");
  }
  app::TMainForm& form = h.CreateShown();
  auto* undo = Control<QAction>(form, "Undo");
  auto* redo = Control<QAction>(form, "Redo");
  // Opening the start configuration leaves no entry, so Undo starts disabled.
  QVERIFY(!undo->isEnabled());
  const Seen before = SeenIn(form);

  c.change(h, form);
  const Seen after = SeenIn(form);
  // Without this a case that does nothing would pass, since undoing nothing restores the same
  // state.
  QVERIFY2(!(after == before), "the command changed nothing");
  // The files are read after the command, so undo and redo are checked to leave them just as the
  // command did.
  const std::string startFile = h.StartFileContent();
  const QByteArray openedBytes = opened.empty() ? QByteArray() : FormHarness::ReadBytes(opened);

  QVERIFY(undo->isEnabled());
  undo->trigger();
  QCOMPARE_SEEN(SeenIn(form), before);
  // One command is exactly one entry: after one undo nothing is left to undo.
  QVERIFY(!undo->isEnabled());
  QVERIFY(redo->isEnabled());
  redo->trigger();
  QCOMPARE_SEEN(SeenIn(form), after);
  QVERIFY(undo->isEnabled());
  QVERIFY(!redo->isEnabled());
  // Neither touched a file.
  QCOMPARE(h.StartFileContent(), startFile);
  // Checked only when the window started on a file.
  if (!opened.empty()) QCOMPARE(FormHarness::ReadBytes(opened), openedBytes);
}

// Taons from the spiral, then a parameter: two entries, undone newest
// first, each bringing back the boxes as they were.
void UndoTest::entriesUndoneInTurn() {
  FormHarness h;
  h.WriteStartFile("");
  app::TMainForm& form = h.CreateShown();
  const Seen spiral = SeenIn(form);
  Trigger(form, "Daons1");
  const Seen square = SeenIn(form);
  auto* b2 = Control<QLineEdit>(form, "EditB2");
  b2->setFocus(Qt::MouseFocusReason);
  // Selecting all first makes the typed 3 replace the whole text.
  b2->selectAll();
  QTest::keyClicks(b2, QStringLiteral("3"));
  // Clicking another box leaves B2, which commits the 3.
  QTest::mouseClick(Control<QLineEdit>(form, "EditC2"), Qt::LeftButton);
  const Seen changed = SeenIn(form);
  QCOMPARE(form.model().GroupParams[B2], 3.0L);
  // The '*' marks the unsaved change; undoing back to the square clears it.
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora*"));
  Trigger(form, "Undo");
  QCOMPARE_SEEN(SeenIn(form), square);
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora"));
  Trigger(form, "Undo");
  QCOMPARE_SEEN(SeenIn(form), spiral);
  Trigger(form, "Redo");
  QCOMPARE_SEEN(SeenIn(form), square);
  Trigger(form, "Redo");
  QCOMPARE_SEEN(SeenIn(form), changed);
}

void UndoTest::aRunIsOneEntryAndUndoWaitsForItsEnd() {
  FormHarness h;
  h.StartOn(SampleModel(), "opened.kvl");
  app::TMainForm& form = h.CreateShown();
  auto* undo = Control<QAction>(form, "Undo");
  // The label follows the run's counter once double-clicked.
  QTest::mouseDClick(Control<QLabel>(form, "LTime"), Qt::LeftButton);
  const Seen atStart = SeenIn(form);
  // The first run stops at step 3 and makes one entry.
  RunUntil(form, 3);
  const Seen afterFirst = SeenIn(form);
  // Undo is offered only between runs, whatever the stack holds.
  bool undoOfferedDuringRun = true;
  form.setStepObserver([&] {
    undoOfferedDuringRun = undo->isEnabled();
    // The second run goes on from the first run's 3 and stops at 7.
    if (form.model().StepCounter == 7) Control<QPushButton>(form, "Go")->click();
  });
  Control<QPushButton>(form, "Go")->click();
  form.setStepObserver(nullptr);
  QVERIFY(!undoOfferedDuringRun);
  QCOMPARE(form.model().StepCounter, 7);
  undo->trigger();
  QCOMPARE_SEEN(SeenIn(form), afterFirst);
  // The label shows the restored counter as well.
  QCOMPARE(Control<QLabel>(form, "LTime")->text(), QStringLiteral("3"));
  undo->trigger();
  // Two runs, two entries: the second undo reaches the start and empties the stack.
  QCOMPARE_SEEN(SeenIn(form), atStart);
  QVERIFY(!undo->isEnabled());
}

// With the FV rules off a NaN spreads quietly; switched on during the run,
// the next step faults. The run's entry takes the window back to Go.
void UndoTest::aFaultedRunIsUndoneToItsStart() {
  FormHarness h;
  Model m = SampleModel();
  // Taon 3's y position holds the NaN from the first step.
  m.PosY[3] = QuietNan();
  h.StartOn(m, "nan.kvl");
  app::TMainForm& form = h.CreateShown();
  auto* fv = Control<QCheckBox>(form, "FV");
  auto* go = Control<QPushButton>(form, "Go");
  // With FV off the NaN spreads through the first steps without a fault.
  fv->setChecked(false);
  const Seen atStart = SeenIn(form);
  // The cap stops the run if no fault ever comes, so the test cannot run forever.
  constexpr int StepCap = 20;
  form.setStepObserver([&] {
    // Turning FV on at step 3 makes the next step fault.
    if (form.model().StepCounter == 3) fv->setChecked(true);
    if (form.model().StepCounter >= StepCap) go->click();
  });
  go->click();
  form.setStepObserver(nullptr);
  // Exactly one error box, with the text for the fault.
  QCOMPARE(h.dialogs.errors, QStringList{QStringLiteral("Invalid floating point operation.")});
  // After the fault the button still reads Stop.
  QCOMPARE(go->text(), QStringLiteral("Stop"));

  // Undo brings back the stopped state from before the run: Go shows again and Null00 is enabled.
  Control<QAction>(form, "Undo")->trigger();
  QCOMPARE_SEEN(SeenIn(form), atStart);
  QVERIFY(form.model().Stopped);
  QCOMPARE(go->text(), QStringLiteral("Go"));
  QVERIFY(Control<QToolButton>(form, "Null00")->isEnabled());
  // And the restored model runs again, stopping where asked.
  fv->setChecked(false);
  // Stops at step 2, showing that the restored model steps normally.
  RunUntil(form, 2);
  QCOMPARE(form.model().StepCounter, 2);
}

void UndoTest::undoKeepsAHundredEntries() {
  FormHarness h;
  h.StartOn(SampleModel(), "opened.kvl");
  app::TMainForm& form = h.CreateShown();
  auto* dt = Control<QLineEdit>(form, "EditDT");
  // Five more changes than the hundred entries that are kept.
  constexpr int Changes = 105;
  // Change k types dt k, so undoing entry k takes dt from k back to k - 1.
  for (int k = 1; k <= Changes; ++k) EnterAndLeave(dt, QString::number(k));
  auto* undo = Control<QAction>(form, "Undo");
  int undone = 0;
  // The second bound ends the loop even if Undo never turns disabled.
  while (undo->isEnabled() && undone <= Changes) {
    undo->trigger();
    ++undone;
  }
  // After 105 changes, 100 undos reach the state before the sixth change, whose dt is 5 = Changes
  // - 100.
  QCOMPARE(undone, 100);
  // The oldest entries are gone: the earliest dt left is the fifth one typed.
  QCOMPARE(form.model().Dt, static_cast<Extended>(Changes - 100));
}

void UndoTest::ctrlZInAParameterBoxUndoesItsText_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<bool>("takesUndo");
  // The boxes that take only number keys let Ctrl+Z do nothing, as before.
  QTest::newRow("dt box, filtered") << "EditDT" << false;
  QTest::newRow("A1, filtered") << "EditA1" << false;
  QTest::newRow("B2") << "EditB2" << true;
  QTest::newRow("G3") << "EditG3" << true;
}

void UndoTest::ctrlZInAParameterBoxUndoesItsText() {
  QFETCH(QString, box);
  QFETCH(bool, takesUndo);
  FormHarness h;
  h.StartOn(SampleModel(), "opened.kvl");
  app::TMainForm& form = h.CreateShown();
  // The window is made active so that key presses reach its boxes and shortcuts as a user's would.
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  // F1 is neither box under test, so its entry stays apart from the text being typed there.
  EnterAndLeave(Control<QLineEdit>(form, "EditF1"), app::NumberText(0.5L));  // one entry on the stack
  const Seen changed = SeenIn(form);
  auto* edit = Control<QLineEdit>(form, box.toLatin1().constData());
  edit->setFocus(Qt::MouseFocusReason);
  const QString shown = edit->text();
  // The cursor goes to the end with no selection, so the 7 is appended to the shown text.
  edit->end(false);
  QTest::keyClicks(edit, QStringLiteral("7"));
  QCOMPARE(edit->text(), shown + "7");
  // A box with its own text undo takes back the 7; a filtered box keeps it.
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit->text(), takesUndo ? shown : shown + "7");
  // The window's entry is still there for Edit > Undo.
  QCOMPARE(form.model().GroupParams[F1], 0.5L);
  QVERIFY(Control<QAction>(form, "Undo")->isEnabled());
  // Restoring the text without leaving the box makes no entry, so the window should again match
  // the state after F1 was changed.
  edit->setText(shown);
  QCOMPARE_SEEN(SeenIn(form), changed);
}

void UndoTest::ctrlZElsewhereIsEditUndo() {
  FormHarness h;
  h.StartOn(SampleModel(), "opened.kvl");
  app::TMainForm& form = h.CreateShown();
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  const Extended fileDt = form.model().Dt;
  EnterAndLeave(Control<QLineEdit>(form, "EditDT"), app::NumberText(0.5L));
  QCOMPARE(form.model().Dt, 0.5L);
  // FName, though a line edit, and the table both pass Ctrl+Z and Ctrl+Shift+Z on to Edit > Undo
  // and Redo.
  for (const char* name : {"FName", "DaonsTable"}) {
    Control<QWidget>(form, name)->setFocus(Qt::MouseFocusReason);
    // Sent to whichever widget has focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.model().Dt, fileDt);
    // Redo puts the typed dt back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.model().Dt, 0.5L);
  }
}

void UndoTest::editMenuSitsBetweenFileAndView() {
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  QStringList titles;
  // The '&' access-key marks are stripped, and only the first three bar entries are checked.
  for (QAction* bar : form.menuBar()->actions()) titles << bar->text().remove(QLatin1Char('&'));
  QCOMPARE(titles.mid(0, 3), (QStringList{"File", "Edit", "View"}));
  QAction* undo = MenuItem(form, QStringLiteral("Edit"), QStringLiteral("Undo"));
  QAction* redo = MenuItem(form, QStringLiteral("Edit"), QStringLiteral("Redo"));
  QVERIFY(undo && redo);
  // The shortcuts the other tests press by hand.
  QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  QCOMPARE(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
}

// Registers the class as undo_test in place of QTEST_MAIN; the .moc include after it is needed for
// the Q_OBJECT class in this file.
KELVORA_WINDOW_TEST(undo_test, UndoTest)
#include "undo_test.moc"
