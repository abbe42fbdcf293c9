// The run plot window: opened once from the View menu, sampling every step
// of a run while it exists with the run log's definitions, redrawing from a
// timer instead of per step, switching to a logarithmic scale, and saving
// its data and picture through the save dialog and the atomic writer.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

#include "app/platform/dialogs.h"
#include "app/plot/run_chart.h"
#include "app/plot/run_plot_window.h"
#include "kelvora/model_step.h"
#include "kelvora/run_log.h"
#include "support/chart_reading.h"
#include "support/form_harness.h"
#include "support/real_dialogs.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;
using app::RunPlotWindow;

namespace {

// The row the plot keeps of `m` after `step` steps in a record that
// started at step `first`: with the potential and total energy on every
// PotentialEvery-th row from the first.
RunStats PlotRow(const Model& m, int step, int first) {
  // Rows are counted from `first`, not from step 0, as for a record that began mid-run. With first
  // = 5, step 5 is a full row, and so is step 5 + PotentialEvery. The rows between take the
  // cheaper ComputeRunStats.
  if ((step - first) % app::RunSamples::PotentialEvery == 0) return ComputeRowStats(m, step);
  return ComputeRunStats(m, step);
}

// The run log the command-line tool writes for `m` run from step `first`
// to step `last` with the window's default options, one row per step.
std::string CoreRunLog(Model m, int first, int last) {
  // The log opens with the header and the starting state's row, before any step is run, so it
  // holds last - first + 1 rows. `m` is taken by value, so the stepping below leaves the caller's
  // model as it was.
  std::string log = RunLogHeaderLine();
  log += RunLogRow(PlotRow(m, first, first));
  // Each pass advances the copy by one step with default StepOptions, then appends that step's
  // row, replaying what the window saw during the run.
  for (int step = first + 1; step <= last; ++step) {
    RunModelStep(m, StepOptions{});
    log += RunLogRow(PlotRow(m, step, first));
  }
  return log;
}

bool WaitForRedraw(RunPlotWindow& plot) {
  // The expected count is read once, before waiting. The wait succeeds when the energy series
  // holds that many points. After 2000 ms it returns false, so the caller's QVERIFY fails instead
  // of hanging.
  const qsizetype expected = static_cast<qsizetype>(plot.samples().Kept().size());
  return QTest::qWaitFor([&] { return plot.chart().EnergySeries()->count() == expected; }, 2000);
}

}  // namespace

// Each private slot is one QtTest case. A slot ending in _data supplies the rows that its namesake
// runs once per row.
class RunPlotTest : public QObject {
  Q_OBJECT

 private slots:
  void opensOnceAsAResizableWindow();
  void savedDataIsTheRunLogOfTheSameRun();
  void samplesOnlyWhileOpen();
  void aRunFromAnEarlierStepStartsAFreshPlot();
  void chartIsRedrawnByTimerNotPerStep();
  void logScaleLeavesOutWhatItCannotShow_data();
  void logScaleLeavesOutWhatItCannotShow();
  void logAxesKeepFewLabels_data();
  void logAxesKeepFewLabels();
  void longRunsShowEvenlyChosenPoints_data();
  void longRunsShowEvenlyChosenPoints();
  void axesDoNotDependOnEarlierRedraws();
  void savedPictureIsTheChart();
  void cancelledSaveWritesNothing();
  void failedSavesReportAndKeepTheTarget_data();
  void failedSavesReportAndKeepTheTarget();
  void realSaveDialogWritesTheData();
};

