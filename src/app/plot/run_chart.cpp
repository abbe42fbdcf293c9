#include "app/plot/run_chart.h"

#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kelvora::app {

namespace {

// The ticks the step axis starts from when it rounds its range.
constexpr int StepTicks = 5;

// Sets the step axis's range widened to round tick values. Rounding also
// changes the axis's tick count, and starts from the count it has: it
// starts from the same count each time, or the axis would look different
// after each redraw of a run depending on how many redraws came before.
void SetStepRange(QValueAxis* axis, double from, double to) {
  if (from == to) {
    from -= 1;
    to += 1;
  }
  axis->setTickCount(StepTicks);
  axis->setRange(from, to);
  axis->applyNiceNumbers();
}

// Shows `scale` on `axis`: its range, a tick with its label at each of its
// ticks, and the factor of the labels in the title.
void ApplyScale(QCategoryAxis* axis, const ValueScale& scale, const QString& title) {
  for (const QString& label : axis->categoriesLabels()) axis->remove(label);
  axis->setStartValue(scale.From());
  for (const AxisTick& tick : scale.Ticks()) axis->append(tick.label, tick.at);
  axis->setRange(scale.From(), scale.To());
  const QString factor = scale.FactorText();
  axis->setTitleText(factor.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, factor));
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
  stepAxis_ = new QValueAxis;
  stepAxis_->setTitleText(QStringLiteral("step"));
  stepAxis_->setLabelFormat(QStringLiteral("%.0f"));
  addAxis(stepAxis_, Qt::AlignBottom);
  energy_ = MakeQuantity(QStringLiteral("kinetic energy"), &RunStats::KineticEnergy, Qt::AlignLeft);
  speed_ = MakeQuantity(QStringLiteral("largest speed"), &RunStats::MaxSpeed, Qt::AlignRight);
  Show(shown_);
}

RunChart::Quantity RunChart::MakeQuantity(const QString& title, Extended RunStats::*value, Qt::Alignment side) {
  Quantity q{new QLineSeries, new QCategoryAxis, title, value};
  q.series->setName(title);
  addSeries(q.series);
  // Labels sit at their ticks, as on any value axis.
  q.axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  addAxis(q.axis, side);
  q.series->attachAxis(stepAxis_);
  q.series->attachAxis(q.axis);
  return q;
}

void RunChart::SetLogScale(bool on) {
  if (on == logScale_) return;
  logScale_ = on;
  Show(shown_);
}

void RunChart::Show(const std::vector<RunStats>& samples) {
  if (&samples != &shown_) shown_ = samples;
  if (!shown_.empty()) {
    SetStepRange(stepAxis_, static_cast<double>(shown_.front().Step), static_cast<double>(shown_.back().Step));
  }
  Fill(energy_);
  Fill(speed_);
}

void RunChart::Fill(const Quantity& q) {
  // The samples shown and the ends of their values, found in Extended: the
  // scale is chosen before anything is rounded to a double.
  std::vector<std::size_t> placed;
  std::optional<std::pair<Extended, Extended>> ends;
  for (const std::size_t i : ShownSamples(shown_.size())) {
    const Extended y = shown_[i].*q.value;
    if (!std::isfinite(y) || (logScale_ && y <= 0)) continue;
    placed.push_back(i);
    ends = ends ? std::pair{std::min(ends->first, y), std::max(ends->second, y)} : std::pair{y, y};
  }
  const ValueScale scale = !ends       ? ValueScale::Empty(logScale_)
                           : logScale_ ? ValueScale::Logarithmic(ends->first, ends->second)
                                       : ValueScale::Linear(ends->first, ends->second);
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(placed.size()));
  for (const std::size_t i : placed) {
    points.append(QPointF(static_cast<double>(shown_[i].Step), scale.Place(shown_[i].*q.value)));
  }
  q.series->replace(points);
  ApplyScale(q.axis, scale, q.title);
}

}  // namespace kelvora::app
