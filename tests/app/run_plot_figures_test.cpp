// What the run plot shows: each figure behind its check box with the run
// log's values (the total energy where the potential was formed, as its
// size on a logarithmic scale), values that are not finite left out while
// the rest is drawn, and the step where the run's kinetic energy ran away
// marked without a word from the window.

#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QTest>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <cmath>
#include <limits>

#include "app/plot/run_chart.h"
#include "app/plot/run_plot_window.h"
#include "app/plot/runaway_marker.h"
#include "kelvora/model_step.h"
#include "support/chart_reading.h"
#include "support/form_harness.h"
#include "support/scripted_dialogs.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;
using app::Figure;
using app::RunPlotWindow;

Q_DECLARE_METATYPE(kelvora::app::Figure)

namespace {

constexpr int Steps = 40;

// Every figure of `m` run with the window's default options, steps 0..last.
std::vector<RunStats> CoreRows(Model m, int last) {
  std::vector<RunStats> rows{ComputeRowStats(m, 0)};
  for (int step = 1; step <= last; ++step) {
    RunModelStep(m, StepOptions{});
    rows.push_back(ComputeRowStats(m, step));
  }
  return rows;
}

// The value a chart shows of a figure: its size on a logarithmic scale
// for the total energy; nothing where that scale has no place for it.
std::optional<long double> Shown(Figure f, const RunStats& s, bool logScale) {
  std::optional<Extended> v = app::FigureValue(f, s);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  if (logScale && f == Figure::TotalEnergy) v = fabsl(*v);
  if (logScale && *v <= 0) return std::nullopt;
  return v;
}

// A model of one present taon moving with kinetic energy `e`.
Model WithKinetic(Extended e) {
  Model m;
  m.TaonCount = MaxTaons;
  m.TaonPresent[1] = 1;
  m.VelX[1] = sqrtl(2 * e);
  return m;
}

}  // namespace

class RunPlotFiguresTest : public QObject {
  Q_OBJECT

 private slots:
  void figuresFollowTheirBoxes_data();
  void figuresFollowTheirBoxes();
  void valuesThatAreNotFiniteAreLeftOut_data();
  void valuesThatAreNotFiniteAreLeftOut();
  void aStateWithoutAPotentialKeepsDrawing();
  void runawayStepIsMarkedSilently();
  void runawayWatchFollowsTheRun_data();
  void runawayWatchFollowsTheRun();
};

void RunPlotFiguresTest::figuresFollowTheirBoxes_data() {
  QTest::addColumn<Figure>("figure");
  QTest::addColumn<QString>("box");
  QTest::addColumn<bool>("initially");
  QTest::addColumn<bool>("left");
  QTest::addColumn<bool>("logScale");
  QTest::addColumn<QString>("legend");
  QTest::addColumn<int>("points");
  const int withPotential = Steps / static_cast<int>(app::RunSamples::PotentialEvery) + 1;
  for (const bool log : {false, true}) {
    const char* scale = log ? "logarithmic" : "linear";
    QTest::addRow("kinetic energy, %s", scale)
        << Figure::KineticEnergy << "ShowKineticEnergy" << true << true << log << "kinetic energy" << Steps + 1;
    QTest::addRow("total energy, %s", scale) << Figure::TotalEnergy << "ShowTotalEnergy" << false << true << log
                                             << (log ? "|total energy|" : "total energy") << withPotential;
    QTest::addRow("largest speed, %s", scale)
        << Figure::MaxSpeed << "ShowMaxSpeed" << true << false << log << "largest speed" << Steps + 1;
    QTest::addRow("momentum, %s", scale)
        << Figure::Momentum << "ShowMomentum" << false << false << log << "|momentum|" << Steps + 1;
  }
}