void RunPlotTest::opensOnceAsAResizableWindow() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  // No plot exists until the View menu asks for one.
  QVERIFY(form.runPlot() == nullptr);
  RunPlotWindow* plot = OpenRunPlot(form);
  QVERIFY(plot != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(plot));
  QVERIFY(plot->isWindow());
  QVERIFY(!plot->isModal());
  QCOMPARE(plot->windowTitle(), QStringLiteral("Run Plot"));
  // Unequal minimum and maximum sizes mean the window can be resized.
  QVERIFY(plot->minimumSize() != plot->maximumSize());
  // The main window stays usable: the plot does not block it.
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  // Asking again raises the same window.
  QCOMPARE(OpenRunPlot(form), plot);
  // A single RunPlotWindow child proves the second request created nothing new.
  QCOMPARE(form.findChildren<RunPlotWindow*>().size(), 1);
  // Closing deletes it; the next request opens a new one.
  plot->close();
  // QTRY_VERIFY polls, because the window may be deleted later in the event loop, not within
  // close().
  QTRY_VERIFY(form.runPlot() == nullptr);
  QVERIFY(OpenRunPlot(form) != nullptr);
}

void RunPlotTest::savedDataIsTheRunLogOfTheSameRun() {
  FormHarness h;
  h.StartOn(SampleModel(), QStringLiteral("sample.kvl"));
  app::TMainForm& form = h.CreateShown();
  // The state is copied before the run, so the expected log can replay the same steps from step 0.
  const Model before = form.model();
  RunPlotWindow* plot = OpenRunPlot(form);
  QVERIFY(plot != nullptr);
  RunUntil(form, 12);
  // A run continued after Stop continues the same plot.
  RunUntil(form, 20);
  const QString path = h.QPathOf(QStringLiteral("run.csv"));
  h.dialogs.exportAnswers.push_back(path);
  QTest::mouseClick(plot->findChild<QPushButton*>(QStringLiteral("SaveData")), Qt::LeftButton);
  // The export dialog was offered only the CSV filter.
  QCOMPARE(h.dialogs.exportFilters, QStringList{app::CsvExport().filter});
  QVERIFY(h.dialogs.errors.isEmpty());
  // The comparison is byte for byte against the tool's log for steps 0 to 20. It therefore also
  // proves that the step-12 state, offered again when the run continued, appears only once.
  QCOMPARE(FormHarness::ReadBytes(path.toStdString()).toStdString(), CoreRunLog(before, 0, 20));
}

void RunPlotTest::samplesOnlyWhileOpen() {
  FormHarness h;
  h.StartOn(SampleModel(), QStringLiteral("sample.kvl"));
  app::TMainForm& form = h.CreateShown();
  // The run reaches step 5 before the plot opens, so those steps must not be recorded.
  RunUntil(form, 5);
  const Model atFive = form.model();
  RunPlotWindow* plot = OpenRunPlot(form);
  QVERIFY(plot->samples().Kept().empty());
  RunUntil(form, 9);
  // Sampling starts with the state the run started from.
  h.dialogs.exportAnswers.push_back(h.QPathOf(QStringLiteral("late.csv")));
  // SaveData is called directly here rather than through its button.
  plot->SaveData();
  // The expected log starts at step 5 from atFive, so its potential rows are counted from step 5.
  QCOMPARE(FormHarness::ReadBytes(h.PathOf(QStringLiteral("late.csv"))).toStdString(),
           CoreRunLog(atFive, 5, 9));
  // Closed during a run: the run goes on without it.
  form.setStepObserver([&] {
    if (form.model().StepCounter == 11) form.runPlot()->close();
    if (form.model().StepCounter == 14) Control<QPushButton>(form, "Go")->click();
  });
  Control<QPushButton>(form, "Go")->click();
  // The run went on to step 14, so closing the plot at 11 did not stop it.
  QCOMPARE(form.model().StepCounter, 14);
  QVERIFY(form.runPlot() == nullptr);
  QVERIFY(h.dialogs.errors.isEmpty());
}

