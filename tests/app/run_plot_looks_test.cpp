// How the run plot looks: it opens beside the main window and never over
// its menu bar, keeps its controls whole at its minimum size, shows clean
// axes with nothing to show, writes every logarithmic label in one form
// and draws one grid that both value axes share.

#include <QCheckBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <cmath>

#include "app/plot/run_chart.h"
#include "app/plot/run_plot_window.h"
#include "support/chart_reading.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;
using app::Figure;
using app::RunPlotWindow;

namespace {

// Eleven samples from `low` to `high` of the kinetic energy and from
// `slow` to `fast` of the largest speed, evenly over steps 0..10.
std::vector<RunStats> Ramp(Extended low, Extended high, Extended slow, Extended fast) {
  // Interpolation is done in Extended, so fractions survive: low 1 and high 4 give 1 at step 0,
  // 2.5 at step 5 and 4 at step 10. Only Step, KineticEnergy and MaxSpeed are set.
  std::vector<RunStats> samples;
  for (int step = 0; step <= 10; ++step) {
    RunStats s;
    s.Step = step;
    s.KineticEnergy = low + (high - low) * step / 10;
    s.MaxSpeed = slow + (fast - slow) * step / 10;
    samples.push_back(s);
  }
  return samples;
}

// Where each tick lies between the axis's ends, 0 at the bottom, 1 at the top.
std::vector<double> TickHeights(QCategoryAxis& axis) {
  // Each label's end value is placed as a fraction of the axis span, so an axis from 0 to 10 with
  // a tick ending at 2.5 gives 0.25. Two axes with equal lists have their ticks at the same
  // heights.
  std::vector<double> heights;
  for (const QString& label : axis.categoriesLabels()) {
    heights.push_back((axis.endValue(label) - axis.min()) / (axis.max() - axis.min()));
  }
  return heights;
}

}  // namespace

// Each slot builds its own chart or harness, so no size, scale or shown figure carries over
// between tests.
class RunPlotLooksTest : public QObject {
  Q_OBJECT

 private slots:
  void opensBesideTheMainWindow_data();
  void opensBesideTheMainWindow();
  void controlsStayWholeAtTheMinimumSize();
  void emptyAxesAreClean_data();
  void emptyAxesAreClean();
  void stepAxisShowsWholeSteps_data();
  void stepAxisShowsWholeSteps();
  void logarithmicLabelsHaveOneForm_data();
  void logarithmicLabelsHaveOneForm();
  void bothValueAxesShareOneGrid_data();
  void bothValueAxesShareOneGrid();
};

// The main window is placed against the left edge, against the right edge, or across the whole
// available width.
void RunPlotLooksTest::opensBesideTheMainWindow_data() {
  QTest::addColumn<QString>("where");  // where the main window is
  QTest::addColumn<QString>("side");   // where the plot is expected
  QTest::newRow("room on the right") << "left" << "right";
  QTest::newRow("room on the left") << "right" << "left";
  QTest::newRow("no room beside it") << "whole" << "below the menu bar";
}

