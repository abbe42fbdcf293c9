// Unsaved changes: the title shows "*" while the bytes Save would write
// differ from the file's, and the commands that drop the model ask "Save
// changes to <name>?" first. Save writes, Discard writes nothing, Cancel
// leaves everything as it was; a model equal to its file is never asked
// about.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/editor/edit_dialog.h"
#include "app/platform/locale_text.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;
using app::SaveChoice;

namespace {

// Gives the box focus first so that the Tab key press moves focus out of it; the tests read the
// title only after this, so whatever the form does when a field is left has already run.
void EnterAndLeave(QLineEdit* box, const QString& text) {
  box->setFocus(Qt::MouseFocusReason);
  box->setText(text);
  QTest::keyClick(box, Qt::Key_Tab);
}

// Looks the action up by object name through Control and triggers it, so the command's handler,
// with any question it asks, runs before Trigger returns.
void Trigger(app::TMainForm& form, const char* action) { Control<QAction>(form, action)->trigger(); }

// A command that sets the model aside, and how to tell that it went on.
struct Command {
  // Used in the data row names, as in "Open, Cancel".
  const char* name;
  // Sets up the files the command reads, before anything is compared.
  std::function<void(FormHarness&)> prepare;
  // Performs the command, queueing any dialog answer the command needs beyond the save-changes
  // question.
  std::function<void(FormHarness&, app::TMainForm&)> run;
  // True when the command was carried out, which the tests expect after Save or Discard and not
  // after Cancel.
  std::function<bool(FormHarness&, app::TMainForm&)> wentOn;
};

// Both Exit and closing the window count as carried out once the form is hidden.
bool Closed(FormHarness&, app::TMainForm& form) { return !form.isVisible(); }

// Whether the editor came up; it is closed again straight away.
bool editorCameUp = false;

// Built once; the data functions store an index into this vector and the test functions index it
// again, so both see the same order and the same entries.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"Exit", nullptr, [](FormHarness&, app::TMainForm& form) { Trigger(form, "Exit1"); }, Closed},
      {"closing the window", nullptr, [](FormHarness&, app::TMainForm& form) { form.close(); }, Closed},
      {"Open", nullptr,
       [](FormHarness& h, app::TMainForm& form) {
         // Queued so that the Open file dialog returns other.kvl without a user.
         h.dialogs.openAnswers = {h.QPathOf("other.kvl")};
         Trigger(form, "Open1");
       },
       [](FormHarness& h, app::TMainForm& form) {
         // Open went on only if the model now carries the full path of other.kvl.
         return QString::fromStdString(form.model().CurrentFileName) == h.QPathOf("other.kvl");
       }},
      {"New", nullptr,
       [](FormHarness&, app::TMainForm& form) {
         // The flag is global, so it is cleared before each run of New.
         editorCameUp = false;
         // A zero-delay timer runs on the next pass of the event loop, which is inside the
         // editor's modal loop if the editor opened. It rejects the editor so that New returns. If
         // Cancel stopped New, no editor is modal when the timer fires, so the flag stays false.
         QTimer::singleShot(0, &form, [&form] {
           if (QApplication::activeModalWidget() != form.editor()) return;
           editorCameUp = true;
           form.editor()->reject();
         });
         Trigger(form, "New1");
       },
       [](FormHarness&, app::TMainForm&) { return editorCameUp; }},
      {"Taons", [](FormHarness& h) { h.WriteStartFile(h.PathOf("other.kvl")); },
       [](FormHarness&, app::TMainForm& form) { Trigger(form, "Daons1"); },
       [](FormHarness& h, app::TMainForm& form) {
         return QString::fromStdString(form.model().CurrentFileName) == h.QPathOf("other.kvl");
       }},
      {"Spiral", nullptr, [](FormHarness&, app::TMainForm& form) { Trigger(form, "Spiral1"); },
       [](FormHarness&, app::TMainForm& form) { return form.model().SpiralMode; }},
  };
  return commands;
}

// The window on "opened.kvl", with "other.kvl" beside it to open.
app::TMainForm& WindowOnAFile(FormHarness& h) {
  // The window starts on opened.kvl; other.kvl is written beside it with Dt set to 0.125, so the
  // two files hold different models.
  h.StartOn(SampleModel(), "opened.kvl");
  Model other = SampleModel();
  other.Dt = 0.125L;
  WriteConfiguration(other, h.PathOf("other.kvl"));
  return h.CreateShown();
}

}  // namespace

// Each private slot is one Qt test; a slot ending in _data supplies the rows that the slot of the
// same name without _data runs once each.
class UnsavedChangesTest : public QObject {
  Q_OBJECT