void RunPlotTest::aRunFromAnEarlierStepStartsAFreshPlot() {
  FormHarness h;
  const std::string path = h.StartOn(SampleModel(), QStringLiteral("sample.kvl"));
  app::TMainForm& form = h.CreateShown();
  RunPlotWindow* plot = OpenRunPlot(form);
  RunUntil(form, 8);
  // Opening the file again sets the counter back to 0.
  h.dialogs.openAnswers.push_back(QString::fromStdString(path));
  // The queued open answer makes Open1Click reload the same file.
  form.Open1Click();
  QCOMPARE(form.model().StepCounter, 0);
  RunUntil(form, 3);
  // Four samples, steps 0 to 3: the earlier record up to step 8 was dropped when the step counter
  // went back.
  QCOMPARE(plot->samples().Kept().size(), std::size_t{4});
  QCOMPARE(plot->samples().Kept().front().Step, std::int64_t{0});
  QCOMPARE(plot->samples().Kept().back().Step, std::int64_t{3});
}

void RunPlotTest::chartIsRedrawnByTimerNotPerStep() {
  FormHarness h;
  h.StartOn(SampleModel(), QStringLiteral("sample.kvl"));
  app::TMainForm& form = h.CreateShown();
  RunPlotWindow* plot = OpenRunPlot(form);
  int redraws = 0;
  // Each pointsReplaced signal counts as one redraw of the energy series.
  connect(plot->chart().EnergySeries(), &QXYSeries::pointsReplaced, [&] { ++redraws; });
  QElapsedTimer clock;
  clock.start();
  RunUntil(form, 60);
  const qint64 elapsed = clock.elapsed();
  // At most one redraw per refresh period, however fast the steps came.
  QVERIFY2(redraws <= elapsed / RunPlotWindow::RefreshMs + 1,
           qPrintable(QStringLiteral("%1 redraws in %2 ms").arg(redraws).arg(elapsed)));
  // After the run the chart catches up with every sample.
  QVERIFY(WaitForRedraw(*plot));
  // 61 points: steps 0 to 60 inclusive.
  QCOMPARE(plot->chart().EnergySeries()->count(), 61);
  const QList<QPointF> speeds = plot->chart().SpeedSeries()->points();
  QCOMPARE(speeds.back().x(), 60.0);
  // The last speed point, read back through its axis, equals the model's MaxSpeed at step 60. Both
  // sides are compared as double.
  QCOMPARE(static_cast<double>(ValueAt(*plot->chart().SpeedAxis(), speeds.back().y(), false)),
           static_cast<double>(ComputeRunStats(form.model(), 60).MaxSpeed));
}

void RunPlotTest::logScaleLeavesOutWhatItCannotShow_data() {
  QTest::addColumn<bool>("logScale");
  QTest::addColumn<bool>("logAxes");
  QTest::addColumn<int>("energyPoints");
  // The cloud starts at rest: kinetic energy and speed 0 at step 0.
  QTest::newRow("linear") << false << false << 6;
  QTest::newRow("logarithmic") << true << true << 5;
}

void RunPlotTest::logScaleLeavesOutWhatItCannotShow() {
  QFETCH(bool, logScale);
  QFETCH(bool, logAxes);
  QFETCH(int, energyPoints);
  FormHarness h;
  Model m = SampleModel();
  // Velocities are zeroed for indices 1 to TaonCount, so the run starts at rest.
  for (int i = 1; i <= m.TaonCount; ++i) m.VelX[i] = m.VelY[i] = m.VelZ[i] = 0;
  h.StartOn(m, QStringLiteral("rest.kvl"));
  app::TMainForm& form = h.CreateShown();
  RunPlotWindow* plot = OpenRunPlot(form);
  RunUntil(form, 5);
  QVERIFY(WaitForRedraw(*plot));
  // The scale is switched only after the chart has drawn the run, so the switch itself must
  // rebuild the axes and series.
  plot->findChild<QCheckBox*>(QStringLiteral("LogScale"))->setChecked(logScale);
  app::RunChart& chart = plot->chart();
  QCOMPARE(chart.LogScale(), logScale);
  const QList<QAbstractAxis*> axes = chart.axes(Qt::Vertical);
  QCOMPARE(axes.size(), 2);
  for (QAbstractAxis* axis : axes) QCOMPARE(LabelsAreDecades(*qobject_cast<QCategoryAxis*>(axis)), logAxes);
  QCOMPARE(chart.EnergySeries()->count(), energyPoints);
  QCOMPARE(chart.SpeedSeries()->count(), energyPoints);
  // The points left are the samples with a positive energy.
  for (const QPointF& p : chart.EnergySeries()->points()) {
    // A point's x is used as the index of its sample. This holds here because the record starts at
    // step 0 with stride 1.
    QVERIFY(plot->samples().Kept().at(std::size_t(p.x())).KineticEnergy > 0 || !logScale);
  }
  // The saved data keeps every sample on either scale.
  QCOMPARE(plot->samples().Kept().size(), std::size_t{6});
}