void RunPlotLooksTest::opensBesideTheMainWindow() {
  QFETCH(QString, where);
  QFETCH(QString, side);
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  // availableGeometry leaves out the screen's reserved areas, so every position below is measured
  // against the usable area.
  const QRect room = form.screen()->availableGeometry();
  // Beside it there is just room for the plot's frame at its minimum width.
  const int border = form.frameGeometry().width() - form.width();
  // Worked through: with 1920 pixels of room, a minimum width of 600 and a border of 2, the main
  // frame gets 1318 pixels and leaves 602, which is exactly the plot's frame at its minimum width.
  const int width = where == QStringLiteral("whole") ? room.width() : room.width() - RunPlotWindow::MinimumWidth - border;
  // Clearing the minimum lets the resize go below the form's own minimum size.
  form.setMinimumSize(0, 0);
  form.resize(width - border, room.height() / 2);
  // For right, the frame's right edge meets the room's right edge; the other cases start at the
  // room's left edge.
  form.move(where == QStringLiteral("right") ? room.right() + 1 - form.frameGeometry().width() : room.left(),
            room.top());
  // Qt's pos is the frame's top-left corner, so the retry waits until the window system has placed
  // the frame.
  QTRY_COMPARE(form.frameGeometry().topLeft(), form.pos());
  RunPlotWindow* plot = OpenRunPlot(form);
  QVERIFY(QTest::qWaitForWindowExposed(plot));
  const QRect main = form.frameGeometry();
  const QRect shown = plot->frameGeometry();
  const QRect menu(form.menuBar()->mapToGlobal(QPoint(0, 0)), form.menuBar()->size());
  QVERIFY2(!shown.intersects(menu), qPrintable(QStringLiteral("plot at %1,%2").arg(shown.x()).arg(shown.y())));
  QVERIFY(room.contains(shown.topLeft()));
  // QRect's right() is left plus width minus one, so frames that touch differ by exactly one.
  if (side == QStringLiteral("right")) QCOMPARE(shown.left(), main.right() + 1);
  if (side == QStringLiteral("left")) QCOMPARE(shown.right(), main.left() - 1);
  if (side != QStringLiteral("below the menu bar")) QVERIFY(!shown.intersects(main));
  // Without room beside it, as narrow as it may be against the screen's
  // left edge: it hides as little as it can, and none of the controls.
  if (side == QStringLiteral("below the menu bar")) {
    QCOMPARE(shown.left(), room.left());
    QCOMPARE(plot->width(), RunPlotWindow::MinimumWidth);
  }
}

// At the minimum size every button must be at least as wide as its size hint, so no caption is
// clipped, and the plot area must keep at least half the view's width and a third of its height.
void RunPlotLooksTest::controlsStayWholeAtTheMinimumSize() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  RunPlotWindow* plot = OpenRunPlot(form);
  QVERIFY(QTest::qWaitForWindowExposed(plot));
  QCOMPARE(plot->minimumSize(), QSize(RunPlotWindow::MinimumWidth, RunPlotWindow::MinimumHeight));
  plot->resize(plot->minimumSize());
  QTRY_COMPARE(plot->size(), plot->minimumSize());
  // Every caption is shown whole.
  for (QAbstractButton* control : plot->findChildren<QAbstractButton*>()) {
    QVERIFY2(control->width() >= control->sizeHint().width(), qPrintable(control->text()));
  }
  // The chart keeps a plot area a reader can use.
  auto* view = plot->findChild<QChartView*>(QStringLiteral("RunChartView"));
  const QRectF area = plot->chart().plotArea();
  QVERIFY2(area.width() >= view->width() / 2.0 && area.height() >= view->height() / 3.0,
           qPrintable(QStringLiteral("%1×%2 of %3×%4").arg(area.width()).arg(area.height()).arg(view->width()).arg(view->height())));
}

void RunPlotLooksTest::emptyAxesAreClean_data() {
  QTest::addColumn<bool>("logScale");
  QTest::newRow("linear") << false;
  QTest::newRow("logarithmic") << true;
}

// With nothing shown, the step axis starts at 0 with whole-step ticks, each value axis has at
// least two distinct labels that ReadTicks can read, and the runaway line is hidden, on both
// scales.
void RunPlotLooksTest::emptyAxesAreClean() {
  QFETCH(bool, logScale);
  app::RunChart chart;
  chart.SetLogScale(logScale);
  QValueAxis* steps = chart.StepAxis();
  QCOMPARE(steps->tickType(), QValueAxis::TicksDynamic);
  QCOMPARE(steps->min(), 0.0);
  QVERIFY(steps->max() > steps->min());
  QCOMPARE(steps->tickInterval(), std::round(steps->tickInterval()));
  QVERIFY(steps->tickInterval() >= 1);
  for (QCategoryAxis* axis : {chart.EnergyAxis(), chart.SpeedAxis()}) {
    const QStringList labels = axis->categoriesLabels();
    QVERIFY(labels.size() >= 2);
    QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
    QVERIFY(ReadTicks(*axis).has_value());
  }
  QVERIFY(!chart.RunawayLine()->isVisible());
}