 private slots:
  void titleFollowsTheBytes();
  void titleAfterOpenSaveAndUndo();
  void commandsAskFirst_data();
  void commandsAskFirst();
  void noQuestionForAModelEqualToItsFile_data();
  void noQuestionForAModelEqualToItsFile();
  void questionNamesTheFile_data();
  void questionNamesTheFile();
  void aRepaintRenamingTheModelIsNoChange();
  void aFailedSaveKeepsTheWindow();
  void exitDuringARunStopsThenAsks_data();
  void exitDuringARunStopsThenAsks();
  void onlySaveAsAsksBeforeReplacing();
};

void UnsavedChangesTest::titleFollowsTheBytes() {
  FormHarness h;
  app::TMainForm& form = WindowOnAFile(h);
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora"));
  auto* b2 = Control<QLineEdit>(form, "EditB2");
  const QString fileText = b2->text();
  // A value other than the file's, so the bytes Save would write differ and the title gains the
  // star.
  EnterAndLeave(b2, app::NumberText(7.25L));
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora*"));
  // Typed back to the file's value, the model equals its file again.
  EnterAndLeave(b2, fileText);
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora"));
  // A run changes the model from its first step on.
  QString titleDuringRun;
  // Records the title at every step; the second click on Go at step 2 ends the run, so the click
  // below returns.
  form.setStepObserver([&] {
    titleDuringRun = form.windowTitle();
    if (form.model().StepCounter == 2) Control<QPushButton>(form, "Go")->click();
  });
  Control<QPushButton>(form, "Go")->click();
  form.setStepObserver(nullptr);
  QCOMPARE(titleDuringRun, QStringLiteral("Kelvora*"));
  // Even stopped, the stepped model no longer equals its file.
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora*"));
}

void UnsavedChangesTest::titleAfterOpenSaveAndUndo() {
  FormHarness h;
  app::TMainForm& form = WindowOnAFile(h);
  EnterAndLeave(Control<QLineEdit>(form, "EditB2"), app::NumberText(7.25L));
  // Save writes the edited value, so model and file agree and the star goes.
  Trigger(form, "Save1");
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora"));
  // StoredModel reads the file back, proving 7.25 reached the disk.
  QCOMPARE(StoredModel(h.PathOf("opened.kvl")).GroupParams[B2], 7.25L);
  // Undo brings back the value the file no longer holds.
  Trigger(form, "Undo");
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora*"));
  // Two answers are queued: the path for the Open dialog, and Discard because the undone model
  // differs from opened.kvl.
  h.dialogs.openAnswers = {h.QPathOf("other.kvl")};
  h.dialogs.saveChangesAnswers = {SaveChoice::Discard};
  Trigger(form, "Open1");
  // The freshly opened other.kvl equals its file.
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora"));
  // Undoing the open comes back to the changed model of the first file.
  Trigger(form, "Undo");
  QCOMPARE(QString::fromStdString(form.model().CurrentFileName), h.QPathOf("opened.kvl"));
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora*"));
}

// Builds one row per command and answer: 6 commands × 3 answers give 18 rows. SaveChoice is stored
// as an int and cast back in the test.
void UnsavedChangesTest::commandsAskFirst_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("answer");
  const std::pair<const char*, SaveChoice> answers[] = {
      {"Save", SaveChoice::Save}, {"Discard", SaveChoice::Discard}, {"Cancel", SaveChoice::Cancel}};
  for (std::size_t c = 0; c < Commands().size(); ++c) {
    for (const auto& [name, answer] : answers) {
      QTest::addRow("%s, %s", Commands()[c].name, name) << int(c) << int(answer);
    }
  }
}

void UnsavedChangesTest::commandsAskFirst() {
  QFETCH(int, command);
  QFETCH(int, answer);
  // The row's index selects the same Command that named the row.
  const Command& c = Commands()[static_cast<std::size_t>(command)];
  const auto choice = static_cast<SaveChoice>(answer);
  FormHarness h;
  app::TMainForm& form = WindowOnAFile(h);
  const std::string opened = h.PathOf("opened.kvl");
  // The file's bytes before the edit, compared after Discard and Cancel, which must not write.
  const QByteArray fileBefore = FormHarness::ReadBytes(opened);
  EnterAndLeave(Control<QLineEdit>(form, "EditB2"), app::NumberText(7.25L));
  // prepare runs before the snapshot below, so the start file that Taons writes is the baseline
  // Cancel must keep.
  if (c.prepare) c.prepare(h);
  const std::string startFile = h.StartFileContent();

  // One answer only, so a second question would find none queued.
  h.dialogs.saveChangesAnswers = {choice};
  c.run(h, form);

  // Exactly one question, naming the file by its base name rather than its full path.
  QCOMPARE(h.dialogs.saveChangesNames, QStringList{QStringLiteral("opened.kvl")});
  QCOMPARE(c.wentOn(h, form), choice != SaveChoice::Cancel);
  if (choice == SaveChoice::Save) {
    // Save stores the edited 7.25 in opened.kvl.
    QCOMPARE(StoredModel(opened).GroupParams[B2], 7.25L);
  } else {
    QCOMPARE(FormHarness::ReadBytes(opened), fileBefore);
  }
  // Cancel must leave model, title and start file as they were before the command.
  if (choice == SaveChoice::Cancel) {
    QCOMPARE(form.model().GroupParams[B2], 7.25L);
    QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora*"));
    QCOMPARE(h.StartFileContent(), startFile);
  }
  // No answer may raise an error box.
  QCOMPARE(h.dialogs.errors, QStringList());
}

