#pragma once
// The run plot: a window beside the main window that follows a run live,
// plotting the kinetic energy and the largest speed against the step, with
// the same definitions as the command-line tool's run log. It saves its
// data as CSV (the run log's columns) and itself as a PNG picture.
//
// The run loop hands it every step (AddStep: only the statistics are
// computed and stored); the chart is redrawn from a timer at most every
// RefreshMs, never once per step. A redraw costs the main thread a few
// milliseconds, so the period keeps it to a few per cent of a run's time
// (bench/window_run_bench.cpp measures it).

#include <QWidget>

#include "app/platform/error_report.h"
#include "app/plot/run_samples.h"
#include "kelvora/model.h"

class QChartView;
class QCheckBox;
class QTimer;

namespace kelvora::app {

class Dialogs;
class RunChart;

class RunPlotWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int RefreshMs = 500;

  // A window of its own over `parent`, deleted when closed.
  RunPlotWindow(Dialogs& dialogs, QWidget* parent);

  // Records the state of `m` after `step` steps.
  void AddStep(const Model& m, std::int64_t step);

  const RunSamples& samples() const { return samples_; }
  RunChart& chart() const { return *chart_; }

  // The buttons' and the check box's work.
  void SaveData();
  void SavePicture();
  void SetLogScale(bool on);

 private:
  void Refresh();
  void ScheduleRefresh();

  Dialogs& dialogs_;
  ErrorReport errors_;
  RunSamples samples_;
  RunChart* chart_;
  QChartView* view_;
  QCheckBox* logScale_;
  QTimer* refresh_;
};

}  // namespace kelvora::app
