// Step rate of the window's run (step, counter, drawing, event processing)
// against the bare model step on the same 100-taon cloud: the drawing must
// cost the user no more than a tenth of the simulation speed. The same run
// with the run plot open shows what sampling every step and redrawing the
// chart costs: at most 5 % of the window's step rate. Drawing at the
// display's rate (at most 60 drawings a second, events still handled every
// step) must keep the run at 0.9 of the bare rate or more.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/platform/dialogs.h"
#include "app/window/main_window.h"
#include "common/cloud.h"
#include "kelvora/model_step.h"

namespace {

using kelvora::Model;
using kelvora::app::TMainForm;

constexpr int StepsPerRun = 10;

// Answers every question with "cancel" and swallows messages.
class SilentDialogs : public kelvora::app::Dialogs {
 public:
  std::optional<QString> OpenFileName(QWidget*) override { return std::nullopt; }
  std::optional<QString> SaveFileName(QWidget*) override { return std::nullopt; }
  std::optional<QString> SaveAsFileName(QWidget*) override { return std::nullopt; }
  std::optional<QString> SaveExportName(QWidget*, const kelvora::app::ExportType&) override {
    return std::nullopt;
  }
  bool Confirm(QWidget*, const QString&) override { return false; }
  kelvora::app::SaveChoice AskSaveChanges(QWidget*, const QString&) override {
    return kelvora::app::SaveChoice::Cancel;
  }
  void Information(QWidget*, const QString&) override {}
  void Error(QWidget*, const QString& text) override {
    std::fprintf(stderr, "unexpected error: %s\n", qPrintable(text));
    std::abort();
  }
};

struct Rates {
  double bare = 0, window = 0, plotted = 0, displayRate = 0;
} rates;

void LoadCloud(Model& m) {
  const Model cloud = kelvora::testing::Cloud();
  m.Dt = cloud.Dt;
  m.GroupParams = cloud.GroupParams;
  m.PosX = cloud.PosX, m.PosY = cloud.PosY, m.PosZ = cloud.PosZ;
  m.NextPosX = cloud.NextPosX, m.NextPosY = cloud.NextPosY, m.NextPosZ = cloud.NextPosZ;
  m.VelX = cloud.VelX, m.VelY = cloud.VelY, m.VelZ = cloud.VelZ;
  m.NextVelX = cloud.NextVelX, m.NextVelY = cloud.NextVelY, m.NextVelZ = cloud.NextVelZ;
  m.SceneX = cloud.SceneX, m.SceneY = cloud.SceneY, m.SceneZ = cloud.SceneZ;
  m.TaonPresent = cloud.TaonPresent;
  m.SpiralMode = false;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BareModelSteps(benchmark::State& state) {
  Model m = kelvora::testing::Cloud();
  const Model start = m;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    m = start;
    state.ResumeTiming();
    const auto begin = std::chrono::steady_clock::now();
    for (int n = 0; n < StepsPerRun; ++n) kelvora::RunModelStep(m, {});
    seconds += SecondsSince(begin);
  }
  rates.bare = static_cast<double>(StepsPerRun * state.iterations()) / seconds;
  state.counters["steps_per_s"] = rates.bare;
}

// The window's own run loop, started by Go and stopped by Go after
// `stepsPerRun` steps, drawing every step as a user sees it (or at the
// display's rate when `atDisplayRate`); with the run plot open when
// `withPlot`. The step counter is never reset, so the plot goes
// on growing (and thinning its samples) as in a long run.
double WindowRunRate(benchmark::State& state, bool withPlot, bool atDisplayRate = false,
                     int stepsPerRun = StepsPerRun) {
  QTemporaryDir dir;
  SilentDialogs dialogs;
  TMainForm form(dialogs, dir.filePath(QStringLiteral("Start.kvs")).toStdString());
  form.show();
  if (withPlot) form.RunPlotClick();
  if (atDisplayRate) form.findChild<QAction*>(QStringLiteral("DrawAtDisplayRate"))->trigger();
  QApplication::processEvents();
  int steps = 0;
  form.setStepObserver([&] {
    if (++steps == stepsPerRun) form.GoClick();
  });
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LoadCloud(form.model());
    steps = 0;
    state.ResumeTiming();
    const auto begin = std::chrono::steady_clock::now();
    form.GoClick();
    seconds += SecondsSince(begin);
  }
  if (withPlot && form.runPlot() == nullptr) state.SkipWithError("the run plot closed");
  const double rate = static_cast<double>(stepsPerRun * state.iterations()) / seconds;
  state.counters["steps_per_s"] = rate;
  return rate;
}

void BM_WindowRunSteps(benchmark::State& state) { rates.window = WindowRunRate(state, false); }

void BM_WindowRunStepsWithPlot(benchmark::State& state) { rates.plotted = WindowRunRate(state, true); }

// The same run drawing at most 60 times a second. Every run draws its
// first and its last step, so the runs are long enough for the rate to
// show.
void BM_WindowRunStepsAtDisplayRate(benchmark::State& state) {
  rates.displayRate = WindowRunRate(state, false, true, 50 * StepsPerRun);
}

BENCHMARK(BM_BareModelSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_WindowRunSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_WindowRunStepsWithPlot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_WindowRunStepsAtDisplayRate)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (rates.bare > 0 && rates.window > 0) {
    std::printf("window run: %.1f steps/s, bare model: %.1f steps/s, window/bare = %.3f\n",
                rates.window, rates.bare, rates.window / rates.bare);
  }
  if (rates.bare > 0 && rates.window > 0) {
    // What one step costs the window beyond the model step: drawing, the
    // counter and handling the events.
    std::printf("drawing and event handling: %.3f ms per step\n", 1000 * (1 / rates.window - 1 / rates.bare));
  }
  if (rates.bare > 0 && rates.displayRate > 0) {
    std::printf("at display rate: %.1f steps/s, display-rate/bare = %.3f, %.3f ms per step beyond the model\n",
                rates.displayRate, rates.displayRate / rates.bare,
                1000 * (1 / rates.displayRate - 1 / rates.bare));
  }
  if (rates.window > 0 && rates.plotted > 0) {
    std::printf("with the run plot: %.1f steps/s, without: %.1f steps/s, slowdown %.2f %%\n",
                rates.plotted, rates.window, 100 * (1 - rates.plotted / rates.window));
  }
  return 0;
}