void RunPlotTest::logAxesKeepFewLabels_data() {
  QTest::addColumn<int>("decades");
  QTest::newRow("one decade") << 1;
  QTest::newRow("eight decades") << 8;
  QTest::newRow("fifty decades") << 50;
  QTest::newRow("three hundred decades") << 300;
}

void RunPlotTest::logAxesKeepFewLabels() {
  QFETCH(int, decades);
  // Energies from 1 down to 10^-decades: a run that starts almost at rest.
  std::vector<RunStats> samples;
  for (int step = 0; step <= 10; ++step) {
    RunStats s;
    s.Step = step;
    // Energy is 10^(-decades * (10 - step) / 10). For 50 decades, step 0 gives 1e-50, step 5 gives
    // 1e-25 and step 10 gives 1.
    s.KineticEnergy = powl(10.0L, -decades * (10 - step) / 10.0L);
    // The speed sqrt(2E) spans half as many decades as the energy.
    s.MaxSpeed = sqrtl(2 * s.KineticEnergy);
    samples.push_back(s);
  }
  app::RunChart chart;
  chart.SetLogScale(true);
  chart.Show(samples);
  QCOMPARE(chart.EnergySeries()->count(), 11);
  for (QAbstractAxis* axis : chart.axes(Qt::Vertical)) {
    auto* log = qobject_cast<QCategoryAxis*>(axis);
    QVERIFY(log != nullptr);
    QVERIFY(LabelsAreDecades(*log));
    // Between 2 and 9 ticks even across 300 decades, so the labels must skip decades when the
    // range is wide.
    QVERIFY2(log->count() >= 2 && log->count() <= 9,
             qPrintable(QStringLiteral("%1 ticks from %2 to %3").arg(log->count()).arg(log->min()).arg(log->max())));
  }
}

void RunPlotTest::longRunsShowEvenlyChosenPoints_data() {
  QTest::addColumn<int>("samples");
  QTest::addColumn<int>("shown");
  QTest::addColumn<int>("spacing");  // samples between two shown points
  const int most = int(app::RunChart::MaxPointsShown);
  QTest::newRow("fewer than the most") << most - 1 << most - 1 << 1;
  QTest::newRow("exactly the most") << most << most << 1;
  // For example, if MaxPointsShown were 800, 801 samples at indices 0 to 800 show 0, 2, …, 800:
  // 401 points.
  QTest::newRow("one more: every second") << most + 1 << most / 2 + 1 << 2;
  // Indices 0, 6, …, 4092 give 683 points. The latest sample, 4094, is added to make 684, even
  // though it is off the spacing.
  QTest::newRow("a full store") << 4095 << 684 << 6;
}

