#include "app/plot/run_chart.h"

#include <QFont>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace kelvora::app {

namespace {

// About how many intervals the step axis has.
constexpr double StepIntervals = 5;
// The step axis of an empty chart: a plain run of whole steps.
constexpr double EmptyLastStep = 10;

// Sets the step axis's range widened to round whole-step ticks: 1, 2 or 5
// times a power of ten steps apart, so that no label repeats or shows a
// fraction of a step however short the run. The ticks depend on the range
// alone, never on earlier redraws.
void SetStepRange(QValueAxis* axis, double from, double to) {
  const double raw = std::max(1.0, (to - from) / StepIntervals);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double mantissa = raw / power;
  const double interval = (mantissa <= 1 ? 1 : mantissa <= 2 ? 2 : mantissa <= 5 ? 5 : 10) * power;
  const double first = std::floor(from / interval) * interval;
  double last = std::ceil(to / interval) * interval;
  if (last <= first) last = first + interval;
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(first);
  axis->setTickInterval(interval);
  axis->setRange(first, last);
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

// Every stride-th of `indices` and the last one: no more points than the
// chart has pixels for, since a redraw's cost grows with the points.
std::vector<std::size_t> Thinned(const std::vector<std::size_t>& indices) {
  std::vector<std::size_t> shown;
  if (indices.empty()) return shown;
  const std::size_t stride = (indices.size() + RunChart::MaxPointsShown - 1) / RunChart::MaxPointsShown;
  for (std::size_t i = 0; i < indices.size(); i += stride) shown.push_back(indices[i]);
  if (shown.back() != indices.back()) shown.push_back(indices.back());
  return shown;
}

std::size_t IndexOf(Figure f) { return static_cast<std::size_t>(f); }

}  // namespace

std::optional<Extended> FigureValue(Figure f, const RunStats& s) {
  switch (f) {
    case Figure::KineticEnergy:
      return s.KineticEnergy;
    case Figure::TotalEnergy:
      return s.TotalEnergy;
    case Figure::MaxSpeed:
      return s.MaxSpeed;
    case Figure::Momentum:
      // hypotl: no square overflows before the size itself would.
      return hypotl(hypotl(s.MomentumX, s.MomentumY), s.MomentumZ);
  }
  return std::nullopt;
}

QString FigureName(Figure f, bool logScale) {
  switch (f) {
    case Figure::KineticEnergy:
      return QStringLiteral("kinetic energy");
    case Figure::TotalEnergy:
      return logScale ? QStringLiteral("|total energy|") : QStringLiteral("total energy");
    case Figure::MaxSpeed:
      return QStringLiteral("largest speed");
    case Figure::Momentum:
      return QStringLiteral("|momentum|");
  }
  return QString();
}

RunChart::RunChart() {
  // Narrow margins and a legend a little smaller than the axes' text: all
  // four entries keep their names whole at the window's minimum width.
  setMargins(QMargins(4, 4, 4, 4));
  QFont entries = legend()->font();
  entries.setPointSizeF(entries.pointSizeF() * 0.85);
  legend()->setFont(entries);
  stepAxis_ = new QValueAxis;
  stepAxis_->setTitleText(QStringLiteral("step"));
  stepAxis_->setLabelFormat(QStringLiteral("%.0f"));
  addAxis(stepAxis_, Qt::AlignBottom);
  for (const Figure f : AllFigures) {
    auto* series = new QLineSeries;
    series->setName(FigureName(f, false));
    addSeries(series);
    series->attachAxis(stepAxis_);
    series_[IndexOf(f)] = series;
  }
  sides_ = {MakeSide(Qt::AlignLeft, {Figure::KineticEnergy, Figure::TotalEnergy}),
            MakeSide(Qt::AlignRight, {Figure::MaxSpeed, Figure::Momentum})};

  runawayLine_ = new QLineSeries;
  runawayLine_->setName(QStringLiteral("runaway"));
  QPen pen(Qt::red);
  pen.setStyle(Qt::DashLine);
  runawayLine_->setPen(pen);
  addSeries(runawayLine_);
  runawayLine_->attachAxis(stepAxis_);
  runawayLine_->attachAxis(sides_[0].axis);
  runawayLabel_ = new QGraphicsSimpleTextItem(QStringLiteral("runaway"), this);
  runawayLabel_->setBrush(Qt::red);
  runawayLabel_->setVisible(false);
  connect(this, &QChart::plotAreaChanged, this, &RunChart::PlaceRunawayLabel);
  Series(Figure::TotalEnergy)->setVisible(false);
  Series(Figure::Momentum)->setVisible(false);
  Show(shown_);
}

RunChart::Side RunChart::MakeSide(Qt::Alignment alignment, std::vector<Figure> figures) {
  Side side{new QCategoryAxis, std::move(figures)};
  // Labels sit at their ticks, as on any value axis.
  side.axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  addAxis(side.axis, alignment);
  for (const Figure f : side.figures) Series(f)->attachAxis(side.axis);
  return side;
}

QLineSeries* RunChart::Series(Figure f) const { return series_[IndexOf(f)]; }

void RunChart::SetLogScale(bool on) {
  if (on == logScale_) return;
  logScale_ = on;
  for (const Figure f : AllFigures) Series(f)->setName(FigureName(f, logScale_));
  Show(shown_);
}

void RunChart::SetShown(Figure f, bool shown) {
  Series(f)->setVisible(shown);
  Show(shown_);
}

bool RunChart::Shown(Figure f) const { return Series(f)->isVisible(); }

void RunChart::SetRunawayStep(std::optional<std::int64_t> step) {
  runawayStep_ = step;
  Show(shown_);
}

std::optional<Extended> RunChart::Plotted(Figure f, const RunStats& s) const {
  std::optional<Extended> v = FigureValue(f, s);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  if (!logScale_) return v;
  if (f == Figure::TotalEnergy) v = fabsl(*v);
  if (*v <= 0) return std::nullopt;
  return v;
}

void RunChart::Show(const std::vector<RunStats>& samples) {
  if (&samples != &shown_) shown_ = samples;
  if (shown_.empty()) {
    SetStepRange(stepAxis_, 0, EmptyLastStep);
  } else {
    SetStepRange(stepAxis_, static_cast<double>(shown_.front().Step), static_cast<double>(shown_.back().Step));
  }
  // The side with data leads: its ticks are round for its data, and the
  // other side's fit the same number of intervals.
  const std::size_t leader = Ends(sides_[0]) || !Ends(sides_[1]) ? 0 : 1;
  std::array<std::optional<ValueScale>, 2> scales;
  scales[leader] = Scale(sides_[leader], 0);
  scales[1 - leader] = Scale(sides_[1 - leader], scales[leader]->Intervals());
  for (std::size_t s = 0; s < sides_.size(); ++s) {
    ShowSide(sides_[s], scales[s]);
    sides_[s].axis->setGridLineVisible(s == leader);
    sides_[s].axis->setVisible(s == leader || std::any_of(sides_[s].figures.begin(), sides_[s].figures.end(),
                                                          [this](Figure f) { return Shown(f); }));
  }
  ShowRunaway(scales[0]);
}

std::optional<std::pair<Extended, Extended>> RunChart::Ends(const Side& side) const {
  // Found in Extended: the scale is chosen before anything is rounded to a
  // double.
  std::optional<std::pair<Extended, Extended>> ends;
  for (const Figure f : side.figures) {
    if (!Shown(f)) continue;
    for (const RunStats& s : shown_) {
      const std::optional<Extended> y = Plotted(f, s);
      if (!y) continue;
      ends = ends ? std::pair{std::min(ends->first, *y), std::max(ends->second, *y)} : std::pair{*y, *y};
    }
  }
  return ends;
}

ValueScale RunChart::Scale(const Side& side, int intervals) const {
  const std::optional<std::pair<Extended, Extended>> ends = Ends(side);
  if (!ends) return ValueScale::Empty(logScale_, intervals);
  if (logScale_) return ValueScale::Logarithmic(ends->first, ends->second, intervals);
  return ValueScale::Linear(ends->first, ends->second, intervals);
}

void RunChart::ShowSide(const Side& side, const std::optional<ValueScale>& scale) {
  QStringList titles;
  for (const Figure f : side.figures) {
    if (Shown(f)) titles << FigureName(f, logScale_);
    Fill(f, *scale);
  }
  ApplyScale(side.axis, *scale, titles.join(QStringLiteral(", ")));
}

void RunChart::Fill(Figure f, const ValueScale& scale) {
  QList<QPointF> points;
  if (Shown(f)) {
    std::vector<std::size_t> placed;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
      if (Plotted(f, shown_[i])) placed.push_back(i);
    }
    placed = Thinned(placed);
    points.reserve(static_cast<qsizetype>(placed.size()));
    for (const std::size_t i : placed) {
      points.append(QPointF(static_cast<double>(shown_[i].Step), scale.Place(*Plotted(f, shown_[i]))));
    }
  }
  Series(f)->replace(points);
}

void RunChart::ShowRunaway(const std::optional<ValueScale>& energyScale) {
  const bool marked = runawayStep_ && !shown_.empty() && *runawayStep_ >= shown_.front().Step &&
                      *runawayStep_ <= shown_.back().Step;
  QList<QPointF> points;
  if (marked) {
    const auto at = static_cast<double>(*runawayStep_);
    points = {QPointF(at, energyScale->From()), QPointF(at, energyScale->To())};
  }
  runawayLine_->replace(points);
  runawayLine_->setVisible(marked);
  // The line has its own label: its legend entry, which showing the line
  // shows again, would only crowd the figures' entries.
  for (QLegendMarker* marker : legend()->markers(runawayLine_)) marker->setVisible(false);
  runawayLabel_->setVisible(marked);
  PlaceRunawayLabel();
}

void RunChart::PlaceRunawayLabel() {
  if (!runawayLabel_->isVisible() || runawayLine_->count() < 2) return;
  // Just right of the line's top, inside the plot area.
  const QPointF top = mapToPosition(runawayLine_->at(1), runawayLine_);
  runawayLabel_->setPos(top + QPointF(3, 2));
}

}  // namespace kelvora::app
