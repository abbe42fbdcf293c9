#pragma once
// The run plot's chart: the kinetic energy (left axis) and the largest speed
// (right axis) against the step, on linear or logarithmic value axes.

#include <QtCharts/QChart>
#include <vector>

#include "kelvora/run_stats.h"

class QAbstractAxis;
class QLineSeries;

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

  QLineSeries* EnergySeries() const { return energy_; }
  QLineSeries* SpeedSeries() const { return speed_; }

 private:
  void AttachValueAxes();
  void Fill(QLineSeries* series, QAbstractAxis* axis, const std::vector<RunStats>& samples,
            Extended RunStats::*value);

  QLineSeries* energy_;
  QLineSeries* speed_;
  QAbstractAxis* stepAxis_;
  QAbstractAxis* energyAxis_ = nullptr;
  QAbstractAxis* speedAxis_ = nullptr;
  bool logScale_ = false;
  std::vector<RunStats> shown_;
};

}  // namespace kelvora::app
