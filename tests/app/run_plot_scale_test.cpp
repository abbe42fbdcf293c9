// The run plot's value axes for data of any finite magnitude: read as the
// user reads them (labels, times the factor in a linear axis's title), the
// axes span the data, closely, their labels say the values at their ticks,
// and every point stands for the value it plots. A logarithmic axis labels
// whole powers of ten.

#include <QTest>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLineSeries>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "app/plot/run_chart.h"
#include "support/chart_reading.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double Infinity = std::numeric_limits<long double>::infinity();

struct DataSet {
  const char* name;
  std::vector<long double> values;
};

// Kinetic energies as runs give them; the largest speed gets the same
// values, so both axes are checked.
const std::vector<DataSet>& DataSets() {
  static const std::vector<DataSet> sets = {
      {"tiny energies", {8.3e-136L, 8.31e-136L, 8.29e-136L, 8.3e-136L, 8.33e-136L}},
      {"from rest to 6.1e-139", {0, 1e-140L, 3e-139L, 6.1e-139L}},
      {"1e-300 to 1e300", {1e-300L, 1e-100L, 1, 1e100L, 1e300L}},
      {"all equal", {3.7e-50L, 3.7e-50L, 3.7e-50L, 3.7e-50L}},
      {"all zero", {0, 0, 0}},
      {"one NaN", {2e-139L, NaN, 4e-139L, 3e-139L}},
      {"one infinity", {2e-10L, 3e-10L, Infinity, 2.5e-10L}},
      {"ordinary", {0.37L, 0.9L, 1.4L, 2.05L}},
      {"huge", {1.5e250L, 2.5e250L, 9e250L}},
      {"beyond a double", {1e-2000L, 5e-2000L, 2e-1999L}},
      {"both signs", {-5e-20L, 1e-20L, 3e-20L}},
      {"apart by a part in 1e15", {1e-90L, 1e-90L * (1 + 1e-15L)}},
  };
  return sets;
}

std::vector<RunStats> Samples(const std::vector<long double>& values) {
  std::vector<RunStats> samples;
  for (std::size_t i = 0; i < values.size(); ++i) {
    RunStats s;
    s.Step = static_cast<std::int64_t>(i);
    s.KineticEnergy = s.MaxSpeed = values[i];
    samples.push_back(s);
  }
  return samples;
}

// The values an axis must show: finite, and positive on a logarithmic one.
std::vector<long double> Showable(const std::vector<long double>& values, bool logarithmic) {
  std::vector<long double> kept;
  for (const long double v : values) {
    if (std::isfinite(v) && (!logarithmic || v > 0)) kept.push_back(v);
  }
  return kept;
}

bool Close(long double a, long double b, long double relative) {
  return fabsl(a - b) <= relative * std::max(fabsl(a), fabsl(b));
}

// A long double as text, beyond a double's range too.
QString Text(long double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6Lg", v);
  return QString::fromLatin1(text);
}

// The span of a linear axis in the values it stands for: a point is
// placed as closely as the axis can show it.
long double AxisSpan(QCategoryAxis& axis) {
  return (axis.max() - axis.min()) * powl(10.0L, TitleExponent(axis));
}

// Ticks: 2 to 9, increasing, evenly spaced, the first and last at the
// axis's ends.
void CheckTicks(QCategoryAxis& axis, const std::vector<ReadTick>& ticks) {
  QVERIFY2(ticks.size() >= 2 && ticks.size() <= 9, qPrintable(axis.categoriesLabels().join(' ')));
  QCOMPARE(ticks.front().at, axis.min());
  QCOMPARE(ticks.back().at, axis.max());
  const double step = ticks[1].at - ticks[0].at;
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    QVERIFY(std::abs(ticks[i].at - ticks[i - 1].at - step) <= 1e-9 * step);
  }
}

void CheckLinear(QCategoryAxis& axis, const std::vector<long double>& data) {
  const std::optional<std::vector<ReadTick>> ticks = ReadTicks(axis);
  QVERIFY2(ticks, qPrintable(axis.categoriesLabels().join(' ')));
  CheckTicks(axis, *ticks);
  if (QTest::currentTestFailed()) return;
  const long double factor = powl(10.0L, TitleExponent(axis));
  const long double stepValue = (ticks->at(1).at - ticks->at(0).at) * factor;
  // Each label says the value at its tick, to a small part of a step.
  for (const ReadTick& t : *ticks) {
    QVERIFY2(fabsl(t.stands - t.at * factor) <= 1e-9L * stepValue,
             qPrintable(axis.categoriesLabels().join(' ') + " / " + axis.titleText()));
  }
  if (data.empty()) return;
  const long double low = *std::min_element(data.begin(), data.end());
  const long double high = *std::max_element(data.begin(), data.end());
  const long double from = axis.min() * factor, to = axis.max() * factor;
  const QString range = QStringLiteral("axis %1…%2, data %3…%4").arg(Text(from), Text(to), Text(low), Text(high));
  QVERIFY2(from <= low && to >= high, qPrintable(range));
  if (!Close(low, high, 1e-12L)) {
    // The data fill a good part of the axis: it is not a fixed range.
    QVERIFY2(high - low >= 0.3L * (to - from), qPrintable(range));
  } else {
    const long double size = std::max(fabsl(low), fabsl(factor));
    QVERIFY2(to - from <= 3 * size, qPrintable(range));
  }
}

