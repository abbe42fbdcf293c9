// Step makes exactly the step a run makes (counter, drawing, bits), only
// between runs and never for the figure; the drawing rate decides only how
// often a run draws: at the display's rate at most one drawing per
// sixtieth of a second, the last step always drawn, and the run's bits the
// same as when every step is drawn.

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstring>

#include "app/window/draw_rate.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;
using app::DrawRate;
using namespace std::chrono_literals;

namespace {

// Every bit of the run's state: positions, velocities, their next values
// and the scene coordinates of every slot, then the counter.
QByteArray StateBits(const Model& m) {
  QByteArray bits;
  for (const auto* values : {&m.PosX, &m.PosY, &m.PosZ, &m.VelX, &m.VelY, &m.VelZ, &m.NextPosX, &m.NextPosY,
                             &m.NextPosZ, &m.NextVelX, &m.NextVelY, &m.NextVelZ, &m.SceneX, &m.SceneY, &m.SceneZ}) {
    for (const Extended& v : *values) bits.append(reinterpret_cast<const char*>(&v), 10);
  }
  bits.append(QByteArray::number(m.StepCounter));
  return bits;
}

// The clock the drawing rate reads, set by the test.
struct TestClock {
  DrawRate::Clock::time_point now{};
  TestClock() {
    DrawRate::SetClock([this] { return now; });
  }
  ~TestClock() { DrawRate::SetClock(nullptr); }
};

// A window on the sample configuration, ready to run.
app::TMainForm& SampleWindow(FormHarness& h) {
  h.StartOn(SampleModel(), QStringLiteral("sample.kvl"));
  app::TMainForm& form = h.CreateShown();
  return form;
}

// Where taon 2 was drawn last: it moves every step, so the drawing of each
// step puts it somewhere new.
Extended DrawnX(app::TMainForm& form) { return form.view().ViewX[2]; }

void ChooseRate(app::TMainForm& form, const char* item) {
  Control<QAction>(form, item)->trigger();
  QVERIFY(Control<QAction>(form, item)->isChecked());
}

}  // namespace

class StepAndDrawRateTest : public QObject {
  Q_OBJECT

 private slots:
  // The rate itself, on a clock the test sets: milliseconds of the steps
  // and which of them are drawn.
  void rateDrawsAtMostSixtyPerSecond_data() {
    QTest::addColumn<bool>("displayRate");
    QTest::addColumn<QList<int>>("stepTimes");
    QTest::addColumn<QList<bool>>("drawn");
    QTest::addRow("every step, no time passing")
        << false << QList<int>{0, 0, 0} << QList<bool>{true, true, true};
    QTest::addRow("display rate, no time passing: only the first")
        << true << QList<int>{0, 0, 0, 0} << QList<bool>{true, false, false, false};
    QTest::addRow("display rate, 5 ms steps: every fourth")
        << true << QList<int>{0, 5, 10, 15, 20, 25, 30, 35, 40}
        << QList<bool>{true, false, false, false, true, false, false, false, true};
    QTest::addRow("display rate, 16 ms steps: every other")
        << true << QList<int>{0, 16, 32, 48} << QList<bool>{true, false, true, false};
    QTest::addRow("display rate, 17 ms steps: all")
        << true << QList<int>{0, 17, 34} << QList<bool>{true, true, true};
  }
  void rateDrawsAtMostSixtyPerSecond() {
    QFETCH(bool, displayRate);
    QFETCH(QList<int>, stepTimes);
    QFETCH(QList<bool>, drawn);
    TestClock clock;
    DrawRate rate;
    rate.SetMode(displayRate ? DrawRate::Mode::DisplayRate : DrawRate::Mode::EveryStep);
    rate.StartRun();
    QList<bool> made;
    for (int ms : stepTimes) {
      clock.now = DrawRate::Clock::time_point(std::chrono::milliseconds(ms));
      made << rate.DrawThisStep();
    }
    QCOMPARE(made, drawn);
    QCOMPARE(rate.Owed(), !drawn.back());
  }

  void aSecondOfSteps() {
    TestClock clock;
    DrawRate rate;
    rate.SetMode(DrawRate::Mode::DisplayRate);
    rate.StartRun();
    int drawings = 0;
    for (int us = 0; us < 1'000'000; us += 250) {
      clock.now = DrawRate::Clock::time_point(std::chrono::microseconds(us));
      if (rate.DrawThisStep()) ++drawings;
    }
    QVERIFY2(drawings <= 60 && drawings >= 59, qPrintable(QString::number(drawings)));
  }

  void owedDrawingAndNewRun() {
    TestClock clock;
    DrawRate rate;
    rate.SetMode(DrawRate::Mode::DisplayRate);
    rate.StartRun();
    QVERIFY(rate.DrawThisStep());
    QVERIFY(!rate.DrawThisStep());
    QVERIFY(rate.Owed());
    rate.Drawn();
    QVERIFY(!rate.Owed());
    // A drawing made for the owed step counts for the rate too.
    clock.now += 10ms;
    QVERIFY(!rate.DrawThisStep());
    // A new run draws its first step whatever the time.
    rate.StartRun();
    QVERIFY(!rate.Owed());
    QVERIFY(rate.DrawThisStep());
  }

  void menuOffersBothRatesEveryStepFirst() {
    FormHarness h;
    app::TMainForm& form = SampleWindow(h);
    auto* every = MenuItem(form, "View", "Draw every step");
    auto* display = MenuItem(form, "View", "Draw at display rate");
    QVERIFY(every && display);
    QVERIFY(every->isChecked() && !display->isChecked());
    display->trigger();
    QVERIFY(!every->isChecked() && display->isChecked());
    every->trigger();
    QVERIFY(every->isChecked() && !display->isChecked());
  }

