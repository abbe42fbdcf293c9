// Go and Stop, the step counter, faults that end a run, zeroing the
// velocities and closing during a run.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/panels/panel_controls.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

// Each slot builds its own FormHarness, so no run, step count or scripted answer carries over from
// one test to the next.
class RunControlTest : public QObject {
  Q_OBJECT

 private slots:
  void goAndStopContinueTheCount();
  void stopFromTheEventQueue();
  void runningStateOfTheControls();
  void timeLabelFollowsOnlyWhenSwitchedOn();
  void arithmeticFaultEndsTheRun();
  void zeroVelocityThenCancel();
  void zeroVelocitySavesAndRemembers();
  void zeroVelocityDoesNothingForTheFigure();
  void closingDuringARunStopsAfterTheStep();
  void destroyingTheWindowEndsTheLoop();
};

// RunUntil stops at step 25; the next Go resumes there, and the observer's third call clicks Go
// again, which acts as Stop.
void RunControlTest::goAndStopContinueTheCount() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  auto* go = Control<QPushButton>(form, "Go");
  RunUntil(form, 25);
  QCOMPARE(form.model().StepCounter, 25);
  QVERIFY(form.model().Stopped);
  QVERIFY(!form.isRunning());
  // The next run continues with step 26.
  std::vector<int> seen;
  // The observer runs after each step with StepCounter already raised, so the first call of this
  // run reads 26.
  form.setStepObserver([&] {
    seen.push_back(form.model().StepCounter);
    if (seen.size() == 3) go->click();
  });
  // The click returns only once the run has ended, so seen is complete on the next line.
  go->click();
  QCOMPARE(seen, (std::vector<int>{26, 27, 28}));
  QVERIFY(h.dialogs.errors.isEmpty());
}

// The queued click is delivered only when the run processes events, so the run ending at all shows
// that it does so between steps.
void RunControlTest::stopFromTheEventQueue() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  auto* go = Control<QPushButton>(form, "Go");
  // A click waiting in the event queue is handled between two steps.
  QTimer::singleShot(0, go, [go] { go->click(); });
  go->click();
  QVERIFY(form.model().StepCounter >= 1);
  QVERIFY(form.model().Stopped);
  QCOMPARE(go->text(), QStringLiteral("Go"));
}

// On the first step Go reads Stop, the circles turn from Maroon and Lime to Red and Green, and
// Null00, Images and Daons1 are disabled; Stop restores each of them.
void RunControlTest::runningStateOfTheControls() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  auto* go = Control<QPushButton>(form, "Go");
  auto* null00 = Control<QToolButton>(form, "Null00");
  auto* images = Control<QMenu>(form, "Images");
  auto* red = Control<app::ShapeCircle>(form, "ShapeRed");
  auto* lime = Control<app::ShapeCircle>(form, "ShapeLime");
  QCOMPARE(red->BrushColor(), colors::Maroon);
  QCOMPARE(lime->BrushColor(), colors::Lime);
  bool checked = false;
  form.setStepObserver([&] {
    // Only the first call checks and clicks; any later call returns at once.
    if (checked) return;
    checked = true;
    QCOMPARE(go->text(), QStringLiteral("Stop"));
    QCOMPARE(red->BrushColor(), colors::Red);
    QCOMPARE(lime->BrushColor(), colors::Green);
    QVERIFY(!null00->isEnabled());
    QVERIFY(!images->menuAction()->isEnabled());
    // F5 ("Taons") is out of reach during a run.
    QVERIFY(!Control<QAction>(form, "Daons1")->isEnabled());
    go->click();
  });
  go->click();
  // This proves the observer ran, so the checks inside it were really made.
  QVERIFY(checked);
  QCOMPARE(go->text(), QStringLiteral("Go"));
  QCOMPARE(red->BrushColor(), colors::Maroon);
  QCOMPARE(lime->BrushColor(), colors::Lime);
  QVERIFY(null00->isEnabled());
  QVERIFY(images->menuAction()->isEnabled());
}

// With ShowTime off LTime keeps 0; switched on, it follows the run to 5; switched off again, it
// stays at 5 while the run goes on to 7.
void RunControlTest::timeLabelFollowsOnlyWhenSwitchedOn() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  auto* lTime = Control<QLabel>(form, "LTime");
  RunUntil(form, 3);
  QCOMPARE(lTime->text(), QStringLiteral("0"));
  QTest::mouseDClick(lTime, Qt::LeftButton);
  QVERIFY(form.state().ShowTime);
  RunUntil(form, 5);
  QCOMPARE(lTime->text(), QStringLiteral("5"));
  QTest::mouseDClick(lTime, Qt::LeftButton);
  RunUntil(form, 7);
  QCOMPARE(lTime->text(), QStringLiteral("5"));
}