void CheckLogarithmic(QCategoryAxis& axis, const std::vector<long double>& data) {
  QVERIFY2(LabelsAreDecades(axis), qPrintable(axis.categoriesLabels().join(' ')));
  QCOMPARE(TitleExponent(axis), 0);
  const std::optional<std::vector<ReadTick>> ticks = ReadTicks(axis);
  CheckTicks(axis, *ticks);
  if (QTest::currentTestFailed() || data.empty()) return;
  const long double low = log10l(*std::min_element(data.begin(), data.end()));
  const long double high = log10l(*std::max_element(data.begin(), data.end()));
  const double step = ticks->at(1).at - ticks->at(0).at;
  const QString range = QStringLiteral("axis 1e%1…1e%2 by %3, data 1e%4…1e%5")
                            .arg(axis.min()).arg(axis.max()).arg(step).arg(Text(low), Text(high));
  // The labelled powers enclose the data with less than a label step to
  // spare at either end. A power of ten such as 1e-2000 has no exact long
  // double: its logarithm may miss the whole number by a hair.
  constexpr long double Hair = 1e-12L;
  QVERIFY2(axis.min() <= low + Hair && axis.max() >= high - Hair, qPrintable(range));
  QVERIFY2(axis.min() + step >= low && axis.max() - step <= high, qPrintable(range));
}

}  // namespace

class RunPlotScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void axesAndPointsShowTheData_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<bool>("logarithmic");
    for (std::size_t i = 0; i < DataSets().size(); ++i) {
      for (const bool log : {false, true}) {
        QTest::addRow("%s, %s", DataSets()[i].name, log ? "log" : "linear") << int(i) << log;
      }
    }
  }

  void axesAndPointsShowTheData() {
    QFETCH(int, set);
    QFETCH(bool, logarithmic);
    const std::vector<long double>& values = DataSets()[std::size_t(set)].values;
    app::RunChart chart;
    chart.SetLogScale(logarithmic);
    chart.Show(Samples(values));
    const std::vector<long double> data = Showable(values, logarithmic);
    for (const auto& [series, axis] : {std::pair{chart.EnergySeries(), chart.EnergyAxis()},
                                       std::pair{chart.SpeedSeries(), chart.SpeedAxis()}}) {
      if (logarithmic) {
        CheckLogarithmic(*axis, data);
      } else {
        CheckLinear(*axis, data);
      }
      if (QTest::currentTestFailed()) return;
      // Every point stands for its sample's value, on the axis's scale.
      const QList<QPointF> points = series->points();
      QCOMPARE(std::size_t(points.size()), data.size());
      for (qsizetype i = 0; i < points.size(); ++i) {
        const long double shown = ValueAt(*axis, points[i].y(), logarithmic);
        const long double wanted = data[std::size_t(i)];
        QVERIFY2(Close(shown, wanted, 1e-9L) || (!logarithmic && fabsl(shown - wanted) <= 1e-12L * AxisSpan(*axis)),
                 qPrintable(QStringLiteral("point %1 shows %2 for %3").arg(i).arg(Text(shown), Text(wanted))));
        QVERIFY(points[i].y() >= axis->min() && points[i].y() <= axis->max());
      }
    }
  }

  // Switching the scale back and forth ends where it started.
  void scaleSwitchesBack() {
    app::RunChart chart;
    chart.Show(Samples(DataSets()[0].values));
    const QStringList linear = AxisLook(*chart.EnergyAxis());
    chart.SetLogScale(true);
    QVERIFY(AxisLook(*chart.EnergyAxis()) != linear);
    chart.SetLogScale(false);
    QCOMPARE(AxisLook(*chart.EnergyAxis()), linear);
  }
};

KELVORA_WINDOW_TEST(run_plot_scale_test, RunPlotScaleTest)
#include "run_plot_scale_test.moc"
