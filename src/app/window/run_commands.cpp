// Starting, stopping and watching a run, and zeroing the velocities.

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "app/panels/parameter_panel.h"
#include "app/panels/run_control.h"
#include "app/platform/dialogs.h"
#include "app/plot/run_plot_window.h"
#include "app/window/main_window.h"

namespace kelvora::app {

void TMainForm::EnableModelCommands(bool enabled) {
  runControl_->SetGoEnabled(enabled);
  runControl_->SetNullEnabled(enabled);
}

void TMainForm::EnableBetweenRunCommands(bool enabled) {
  images_->menuAction()->setEnabled(enabled);
  daons1_->setEnabled(enabled);
  spiral1_->setEnabled(enabled);
  runControl_->SetNullEnabled(enabled);
}

void TMainForm::GoClick() {
  if (!model_.Stopped) {
    runControl_->SetRunning(false);
    model_.Stopped = true;
    EnableBetweenRunCommands(true);
    return;
  }
  // One undo entry per run: the state at Go.
  ModelSnapshot before = Snapshot();
  runControl_->SetRunning(true);
  model_.Stopped = false;
  EnableBetweenRunCommands(false);
  runControl_->ShowVelocitiesZeroed(false);

  LoopEnd end = LoopEnd::Stopped;
  try {
    end = RunLoop(model_.StepCounter);
  } catch (const std::exception& e) {
    // The run ends at the fault; the button stays in its running state
    // until it is pressed.
    errors_.Show(e);
  }
  if (end == LoopEnd::WindowGone) return;
  // A faulted run is undoable like any other.
  RecordChange(QStringLiteral("Run"), std::move(before));
  UpdateEditMenu();
  if (closePending_ && !isRunning()) {
    closePending_ = false;
    close();
  }
}

TMainForm::LoopEnd TMainForm::RunLoop(int startCount) {
  struct DepthGuard {
    int& depth;
    std::shared_ptr<bool> alive;
    ~DepthGuard() {
      if (*alive) --depth;
    }
  } guard{++runDepth_, alive_};
  (void)guard;
  const std::shared_ptr<bool> alive = alive_;
  int counter = startCount;
  UpdateEditMenu();
  runaway_.StartRun(model_, counter);
  // The plot starts from the state the run starts from.
  if (runPlot_) {
    runPlot_->AddStep(model_, counter);
    runPlot_->SetRunawayStep(runaway_.Step());
  }
  drawRate_.StartRun();
  do {
    AdvanceOneStep(counter);
    if (counter == startCount + 1) ShowModified();
    // Every step, drawn or not, lets the window's events through.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The window may have been destroyed by an event handled just now.
    if (!*alive) return LoopEnd::WindowGone;
  } while (!model_.Stopped);
  DrawOwedStep();
  return LoopEnd::Stopped;
}

RunPlotWindow* TMainForm::runPlot() const { return runPlot_; }

void TMainForm::RunPlotClick() {
  if (!runPlot_) {
    runPlot_ = new RunPlotWindow(dialogs_, this);
    runPlot_->SetRunawayStep(runaway_.Step());
  }
  runPlot_->show();
  runPlot_->raise();
  runPlot_->activateWindow();
}

void TMainForm::LTimeDblClick() { state_.ShowTime = !state_.ShowTime; }

void TMainForm::Null00Click() {
  if (model_.SpiralMode || !model_.Stopped) return;
  Undoable(QStringLiteral("Zero velocities"), [this] { ZeroVelocities(); });
}

void TMainForm::ZeroVelocities() {
  for (int i = 1; i <= model_.TaonCount; ++i) {
    model_.VelX[i] = model_.VelY[i] = model_.VelZ[i] = 0;
    model_.NextVelX[i] = model_.NextVelY[i] = model_.NextVelZ[i] = 0;
  }
  runControl_->ShowVelocitiesZeroed(true);
  FillListing();
  // The zero-velocity save replaces a file without asking.
  SaveUnderChosenName(dialogs_.SaveFileName(this));
}

}  // namespace kelvora::app