// Two rows per command, 12 in all: an untouched model, and one changed and typed back.
void UnsavedChangesTest::noQuestionForAModelEqualToItsFile_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<bool>("changedAndBack");
  for (std::size_t c = 0; c < Commands().size(); ++c) {
    QTest::addRow("%s, untouched", Commands()[c].name) << int(c) << false;
    QTest::addRow("%s, changed and typed back", Commands()[c].name) << int(c) << true;
  }
}

void UnsavedChangesTest::noQuestionForAModelEqualToItsFile() {
  QFETCH(int, command);
  QFETCH(bool, changedAndBack);
  const Command& c = Commands()[static_cast<std::size_t>(command)];
  FormHarness h;
  app::TMainForm& form = WindowOnAFile(h);
  const QByteArray fileBefore = FormHarness::ReadBytes(h.PathOf("opened.kvl"));
  if (changedAndBack) {
    auto* b2 = Control<QLineEdit>(form, "EditB2");
    const QString fileText = b2->text();
    EnterAndLeave(b2, app::NumberText(7.25L));
    EnterAndLeave(b2, fileText);
  }
  if (c.prepare) c.prepare(h);
  // Cancel is queued so that a question asked by mistake would also stop the command and fail
  // wentOn.
  h.dialogs.saveChangesAnswers = {SaveChoice::Cancel};
  c.run(h, form);
  QCOMPARE(h.dialogs.saveChangesNames, QStringList());
  QVERIFY(c.wentOn(h, form));
  // With no question, nothing is saved either.
  QCOMPARE(FormHarness::ReadBytes(h.PathOf("opened.kvl")), fileBefore);
}

void UnsavedChangesTest::questionNamesTheFile_data() {
  QTest::addColumn<QString>("startFile");
  QTest::addColumn<QString>("asked");
  QTest::newRow("a configuration") << "opened.kvl" << "opened.kvl";
  // An empty start file makes the form load the easy square, which has no file; the question then
  // names the model by its text instead.
  QTest::newRow("the easy square, from the spiral") << "" << "This is a stabil structur of taons";
}

void UnsavedChangesTest::questionNamesTheFile() {
  QFETCH(QString, startFile);
  QFETCH(QString, asked);
  FormHarness h;
  if (startFile.isEmpty()) {
    // The empty start file is written before the form is created, so the form reads it at
    // start-up.
    h.WriteStartFile("");
  } else {
    h.StartOn(SampleModel(), startFile);
  }
  app::TMainForm& form = h.CreateShown();
  // Only the easy-square row needs Daons1 to load the model from the start file.
  if (startFile.isEmpty()) Trigger(form, "Daons1");
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora"));
  // A value of 3 makes the model differ from its file, so Exit asks.
  EnterAndLeave(Control<QLineEdit>(form, "EditB2"), app::NumberText(3));
  h.dialogs.saveChangesAnswers = {SaveChoice::Cancel};
  Trigger(form, "Exit1");
  QCOMPARE(h.dialogs.saveChangesNames, QStringList{asked});
}

// A repaint names the model after the start file, which for the easy
// square names nothing: that is no change, and a later change is saved
// under a name the user chooses.
void UnsavedChangesTest::aRepaintRenamingTheModelIsNoChange() {
  FormHarness h;
  h.WriteStartFile("");
  app::TMainForm& form = h.CreateShown();
  Trigger(form, "Daons1");
  // The repaint leaves CurrentFileName empty and the title plain: the model still equals what it
  // was loaded from.
  form.FormPaint();
  QCOMPARE(form.model().CurrentFileName, std::string());
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora"));
  EnterAndLeave(Control<QLineEdit>(form, "EditB2"), app::NumberText(3));
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora*"));
  h.dialogs.saveChangesAnswers = {SaveChoice::Save};
  // With no file name, Save goes through the save-as dialog, which takes this queued path.
  h.dialogs.saveAnswers = {h.QPathOf("square.kvl")};
  Trigger(form, "Exit1");
  QCOMPARE(h.dialogs.saveChangesNames, QStringList{QStringLiteral("This is a stabil structur of taons")});
  // The save-as dialog is counted once, and the value lands in square.kvl.
  QCOMPARE(h.dialogs.saveAsAsked, 1);
  QCOMPARE(StoredModel(h.PathOf("square.kvl")).GroupParams[B2], 3.0L);
  QVERIFY(!form.isVisible());
}