void RunPlotFiguresTest::figuresFollowTheirBoxes() {
  QFETCH(Figure, figure);
  QFETCH(QString, box);
  QFETCH(bool, initially);
  QFETCH(bool, left);
  QFETCH(bool, logScale);
  QFETCH(QString, legend);
  QFETCH(int, points);
  FormHarness h;
  h.StartOn(SampleModel(), QStringLiteral("sample.kvl"));
  app::TMainForm& form = h.CreateShown();
  const std::vector<RunStats> core = CoreRows(form.model(), Steps);
  RunPlotWindow* plot = OpenRunPlot(form);
  QVERIFY(plot != nullptr);
  RunUntil(form, Steps);
  plot->SetLogScale(logScale);
  app::RunChart& chart = plot->chart();
  chart.Show(plot->samples().Kept());
  auto* check = plot->findChild<QCheckBox*>(box);
  QVERIFY(check != nullptr);
  QCOMPARE(check->isChecked(), initially);
  QCOMPARE(chart.Shown(figure), initially);

  check->setChecked(true);
  QLineSeries* series = chart.Series(figure);
  QCategoryAxis* axis = left ? chart.EnergyAxis() : chart.SpeedAxis();
  QVERIFY(series->isVisible());
  QCOMPARE(series->name(), legend);
  QVERIFY(axis->isVisible());
  QVERIFY2(axis->titleText().contains(legend), qPrintable(axis->titleText()));
  QCOMPARE(series->count(), points);
  // Each point is the core's figure at its step, read back from the axis.
  for (const QPointF& p : series->points()) {
    const std::optional<long double> expected = Shown(figure, core.at(std::size_t(p.x())), logScale);
    QVERIFY(expected.has_value());
    const long double read = ValueAt(*axis, p.y(), logScale);
    QVERIFY2(fabsl(read - *expected) <= 1e-12L * fabsl(*expected),
             qPrintable(QStringLiteral("step %1: %2, expected %3").arg(p.x()).arg(double(read)).arg(double(*expected))));
  }

  check->setChecked(false);
  QVERIFY(!series->isVisible());
  QCOMPARE(series->count(), 0);
  QVERIFY2(!axis->titleText().split(QStringLiteral(", ")).contains(legend), qPrintable(axis->titleText()));
}

void RunPlotFiguresTest::valuesThatAreNotFiniteAreLeftOut_data() {
  QTest::addColumn<Figure>("figure");
  QTest::addColumn<double>("bad");
  QTest::addColumn<bool>("logScale");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const bool log : {false, true}) {
    const char* scale = log ? "logarithmic" : "linear";
    QTest::addRow("kinetic energy NaN, %s", scale) << Figure::KineticEnergy << nan << log;
    QTest::addRow("total energy infinite, %s", scale) << Figure::TotalEnergy << inf << log;
    QTest::addRow("total energy minus infinity, %s", scale) << Figure::TotalEnergy << -inf << log;
    QTest::addRow("total energy NaN, %s", scale) << Figure::TotalEnergy << nan << log;
    QTest::addRow("largest speed infinite, %s", scale) << Figure::MaxSpeed << inf << log;
    QTest::addRow("momentum NaN, %s", scale) << Figure::Momentum << nan << log;
  }
}

void RunPlotFiguresTest::valuesThatAreNotFiniteAreLeftOut() {
  QFETCH(Figure, figure);
  QFETCH(double, bad);
  QFETCH(bool, logScale);
  constexpr int BadStep = 5;
  std::vector<RunStats> samples;
  for (int step = 0; step <= 10; ++step) {
    RunStats s;
    s.Step = step;
    s.KineticEnergy = 1 + step;
    s.MaxSpeed = sqrtl(2 * s.KineticEnergy);
    s.TotalEnergy = -200 + step;
    s.MomentumX = 0.5L * step;
    if (step == BadStep) {
      const auto worse = static_cast<Extended>(bad);
      if (figure == Figure::KineticEnergy) s.KineticEnergy = worse;
      if (figure == Figure::TotalEnergy) s.TotalEnergy = worse;
      if (figure == Figure::MaxSpeed) s.MaxSpeed = worse;
      if (figure == Figure::Momentum) s.MomentumX = worse;
    }
    samples.push_back(s);
  }
  app::RunChart chart;
  chart.SetLogScale(logScale);
  for (const Figure f : app::AllFigures) chart.SetShown(f, true);
  chart.Show(samples);
  QLineSeries* series = chart.Series(figure);
  // Momentum 0 at step 0 has no place on a logarithmic axis.
  const int zeros = logScale && figure == Figure::Momentum ? 1 : 0;
  QCOMPARE(series->count(), 10 - zeros);
  for (const QPointF& p : series->points()) {
    QVERIFY(p.x() != BadStep);
    QVERIFY(std::isfinite(p.y()));
  }
  // The other lines and both axes are drawn as ever.
  for (const Figure other : app::AllFigures) {
    if (other == figure) continue;
    QVERIFY(chart.Series(other)->count() >= 10);
  }
  for (QCategoryAxis* axis : {chart.EnergyAxis(), chart.SpeedAxis()}) {
    const std::optional<std::vector<ReadTick>> ticks = ReadTicks(*axis);
    QVERIFY(ticks && ticks->size() >= 2);
    QVERIFY(std::isfinite(axis->min()) && std::isfinite(axis->max()) && axis->min() < axis->max());
  }
}