void RunPlotLooksTest::stepAxisShowsWholeSteps_data() {
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("last");
  // One sample puts first and last on the same step, yet the axis must still span a range greater
  // than zero.
  QTest::newRow("one sample") << 0 << 0;
  QTest::newRow("two steps") << 0 << 1;
  QTest::newRow("three steps later on") << 100 << 103;
  QTest::newRow("a long run") << 0 << 123457;
}

// The axis must cover first to last, anchor its ticks at its minimum, start on a multiple of the
// interval and show one to ten intervals; an axis from 100 to 104 with interval 1 passes with
// four.
void RunPlotLooksTest::stepAxisShowsWholeSteps() {
  QFETCH(int, first);
  QFETCH(int, last);
  std::vector<RunStats> samples;
  // Only Step is set, and the figures keep their defaults, since only the step axis is checked.
  for (const int step : {first, last}) {
    RunStats s;
    s.Step = step;
    samples.push_back(s);
  }
  app::RunChart chart;
  chart.Show(samples);
  QValueAxis* axis = chart.StepAxis();
  const double interval = axis->tickInterval();
  QVERIFY(interval >= 1 && interval == std::round(interval));
  QVERIFY(axis->min() <= first && axis->max() >= last && axis->max() > axis->min());
  QCOMPARE(axis->tickAnchor(), axis->min());
  QCOMPARE(std::fmod(axis->min(), interval), 0.0);
  const double ticks = (axis->max() - axis->min()) / interval;
  QVERIFY2(ticks >= 1 && ticks <= 10, qPrintable(QString::number(ticks)));
}

// The rows range from values near 1 to the ends of the double range, plus one row where all values
// are equal.
void RunPlotLooksTest::logarithmicLabelsHaveOneForm_data() {
  QTest::addColumn<double>("low");
  QTest::addColumn<double>("high");
  QTest::newRow("around 1") << 0.5 << 20.0;
  QTest::newRow("1e-3 to 1e3") << 1e-3 << 1e3;
  QTest::newRow("tiny") << 1e-136 << 1e-130;
  QTest::newRow("one value") << 1.0 << 1.0;
  QTest::newRow("huge") << 1e10 << 1e300;
}

void RunPlotLooksTest::logarithmicLabelsHaveOneForm() {
  QFETCH(double, low);
  QFETCH(double, high);
  app::RunChart chart;
  chart.SetLogScale(true);
  chart.Show(Ramp(low, high, low, high));
  // Labels must read as 1e followed by an optional minus and digits, such as 1e3 or 1e-136; forms
  // like 1e+3, 1000 or 0.001 fail.
  static const QRegularExpression decade(QStringLiteral("^1e-?[0-9]+$"));
  for (QCategoryAxis* axis : {chart.EnergyAxis(), chart.SpeedAxis()}) {
    for (const QString& label : axis->categoriesLabels()) {
      QVERIFY2(decade.match(label).hasMatch(), qPrintable(label));
    }
    QVERIFY(LabelsAreDecades(*axis));
  }
}

