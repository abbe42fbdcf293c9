#pragma once
// The run plot's chart: the kinetic energy (left axis) and the largest speed
// (right axis) against the step, on linear or logarithmic value axes. The
// value axes show positions and labels from ValueScale, so any finite
// magnitude is drawn and labelled as it is.

#include <QtCharts/QChart>
#include <vector>

#include "app/plot/value_scale.h"
#include "kelvora/run_stats.h"

class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace kelvora::app {

class RunChart : public QChart {
  Q_OBJECT

 public:
  // A line shows at most this many samples, evenly chosen, and the last.
  static constexpr std::size_t MaxPointsShown = 800;

  RunChart();

  // Shows `samples`. On a logarithmic scale a value that is not positive
  // has no place and is left out; a NaN or an infinity is left out on
  // either scale (the saved data still holds them).
  void Show(const std::vector<RunStats>& samples);
  void SetLogScale(bool on);
  bool LogScale() const { return logScale_; }

  QLineSeries* EnergySeries() const { return energy_.series; }
  QLineSeries* SpeedSeries() const { return speed_.series; }
  QCategoryAxis* EnergyAxis() const { return energy_.axis; }
  QCategoryAxis* SpeedAxis() const { return speed_.axis; }
  QValueAxis* StepAxis() const { return stepAxis_; }

 private:
  // One plotted quantity: its line, its value axis and the axis title
  // before any factor.
  struct Quantity {
    QLineSeries* series;
    QCategoryAxis* axis;
    QString title;
    Extended RunStats::*value;
  };

  Quantity MakeQuantity(const QString& title, Extended RunStats::*value, Qt::Alignment side);
  void Fill(const Quantity& quantity);

  Quantity energy_;
  Quantity speed_;
  QValueAxis* stepAxis_;
  bool logScale_ = false;
  std::vector<RunStats> shown_;
};

}  // namespace kelvora::app