void RunPlotTest::longRunsShowEvenlyChosenPoints() {
  QFETCH(int, samples);
  QFETCH(int, shown);
  QFETCH(int, spacing);
  std::vector<RunStats> kept;
  for (int step = 0; step < samples; ++step) {
    RunStats s;
    s.Step = step;
    // Values step + 1 keep every sample positive and distinct.
    s.KineticEnergy = s.MaxSpeed = step + 1;
    kept.push_back(s);
  }
  app::RunChart chart;
  chart.Show(kept);
  const QList<QPointF> points = chart.EnergySeries()->points();
  QCOMPARE(points.size(), shown);
  QCOMPARE(points.front().x(), 0.0);
  QCOMPARE(points.back().x(), double(samples - 1));  // the latest state is always shown
  QCOMPARE(points[1].x() - points[0].x(), double(spacing));
}

// A chart redrawn many times during a run ends with the axes of one drawn
// once with the same samples: how often the timer fired must not show.
void RunPlotTest::axesDoNotDependOnEarlierRedraws() {
  std::vector<RunStats> kept;
  for (int step = 0; step <= 150; ++step) {
    RunStats s;
    s.Step = step;
    // Energies rise slowly with a small wobble. Speeds grow quadratically, so each axis range
    // widens as the run goes on.
    s.KineticEnergy = 0.37 + 0.011 * step + 0.002 * std::sin(step);
    s.MaxSpeed = 0.2 + 0.0007 * step * step;
    kept.push_back(s);
  }
  app::RunChart once;
  once.Show(kept);
  app::RunChart often;
  // The chart is redrawn with prefixes of 2, 9, 16, … up to 149 samples, as timer redraws during a
  // run would do, before the full set.
  for (std::size_t n = 2; n < kept.size(); n += 7) {
    often.Show(std::vector<RunStats>(kept.begin(), kept.begin() + static_cast<long>(n)));
  }
  often.Show(kept);
  QCOMPARE(often.StepAxis()->min(), once.StepAxis()->min());
  QCOMPARE(often.StepAxis()->max(), once.StepAxis()->max());
  QCOMPARE(often.StepAxis()->tickCount(), once.StepAxis()->tickCount());
  QCOMPARE(AxisLook(*often.EnergyAxis()), AxisLook(*once.EnergyAxis()));
  QCOMPARE(AxisLook(*often.SpeedAxis()), AxisLook(*once.SpeedAxis()));
}

void RunPlotTest::savedPictureIsTheChart() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  RunPlotWindow* plot = OpenRunPlot(form);
  QVERIFY(QTest::qWaitForWindowExposed(plot));
  RunUntil(form, 4);
  const QString path = h.QPathOf(QStringLiteral("plot.png"));
  h.dialogs.exportAnswers.push_back(path);
  QTest::mouseClick(plot->findChild<QPushButton*>(QStringLiteral("SavePicture")), Qt::LeftButton);
  QCOMPARE(h.dialogs.exportFilters, QStringList{app::PngExport().filter});
  QVERIFY(h.dialogs.errors.isEmpty());
  QImage saved;
  QVERIFY(saved.load(path, "PNG"));
  auto* view = plot->findChild<QChartView*>(QStringLiteral("RunChartView"));
  // The expected picture is what the chart view shows on screen.
  const QImage shown = view->grab().toImage();
  QCOMPARE(saved.size(), shown.size());
  // Both images are converted to ARGB32, so that a different pixel format from PNG loading cannot
  // cause a mismatch.
  QCOMPARE(saved.convertToFormat(QImage::Format_ARGB32), shown.convertToFormat(QImage::Format_ARGB32));
}

void RunPlotTest::cancelledSaveWritesNothing() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  RunPlotWindow* plot = OpenRunPlot(form);
  RunUntil(form, 2);
  // Two empty answers stand for both save dialogs being cancelled.
  h.dialogs.exportAnswers = {std::nullopt, std::nullopt};
  plot->SaveData();
  plot->SavePicture();
  // Both dialogs were shown, even though neither save went ahead.
  QCOMPARE(h.dialogs.exportFilters.size(), 2);
  QVERIFY(h.dialogs.errors.isEmpty());
  QCOMPARE(QDir(h.QPathOf(QString())).entryList({QStringLiteral("*.csv"), QStringLiteral("*.png")}),
           QStringList());
}