void RunControlTest::arithmeticFaultEndsTheRun() {
  FormHarness h;
  Model m = SampleModel();
  // Two taons on the same spot: the force between them divides by zero.
  m.PosX[2] = m.PosX[1];
  m.PosY[2] = m.PosY[1];
  m.PosZ[2] = m.PosZ[1];
  const std::string path = h.StartOn(m, "clash.kvl");
  app::TMainForm& form = h.CreateShown();
  auto* go = Control<QPushButton>(form, "Go");
  int steps = 0;
  form.setStepObserver([&] { ++steps; });
  go->click();
  // No observer call means the fault came before any step was counted.
  QCOMPARE(steps, 0);
  QCOMPARE(h.dialogs.errors, QStringList{QStringLiteral("Floating point division by zero.")});
  QCOMPARE(form.model().StepCounter, 0);
  QVERIFY(!form.isRunning());
  // The button stays in its running state until it is pressed.
  QVERIFY(!form.model().Stopped);
  QCOMPARE(go->text(), QStringLiteral("Stop"));
  // This click only resets the button; no new run starts, so no second error appears.
  go->click();
  QVERIFY(form.model().Stopped);
  QCOMPARE(go->text(), QStringLiteral("Go"));
  QCOMPARE(h.dialogs.errors.size(), 1);
}

// With no save answer queued the velocities, current and next alike, are still zeroed, while both
// file names keep the opened path.
void RunControlTest::zeroVelocityThenCancel() {
  FormHarness h;
  const std::string path = h.StartOn(SampleModel(), "moving.kvl");
  app::TMainForm& form = h.CreateShown();
  QVERIFY(form.model().VelX[2] != 0);
  auto* null00 = Control<QToolButton>(form, "Null00");
  null00->click();
  QCOMPARE(h.dialogs.saveAsked, 1);
  for (int i = 1; i <= MaxTaons; ++i) {
    QCOMPARE(form.model().VelX[i], 0.0L);
    QCOMPARE(form.model().NextVelX[i], 0.0L);
  }
  QCOMPARE(null00->text(), QStringLiteral("Yes Null"));
  QCOMPARE(h.StartFileContent(), path);
  QCOMPARE(form.model().CurrentFileName, path);
}

// The queued answer makes still.kvl both the current file and the start file, written as one
// record of ConfigRecordSize bytes.
void RunControlTest::zeroVelocitySavesAndRemembers() {
  FormHarness h;
  const std::string path = h.StartOn(SampleModel(), "moving.kvl");
  app::TMainForm& form = h.CreateShown();
  const std::string saved = h.PathOf("still.kvl");
  h.dialogs.saveAnswers.push_back(QString::fromStdString(saved));
  Control<QToolButton>(form, "Null00")->click();
  QCOMPARE(form.model().CurrentFileName, saved);
  QCOMPARE(h.StartFileContent(), saved);
  QCOMPARE(FormHarness::ReadBytes(saved).size(), ConfigRecordSize);
}

// Without StartOn the form has its default model; Null00 then asks no save question and keeps its
// caption 0.
void RunControlTest::zeroVelocityDoesNothingForTheFigure() {
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  Control<QToolButton>(form, "Null00")->click();
  QCOMPARE(h.dialogs.saveAsked, 0);
  QCOMPARE(Control<QToolButton>(form, "Null00")->text(), QStringLiteral("0"));
}

void RunControlTest::closingDuringARunStopsAfterTheStep() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  auto* go = Control<QPushButton>(form, "Go");
  // StepCap ends a run that Exit failed to stop, so the test fails on the count rather than
  // hanging.
  constexpr int StepCap = 50;
  form.setStepObserver([&] {
    const int n = form.model().StepCounter;
    if (n == 2) Control<QAction>(form, "Exit1")->trigger();
    if (n >= StepCap) go->click();  // a run Exit did not stop fails below
  });
  go->click();
  // The step under way when Exit came was the last; the changed model was
  // asked about (the scripted answer discards it) and the window closed.
  QCOMPARE(form.model().StepCounter, 2);
  QCOMPARE(h.dialogs.saveChangesNames.size(), 1);
  QVERIFY(!form.isVisible());
}

// Release hands the window to the test as a raw pointer; the queued lambda deletes it at step 3,
// while GoClick's loop is still running.
void RunControlTest::destroyingTheWindowEndsTheLoop() {
  FormHarness h;
  h.WriteStartFile(h.PathOf("none.kvl"));
  h.CreateShown();
  app::TMainForm* form = h.Release();
  form->setStepObserver([form] {
    // Queued with no context object, the delete runs from the event loop, not from inside the
    // observer that is still on the stack.
    if (form->model().StepCounter == 3) QTimer::singleShot(0, [form] { delete form; });
  });
  // QPointer becomes null once the window is destroyed, so watch shows whether the delete happened
  // during GoClick.
  const QPointer<app::TMainForm> watch(form);
  // The loop sees the window go and returns without touching it.
  form->GoClick();
  QVERIFY(watch.isNull());
}

KELVORA_WINDOW_TEST(run_control_test, RunControlTest)
#include "run_control_test.moc"
