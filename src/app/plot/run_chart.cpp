#include "app/plot/run_chart.h"

#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace kelvora::app {

namespace {

QAbstractAxis* NewValueAxis(bool logScale, const QString& title) {
  QAbstractAxis* axis = nullptr;
  if (logScale) {
    auto* log = new QLogValueAxis;
    log->setBase(10);
    log->setLabelFormat(QStringLiteral("%.2g"));
    log->setMinorTickCount(0);
    axis = log;
  } else {
    auto* linear = new QValueAxis;
    linear->setLabelFormat(QStringLiteral("%.4g"));
    axis = linear;
  }
  axis->setTitleText(title);
  return axis;
}

// About the most labels a logarithmic axis shows: over more decades than
// this it labels every second, third, ... power of ten.
constexpr double MaxLogLabels = 6;
// The powers of ten a double can hold as a normal number.
constexpr double LowestPower = -307, HighestPower = 308;

// A logarithmic axis spans whole labelled powers, at least two of them.
void SetLogRange(QLogValueAxis* axis, double from, double to) {
  double low = std::max(LowestPower, std::floor(std::log10(from)));
  double high = std::min(HighestPower, std::ceil(std::log10(to)));
  if (high <= low) high = low + 1;
  const double step = std::max(1.0, std::ceil((high - low) / MaxLogLabels));
  low = std::floor(low / step) * step;
  high = std::ceil(high / step) * step;
  axis->setBase(std::pow(10.0, step));
  // A hair beyond the powers, so that rounding in the axis's own logarithms
  // cannot drop the labels at the ends.
  constexpr double Hair = 1e-9;
  axis->setRange(std::pow(10.0, std::max(LowestPower, low)) * (1 - Hair),
                 std::pow(10.0, std::min(HighestPower, high)) * (1 + Hair));
}

// The ticks a linear axis starts from when it rounds its range.
constexpr int LinearTicks = 5;

// Sets the range: on a linear axis widened to round tick values. Rounding
// also changes the axis's tick count, and starts from the count it has: it
// starts from the same count each time, or the axis would look different
// after each redraw of a run depending on how many redraws came before.
void SetRange(QAbstractAxis* axis, double from, double to) {
  if (auto* log = qobject_cast<QLogValueAxis*>(axis)) return SetLogRange(log, from, to);
  auto* linear = qobject_cast<QValueAxis*>(axis);
  if (linear != nullptr) linear->setTickCount(LinearTicks);
  axis->setRange(from, to);
  if (linear != nullptr) linear->applyNiceNumbers();
}

// Spreads a range that is a single value so that the axis can show it.
std::pair<double, double> Widened(double low, double high, bool logScale) {
  if (low < high) return {low, high};
  if (logScale) return {low / 2, high * 2};
  const double pad = low == 0 ? 1 : std::abs(low) / 2;
  return {low - pad, high + pad};
}

// Every stride-th sample and the last one: no more points than the chart
// has pixels for, since a redraw's cost grows with the points.
std::vector<std::size_t> ShownSamples(std::size_t count) {
  std::vector<std::size_t> shown;
  if (count == 0) return shown;
  const std::size_t stride = (count + RunChart::MaxPointsShown - 1) / RunChart::MaxPointsShown;
  for (std::size_t i = 0; i < count; i += stride) shown.push_back(i);
  if (shown.back() != count - 1) shown.push_back(count - 1);
  return shown;
}

}  // namespace

RunChart::RunChart() {
  setTitle(QStringLiteral("Kinetic energy and largest speed"));
  energy_ = new QLineSeries;
  energy_->setName(QStringLiteral("kinetic energy"));
  speed_ = new QLineSeries;
  speed_->setName(QStringLiteral("largest speed"));
  addSeries(energy_);
  addSeries(speed_);
  auto* steps = new QValueAxis;
  steps->setTitleText(QStringLiteral("step"));
  steps->setLabelFormat(QStringLiteral("%.0f"));
  stepAxis_ = steps;
  addAxis(stepAxis_, Qt::AlignBottom);
  energy_->attachAxis(stepAxis_);
  speed_->attachAxis(stepAxis_);
  AttachValueAxes();
}

void RunChart::AttachValueAxes() {
  for (QAbstractAxis* old : {energyAxis_, speedAxis_}) {
    if (old == nullptr) continue;
    removeAxis(old);
    delete old;
  }
  energyAxis_ = NewValueAxis(logScale_, QStringLiteral("kinetic energy"));
  speedAxis_ = NewValueAxis(logScale_, QStringLiteral("largest speed"));
  addAxis(energyAxis_, Qt::AlignLeft);
  addAxis(speedAxis_, Qt::AlignRight);
  energy_->attachAxis(energyAxis_);
  speed_->attachAxis(speedAxis_);
}

void RunChart::SetLogScale(bool on) {
  if (on == logScale_) return;
  logScale_ = on;
  // A logarithmic axis must never see the points it cannot place.
  energy_->clear();
  speed_->clear();
  AttachValueAxes();
  Show(shown_);
}

void RunChart::Show(const std::vector<RunStats>& samples) {
  if (&samples != &shown_) shown_ = samples;
  if (!shown_.empty()) {
    const auto [first, last] = Widened(static_cast<double>(shown_.front().Step),
                                       static_cast<double>(shown_.back().Step), false);
    SetRange(stepAxis_, first, last);
  }
  Fill(energy_, energyAxis_, shown_, &RunStats::KineticEnergy);
  Fill(speed_, speedAxis_, shown_, &RunStats::MaxSpeed);
}

void RunChart::Fill(QLineSeries* series, QAbstractAxis* axis, const std::vector<RunStats>& samples,
                    Extended RunStats::*value) {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(std::min(samples.size(), MaxPointsShown + 1)));
  double low = 0, high = 0;
  for (const std::size_t i : ShownSamples(samples.size())) {
    const RunStats& s = samples[i];
    const double y = static_cast<double>(s.*value);
    if (!std::isfinite(y) || (logScale_ && y <= 0)) continue;
    low = points.isEmpty() ? y : std::min(low, y);
    high = points.isEmpty() ? y : std::max(high, y);
    points.append(QPointF(static_cast<double>(s.Step), y));
  }
  series->replace(points);
  if (points.isEmpty()) return;
  const auto [from, to] = Widened(low, high, logScale_);
  SetRange(axis, from, to);
}

}  // namespace kelvora::app