void RunPlotTest::failedSavesReportAndKeepTheTarget_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("target");
  QTest::addColumn<bool>("protect");
  QTest::addColumn<QString>("error");
  QTest::newRow("data into a missing folder")
      << "SaveData" << "missing/run.csv" << false << "File not found.";
  QTest::newRow("picture into a missing folder")
      << "SavePicture" << "missing/plot.png" << false << "File not found.";
  QTest::newRow("data over a write-protected file")
      << "SaveData" << "kept.csv" << true << "File access denied.";
  QTest::newRow("picture over a write-protected file")
      << "SavePicture" << "kept.png" << true << "File access denied.";
}

void RunPlotTest::failedSavesReportAndKeepTheTarget() {
  QFETCH(QString, button);
  QFETCH(QString, target);
  QFETCH(bool, protect);
  QFETCH(QString, error);
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  RunPlotWindow* plot = OpenRunPlot(form);
  RunUntil(form, 2);
  const std::string path = h.PathOf(target);
  const QByteArray earlier("earlier content\n");
  if (protect) {
    FormHarness::WriteBytes(path, earlier);
    // The target is made read-only (0444), and chmod must succeed for the row to test anything.
    QCOMPARE(chmod(path.c_str(), 0444), 0);
  }
  h.dialogs.exportAnswers.push_back(QString::fromStdString(path));
  QTest::mouseClick(plot->findChild<QPushButton*>(button), Qt::LeftButton);
  QCOMPARE(h.dialogs.errors, QStringList{error});
  // A protected target keeps its earlier bytes. For the missing folder, the harness's "<missing>"
  // result is expected.
  QCOMPARE(FormHarness::ReadBytes(path), protect ? earlier : QByteArray("<missing>"));
  // Nothing but the target was left in its folder.
  if (protect) QCOMPARE(QDir(h.QPathOf(QString())).entryList(QDir::Files), QStringList{target});
}

void RunPlotTest::realSaveDialogWritesTheData() {
  // Qt's own file dialog is forced, so that its fileNameEdit line edit can be found and typed
  // into.
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  FormHarness h;
  h.StartOn(SampleModel(), QStringLiteral("sample.kvl"));
  app::TMainForm& form = h.CreateShown();
  const Model before = form.model();
  app::QtDialogs realDialogs;
  // This window is built directly with real dialogs, not through the View menu, so it is not fed
  // the form's steps.
  RunPlotWindow plot(realDialogs, &form);
  // The starting state is added by hand at step 0, and the observer then adds each later step.
  plot.AddStep(form.model(), 0);
  form.setStepObserver([&] {
    plot.AddStep(form.model(), form.model().StepCounter);
    // Clicking Go at step 3 stops the run there.
    if (form.model().StepCounter == 3) Control<QPushButton>(form, "Go")->click();
  });
  Control<QPushButton>(form, "Go")->click();
  const QString folder = h.QPathOf(QStringLiteral("config"));
  QString filter;
  WhenModal<QFileDialog>([&](QFileDialog& dialog) {
    filter = dialog.selectedNameFilter();
    dialog.setDirectory(folder);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Without the name field the dialog is rejected, so the test fails on the comparison instead
    // of waiting on an open dialog.
    if (name == nullptr) return dialog.reject();
    name->setText(QStringLiteral("by-hand"));
    // Return accepts the dialog with the typed name.
    QTest::keyClick(name, Qt::Key_Return);
  });
  plot.SaveData();
  QCOMPARE(filter, app::CsvExport().filter);
  // The dialog added the extension.
  QCOMPARE(FormHarness::ReadBytes((folder + QStringLiteral("/by-hand.csv")).toStdString()).toStdString(),
           CoreRunLog(before, 0, 3));
}

// Registers RunPlotTest as a test that needs windows.
KELVORA_WINDOW_TEST(run_plot_test, RunPlotTest)
#include "run_plot_test.moc"