void UnsavedChangesTest::aFailedSaveKeepsTheWindow() {
  FormHarness h;
  // The file lives in a subdirectory so that deleting the directory below makes the save fail.
  QDir(h.QPathOf(QString())).mkpath(QStringLiteral("gone"));
  const std::string path = h.StartOn(SampleModel(), "gone/opened.kvl");
  app::TMainForm& form = h.CreateShown();
  EnterAndLeave(Control<QLineEdit>(form, "EditB2"), app::NumberText(7.25L));
  // Removing "gone" leaves opened.kvl no place to be written.
  QVERIFY(QDir(h.QPathOf("gone")).removeRecursively());
  h.dialogs.saveChangesAnswers = {SaveChoice::Save};
  Trigger(form, "Exit1");
  // One error box, and the window, edited value and star all stay.
  QCOMPARE(h.dialogs.errors.size(), 1);
  QVERIFY(form.isVisible());
  QCOMPARE(form.model().GroupParams[B2], 7.25L);
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora*"));
  // The failed save created no file.
  QVERIFY(!QFile::exists(QString::fromStdString(path)));
}

void UnsavedChangesTest::exitDuringARunStopsThenAsks_data() {
  QTest::addColumn<int>("answer");
  QTest::newRow("Discard closes") << int(SaveChoice::Discard);
  QTest::newRow("Cancel stays") << int(SaveChoice::Cancel);
}

void UnsavedChangesTest::exitDuringARunStopsThenAsks() {
  QFETCH(int, answer);
  const auto choice = static_cast<SaveChoice>(answer);
  FormHarness h;
  app::TMainForm& form = WindowOnAFile(h);
  auto* go = Control<QPushButton>(form, "Go");
  // A safety stop: if Exit did not end the run, Go is clicked at step 50, and the StepCounter
  // check below fails.
  constexpr int StepCap = 50;
  int askedAtStep = -1;
  // whileOpen runs while the question is shown and records the step the model had reached then.
  h.dialogs.whileOpen = [&] { askedAtStep = form.model().StepCounter; };
  h.dialogs.saveChangesAnswers = {choice};
  form.setStepObserver([&] {
    // Exit comes from inside the step observer, during step 2.
    if (form.model().StepCounter == 2) Trigger(form, "Exit1");
    if (form.model().StepCounter >= StepCap) go->click();  // a run that does not stop fails below
  });
  go->click();
  form.setStepObserver(nullptr);
  // The step under way when Exit came was the last.
  QCOMPARE(form.model().StepCounter, 2);
  // The question came only after the run had stopped at step 2.
  QCOMPARE(askedAtStep, 2);
  QVERIFY(!form.isRunning());
  // Discard closes the window; Cancel keeps it shown.
  QCOMPARE(form.isVisible(), choice == SaveChoice::Cancel);
  // The button's text is back to "Go", as when no run is under way.
  QCOMPARE(go->text(), QStringLiteral("Go"));
}

void UnsavedChangesTest::onlySaveAsAsksBeforeReplacing() {
  FormHarness h;
  app::TMainForm& form = WindowOnAFile(h);
  // Save As to the existing other.kvl counts one save dialog and one saveAsAsked.
  h.dialogs.saveAnswers = {h.QPathOf("other.kvl")};
  Trigger(form, "Saveas1");
  QCOMPARE(h.dialogs.saveAsked, 1);
  QCOMPARE(h.dialogs.saveAsAsked, 1);
  h.dialogs.saveAnswers = {h.QPathOf("other.kvl")};
  // Null00 takes a save answer too, counted in saveAsked, but leaves saveAsAsked at 1.
  Control<QToolButton>(form, "Null00")->click();
  QCOMPARE(h.dialogs.saveAsked, 2);
  QCOMPARE(h.dialogs.saveAsAsked, 1);
  // After Save As the model equals other.kvl, so the title stays plain.
  QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora"));
}

KELVORA_WINDOW_TEST(unsaved_changes_test, UnsavedChangesTest)
#include "unsaved_changes_test.moc"