// A shape parameter below 0 (the logarithm of a negative number): the
// potential pass gives no finite value, raises no error, and the plot
// draws what it has.
void RunPlotFiguresTest::aStateWithoutAPotentialKeepsDrawing() {
  ScriptedDialogs dialogs;
  RunPlotWindow plot(dialogs, nullptr);
  plot.SetShown(Figure::TotalEnergy, true);
  Model m = SampleModel();
  m.GroupParams[ParamOf(1, ParamC)] = -5;
  for (int step = 0; step <= 2; ++step) plot.AddStep(m, step);
  const RunStats& first = plot.samples().Kept().front();
  QVERIFY(first.TotalEnergy.has_value());
  QVERIFY(!std::isfinite(*first.TotalEnergy));
  plot.chart().Show(plot.samples().Kept());
  QCOMPARE(plot.chart().EnergySeries()->count(), 3);
  QCOMPARE(plot.chart().Series(Figure::TotalEnergy)->count(), 0);
  QVERIFY(dialogs.errors.isEmpty());
}

void RunPlotFiguresTest::runawayStepIsMarkedSilently() {
  constexpr int RunawayAt = 3;
  FormHarness h;
  const std::string path = h.StartOn(SampleModel(), QStringLiteral("sample.kvl"));
  app::TMainForm& form = h.CreateShown();
  RunPlotWindow* plot = OpenRunPlot(form);
  // Velocities a millionfold too large, as an integration error gives them.
  form.setStepObserver([&form] {
    Model& m = form.model();
    if (m.StepCounter == RunawayAt) {
      for (int i = 1; i <= m.TaonCount; ++i) m.VelY[i] = m.NextVelY[i] = 1e4L;
    }
    if (m.StepCounter == RunawayAt + 3) form.GoClick();
  });
  form.GoClick();
  form.setStepObserver(nullptr);
  QVERIFY(h.dialogs.errors.isEmpty() && h.dialogs.informations.isEmpty() && h.dialogs.questions.isEmpty());
  // The step counts once the observer has run: the watch sees the next one.
  const std::int64_t marked = RunawayAt + 1;
  QCOMPARE(form.runaway().Step(), std::optional<std::int64_t>(marked));
  app::RunChart& chart = plot->chart();
  chart.Show(plot->samples().Kept());
  QCOMPARE(chart.RunawayStep(), std::optional<std::int64_t>(marked));
  QVERIFY(chart.RunawayLine()->isVisible());
  QCOMPARE(chart.RunawayLine()->count(), 2);
  for (const QPointF& p : chart.RunawayLine()->points()) QCOMPARE(p.x(), double(marked));
  QCOMPARE(chart.RunawayLine()->at(0).y(), chart.EnergyAxis()->min());
  QCOMPARE(chart.RunawayLine()->at(1).y(), chart.EnergyAxis()->max());
  QVERIFY(chart.RunawayLabel()->isVisible());
  QCOMPARE(chart.RunawayLabel()->text(), QStringLiteral("runaway"));
  // Labelled on the chart, not in the legend among the figures.
  for (QLegendMarker* entry : chart.legend()->markers(chart.RunawayLine())) QVERIFY(!entry->isVisible());

  // Continued after Stop it is the same run: the mark stays, once.
  RunUntil(form, 12);
  QCOMPARE(chart.RunawayStep(), std::optional<std::int64_t>(marked));
  // A plot opened later is told of it too.
  plot->close();
  QTRY_VERIFY(form.runPlot() == nullptr);
  QCOMPARE(OpenRunPlot(form)->chart().RunawayStep(), std::optional<std::int64_t>(marked));
  // A run from step 0 of a file opened again is a new run.
  h.dialogs.openAnswers.push_back(QString::fromStdString(path));
  form.Open1Click();
  RunUntil(form, 2);
  QVERIFY(!form.runaway().Step().has_value());
  QVERIFY(!form.runPlot()->chart().RunawayStep().has_value());
  QVERIFY(!form.runPlot()->chart().RunawayLine()->isVisible());
  QVERIFY(h.dialogs.errors.isEmpty());
}