  // Twelve steps with each rate: the same bits; every step drawn, or (with
  // no time passing) only the first and, once stopped, the last.
  void rateChangesOnlyTheDrawing() {
    TestClock clock;
    QByteArray bits[2];
    Extended finalX[2]{};
    for (const bool displayRate : {false, true}) {
      FormHarness h;
      app::TMainForm& form = SampleWindow(h);
      ChooseRate(form, displayRate ? "DrawAtDisplayRate" : "DrawEveryStep");
      const Extended before = DrawnX(form);
      QList<Extended> drawnX;
      form.setStepObserver([&] {
        drawnX << DrawnX(form);
        if (form.model().StepCounter == 12) Control<QPushButton>(form, "Go")->click();
      });
      Control<QPushButton>(form, "Go")->click();
      form.setStepObserver(nullptr);
      QCOMPARE(drawnX.size(), 12);
      for (int step = 1; step < 12; ++step) {
        if (displayRate) {
          QCOMPARE(drawnX[step], drawnX[0]);
        } else {
          QVERIFY2(drawnX[step] != drawnX[step - 1], qPrintable(QString::number(step)));
        }
      }
      QVERIFY(drawnX[0] != before);
      bits[displayRate] = StateBits(form.model());
      finalX[displayRate] = DrawnX(form);
      // What stays on screen is the last step: drawing it again changes
      // nothing.
      form.DrawTaonImage();
      QCOMPARE(DrawnX(form), finalX[displayRate]);
    }
    QCOMPARE(bits[1], bits[0]);
    QCOMPARE(finalX[1], finalX[0]);
  }

  // Step by its button, by Ctrl+T and as the action, n times: the same as
  // a run stopped after n steps.
  void stepIsOneStepOfARun_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("steps");
    for (const char* how : {"button", "Ctrl+T"}) {
      for (int steps : {1, 3}) QTest::addRow("%s, %d", how, steps) << how << steps;
    }
  }
  void stepIsOneStepOfARun() {
    QFETCH(QString, how);
    QFETCH(int, steps);
    FormHarness stepped, ran;
    app::TMainForm& form = SampleWindow(stepped);
    app::TMainForm& reference = SampleWindow(ran);
    // The key goes to the active window.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.LTimeDblClick();
    for (int n = 0; n < steps; ++n) {
      if (how == "button") {
        Control<QToolButton>(form, "Step")->click();
      } else {
        QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
      }
    }
    RunUntil(reference, steps);
    QCOMPARE(form.model().StepCounter, steps);
    QCOMPARE(StateBits(form.model()), StateBits(reference.model()));
    QVERIFY(form.model().Stopped);
    QCOMPARE(Control<QLabel>(form, "LTime")->text(), QString::number(steps));
    // The step was drawn.
    const Extended drawn = DrawnX(form);
    form.DrawTaonImage();
    QCOMPARE(DrawnX(form), drawn);
    QVERIFY(stepped.dialogs.errors.isEmpty());
  }

  void stepContinuesTheCount() {
    FormHarness stepped, ran;
    app::TMainForm& form = SampleWindow(stepped);
    app::TMainForm& reference = SampleWindow(ran);
    RunUntil(form, 4);
    form.StepClick();
    RunUntil(reference, 5);
    QCOMPARE(form.model().StepCounter, 5);
    QCOMPARE(StateBits(form.model()), StateBits(reference.model()));
  }

  void stepDrawsAtDisplayRateToo() {
    TestClock clock;
    FormHarness h;
    app::TMainForm& form = SampleWindow(h);
    ChooseRate(form, "DrawAtDisplayRate");
    for (int n = 0; n < 3; ++n) {
      const Extended before = DrawnX(form);
      form.StepClick();
      QVERIFY(DrawnX(form) != before);
    }
  }

  // During a run Ctrl+T does nothing: the run stops where Stop stops it.
  void noStepDuringARun() {
    QByteArray plainRun;
    {
      FormHarness plain;
      RunUntil(SampleWindow(plain), 5);
      plainRun = StateBits(plain.form().model());
    }
    FormHarness during;
    app::TMainForm& form = SampleWindow(during);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* step = Control<QToolButton>(form, "Step");
    QVERIFY(step->isEnabled());
    bool enabledDuringRun = true;
    form.setStepObserver([&] {
      enabledDuringRun = enabledDuringRun && step->isEnabled();
      QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
      form.StepClick();
      if (form.model().StepCounter == 5) Control<QPushButton>(form, "Go")->click();
    });
    Control<QPushButton>(form, "Go")->click();
    QVERIFY(!enabledDuringRun);
    QVERIFY(step->isEnabled());
    QCOMPARE(StateBits(form.model()), plainRun);
  }

  void noStepForTheFigure() {
    FormHarness h;
    app::TMainForm& form = h.CreateShown();  // no start file: the figure
    QVERIFY(form.model().SpiralMode);
    QVERIFY(!Control<QToolButton>(form, "Step")->isEnabled());
    const QByteArray before = StateBits(form.model());
    QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
    form.StepClick();
    QCOMPARE(StateBits(form.model()), before);
  }
};

KELVORA_WINDOW_TEST(step_and_draw_rate_test, StepAndDrawRateTest)
#include "step_and_draw_rate_test.moc"