// Linear rows cover negative energies, tiny speeds and one constant speed; logarithmic rows pair
// one decade with hundreds; the last row hides the kinetic energy.
void RunPlotLooksTest::bothValueAxesShareOneGrid_data() {
  QTest::addColumn<double>("low");
  QTest::addColumn<double>("high");
  QTest::addColumn<double>("slow");
  QTest::addColumn<double>("fast");
  QTest::addColumn<bool>("logScale");
  QTest::addColumn<bool>("energyShown");
  QTest::newRow("linear") << 0.37 << 2.0 << 0.2 << 11.0 << false << true;
  QTest::newRow("linear, negative energies") << -233.4 << -232.9 << 0.01 << 0.013 << false << true;
  QTest::newRow("linear, tiny speeds") << 1.0 << 4.0 << 1e-140 << 7e-140 << false << true;
  QTest::newRow("linear, one speed") << 1.0 << 4.0 << 3.0 << 3.0 << false << true;
  QTest::newRow("logarithmic") << 1e-5 << 1e3 << 0.1 << 1.0 << true << true;
  QTest::newRow("logarithmic, one decade and many") << 1.0 << 5.0 << 1e-300 << 1.0 << true << true;
  QTest::newRow("logarithmic, many and one") << 1e-300 << 1.0 << 1.0 << 5.0 << true << true;
  QTest::newRow("speeds alone lead") << 1.0 << 4.0 << 0.2 << 11.0 << false << false;
}

void RunPlotLooksTest::bothValueAxesShareOneGrid() {
  QFETCH(double, low);
  QFETCH(double, high);
  QFETCH(double, slow);
  QFETCH(double, fast);
  QFETCH(bool, logScale);
  QFETCH(bool, energyShown);
  app::RunChart chart;
  chart.SetLogScale(logScale);
  // With energyShown false the kinetic energy is hidden, and the test expects the speed axis to
  // lead.
  chart.SetShown(Figure::KineticEnergy, energyShown);
  chart.Show(Ramp(low, high, slow, fast));
  QCategoryAxis& energy = *chart.EnergyAxis();
  QCategoryAxis& speed = *chart.SpeedAxis();
  // One grid: the leading axis draws it, and the other's ticks lie on it.
  QCategoryAxis& leading = energyShown ? energy : speed;
  QCategoryAxis& following = energyShown ? speed : energy;
  QVERIFY(leading.isGridLineVisible());
  QVERIFY(!following.isGridLineVisible());
  if (energyShown) {
    // Equal heights, taken one pair per tick, put every speed tick on an energy grid line.
    const std::vector<double> a = TickHeights(energy), b = TickHeights(speed);
    QCOMPARE(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) QVERIFY(std::abs(a[i] - b[i]) < 1e-9);
  }
  QVERIFY(!energyShown || energy.isVisible());
  // The speed axis still covers its data with round labels.
  const std::optional<std::vector<ReadTick>> ticks = ReadTicks(speed);
  QVERIFY(ticks && ticks->size() >= 2);
  // The relative slack of 1e-12 lets a tick that should equal slow or fast differ from it by
  // rounding.
  QVERIFY(ticks->front().stands <= static_cast<long double>(slow) * (1 + 1e-12L));
  QVERIFY(ticks->back().stands >= static_cast<long double>(fast) * (1 - 1e-12L));
  if (logScale) {
    QVERIFY(LabelsAreDecades(speed));
  } else {
    // Linear ticks must be evenly spaced, with each gap within 1e-9 of the first gap, relative to
    // it.
    const long double step = (*ticks)[1].stands - (*ticks)[0].stands;
    for (std::size_t i = 1; i < ticks->size(); ++i) {
      QVERIFY(fabsl((*ticks)[i].stands - (*ticks)[i - 1].stands - step) <= 1e-9L * fabsl(step));
    }
    // 1, 2 or 5 times a power of ten.
    const long double mantissa = step / powl(10.0L, floorl(log10l(step)));
    QVERIFY2(fabsl(mantissa - 1) < 1e-9L || fabsl(mantissa - 2) < 1e-9L || fabsl(mantissa - 5) < 1e-9L,
             qPrintable(QString::number(double(step))));
  }
}

KELVORA_WINDOW_TEST(run_plot_looks_test, RunPlotLooksTest)
#include "run_plot_looks_test.moc"