void RunPlotFiguresTest::runawayWatchFollowsTheRun_data() {
  // Events, each "start STEP E" (Go pressed with kinetic energy E after
  // STEP steps) or "after STEP E" (a step done); then the step marked, or
  // -1 for none.
  QTest::addColumn<QString>("events");
  QTest::addColumn<int>("marked");
  QTest::addColumn<double>("initial");
  QTest::newRow("grows a millionfold") << "start 0 2; after 1 2e6; after 2 2.1e6" << 2 << 2.0;
  QTest::newRow("exactly the threshold is not beyond it") << "start 0 2; after 1 2e6" << -1 << 2.0;
  QTest::newRow("from below 1 it measures from 1") << "start 0 1e-3; after 1 5e5; after 2 1.1e6" << 2 << 1e-3;
  QTest::newRow("continued after Stop keeps its start")
      << "start 0 1; after 1 1; after 2 1e5; start 2 1e5; after 3 2e6" << 3 << 1.0;
  QTest::newRow("started from another step measures from there")
      << "start 0 1; after 1 1; start 7 1e5; after 8 2e6" << -1 << 1e5;
  QTest::newRow("marked once, kept when continued")
      << "start 0 1; after 1 2e6; start 1 2e6; after 2 9e9" << 1 << 1.0;
  QTest::newRow("step 0 again starts over") << "start 0 1; after 1 2e6; start 0 1; after 1 3" << -1 << 1.0;
  QTest::newRow("NaN is never beyond it") << "start 0 1; after 1 nan" << -1 << 1.0;
}

void RunPlotFiguresTest::runawayWatchFollowsTheRun() {
  QFETCH(QString, events);
  QFETCH(int, marked);
  QFETCH(double, initial);
  app::RunawayMarker marker;
  std::optional<std::int64_t> markedAt;
  for (const QString& event : events.split(QStringLiteral("; "))) {
    const QStringList words = event.split(QLatin1Char(' '));
    QCOMPARE(words.size(), 3);
    const std::int64_t step = words[1].toLongLong();
    const Extended e = strtold(words[2].toLatin1().constData(), nullptr);
    if (words[0] == QStringLiteral("start")) {
      marker.StartRun(WithKinetic(e), step);
    } else if (marker.AfterStep(WithKinetic(e), step)) {
      QVERIFY2(!markedAt, "marked twice");
      markedAt = step;
    }
  }
  QCOMPARE(marker.Step(), marked < 0 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(marked));
  if (marked >= 0) QCOMPARE(marker.Step(), markedAt);
  QVERIFY(marker.Initial().has_value());
  QVERIFY(fabsl(*marker.Initial() - static_cast<Extended>(initial)) <= 1e-15L * static_cast<Extended>(initial));
}

KELVORA_WINDOW_TEST(run_plot_figures_test, RunPlotFiguresTest)
#include "run_plot_figures_test.moc"
