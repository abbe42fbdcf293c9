#pragma once
// The run plot: a window beside the main window that follows a run live,
// plotting the kinetic and total energy, the largest speed and the size of
// the momentum against the step (a check box for each), with the same
// definitions as the command-line tool's run log, and marking the step
// where the kinetic energy ran away. It saves its data as CSV (the run
// log's columns) and itself as a PNG picture.
//
// The run loop hands it every step (AddStep: only the statistics of the
// samples kept are computed and stored, the potential pass only for every
// RunSamples::PotentialEvery-th); the chart is redrawn from a timer at most
// every RefreshMs, never once per step. A redraw costs the main thread a few
// milliseconds, so the period keeps it to a few per cent of a run's time
// (bench/window_run_bench.cpp measures it).

#include <QWidget>
#include <optional>

#include "app/platform/error_report.h"
#include "app/plot/run_chart.h"
#include "app/plot/run_samples.h"
#include "kelvora/model.h"

class QChartView;
class QCheckBox;
class QTimer;

namespace kelvora::app {

class Dialogs;

class RunPlotWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int RefreshMs = 500;

  // The size it opens at, and the smallest at which every label stays
  // readable.
  static constexpr int DefaultWidth = 640, DefaultHeight = 460;
  static constexpr int MinimumWidth = 480, MinimumHeight = 340;

  // A window of its own over `parent`, deleted when closed; it opens
  // beside `parent` (see PlaceBeside).
  RunPlotWindow(Dialogs& dialogs, QWidget* parent);

  // Records the state of `m` after `step` steps.
  void AddStep(const Model& m, std::int64_t step);
  // The step the run's kinetic energy ran away at, or none.
  void SetRunawayStep(std::optional<std::int64_t> step);
  // Moves the window beside `main`'s frame: to its right, else its left,
  // where the screen has room for at least its minimum width (narrowing it
  // to the room), else against the screen's left edge below its menu bar
  // (its controls lie on its right): the plot never hides its menus.
  void PlaceBeside(const QWidget& main);

  const RunSamples& samples() const { return samples_; }
  RunChart& chart() const { return *chart_; }

  // The buttons' and the check box's work.
  void SaveData();
  void SavePicture();
  void SetLogScale(bool on);
  void SetShown(Figure f, bool shown);

 private:
  void Refresh();
  void ScheduleRefresh();

  Dialogs& dialogs_;
  ErrorReport errors_;
  RunSamples samples_;
  RunChart* chart_;
  QChartView* view_;
  QCheckBox* logScale_;
  std::array<QCheckBox*, AllFigures.size()> shownBoxes_{};
  QTimer* refresh_;
};

}  // namespace kelvora::app
