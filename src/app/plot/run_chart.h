#pragma once
// The run plot's chart: against the step, the energies on the left axis
// (the kinetic energy, the total energy) and the speeds on the right (the
// largest speed, the size of the momentum), each line shown or hidden on
// its own, on linear or logarithmic value axes. The value axes show
// positions and labels from ValueScale, so any finite magnitude is drawn
// and labelled as it is, and their ticks lie at the same heights, so one
// grid serves both. A step where the run's kinetic energy ran away is
// marked by a vertical line.

#include <QtCharts/QChart>
#include <array>
#include <optional>
#include <vector>

#include "app/plot/value_scale.h"
#include "kelvora/run_stats.h"

class QCategoryAxis;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

namespace kelvora::app {

// What the chart can show, in the order of its controls.
enum class Figure { KineticEnergy, TotalEnergy, MaxSpeed, Momentum };
inline constexpr std::array<Figure, 4> AllFigures{Figure::KineticEnergy, Figure::TotalEnergy, Figure::MaxSpeed,
                                                  Figure::Momentum};

// The figure's value in a sample: absent where the sample does not hold
// it (the total energy of a sample taken without the potential pass). The
// momentum is |Σ v|.
std::optional<Extended> FigureValue(Figure f, const RunStats& s);
// Its name on a linear and on a logarithmic scale (where the total energy,
// mostly negative, is shown as its size: "|total energy|").
QString FigureName(Figure f, bool logScale);

class RunChart : public QChart {
  Q_OBJECT

 public:
  // A line shows at most this many samples, evenly chosen, and the last.
  static constexpr std::size_t MaxPointsShown = 800;

  RunChart();

  // Shows `samples`. On a logarithmic scale a value that is not positive
  // has no place and is left out; a NaN, an infinity or an absent value is
  // left out on either scale (the saved data still holds them).
  void Show(const std::vector<RunStats>& samples);
  void SetLogScale(bool on);
  bool LogScale() const { return logScale_; }
  // Shows or hides one line. The kinetic energy and the largest speed are
  // shown at first.
  void SetShown(Figure f, bool shown);
  bool Shown(Figure f) const;
  // Marks `step` (drawn while the samples reach it), or no step.
  void SetRunawayStep(std::optional<std::int64_t> step);
  std::optional<std::int64_t> RunawayStep() const { return runawayStep_; }

  QLineSeries* Series(Figure f) const;
  QLineSeries* EnergySeries() const { return Series(Figure::KineticEnergy); }
  QLineSeries* SpeedSeries() const { return Series(Figure::MaxSpeed); }
  QCategoryAxis* EnergyAxis() const { return sides_[0].axis; }
  QCategoryAxis* SpeedAxis() const { return sides_[1].axis; }
  QValueAxis* StepAxis() const { return stepAxis_; }
  // The runaway mark: two points at its step, from the bottom of the
  // energy axis to its top, and its label. Empty and hidden when unmarked.
  QLineSeries* RunawayLine() const { return runawayLine_; }
  QGraphicsSimpleTextItem* RunawayLabel() const { return runawayLabel_; }

 private:
  // One value axis and the figures it shows.
  struct Side {
    QCategoryAxis* axis;
    std::vector<Figure> figures;
  };

  Side MakeSide(Qt::Alignment alignment, std::vector<Figure> figures);
  std::optional<std::pair<Extended, Extended>> Ends(const Side& side) const;
  ValueScale Scale(const Side& side, int intervals) const;
  void Fill(Figure f, const ValueScale& scale);
  void ShowSide(const Side& side, const std::optional<ValueScale>& scale);
  void ShowRunaway(const std::optional<ValueScale>& energyScale);
  void PlaceRunawayLabel();
  std::optional<Extended> Plotted(Figure f, const RunStats& s) const;

  std::array<QLineSeries*, AllFigures.size()> series_{};
  std::array<Side, 2> sides_;  // left: energies, right: speeds
  QValueAxis* stepAxis_;
  QLineSeries* runawayLine_;
  QGraphicsSimpleTextItem* runawayLabel_;
  bool logScale_ = false;
  std::optional<std::int64_t> runawayStep_;
  std::vector<RunStats> shown_;
};

}  // namespace kelvora::app
