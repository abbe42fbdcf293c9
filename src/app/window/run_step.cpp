// One step of the run loop, shared by a run and by Step, and how often a
// run draws.

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/panels/parameter_panel.h"
#include "app/panels/run_control.h"
#include "app/plot/run_plot_window.h"
#include "app/window/main_window.h"
#include "kelvora/model_step.h"

namespace kelvora::app {

void TMainForm::AdvanceOneStep(int& counter) {
  ++counter;
  StepOptions options;
  options.Cool = parameterPanel_->Cool();
  options.Fv = parameterPanel_->Fv();
  RunModelStep(model_, options);
  model_.StepCounter = counter;
  if (state_.ShowTime) runControl_->ShowStepCount(counter);
  if (drawRate_.DrawThisStep()) DrawStep();
  const bool ranAway = runaway_.AfterStep(model_, counter);
  if (runPlot_) {
    runPlot_->AddStep(model_, counter);
    if (ranAway) runPlot_->SetRunawayStep(counter);
  }
  if (stepObserver_) stepObserver_();
}

void TMainForm::DrawStep() {
  DrawTaonImage();
  if (parameterPanel_->ListsEveryStep()) FillListing();
}

void TMainForm::DrawOwedStep() {
  if (!drawRate_.Owed()) return;
  DrawStep();
  drawRate_.Drawn();
}

void TMainForm::StepClick() {
  // The same model Go would run, and only between runs.
  if (!model_.Stopped || model_.SpiralMode || !runControl_->GoEnabled()) return;
  // Undone like a run of one step.
  Undoable(QStringLiteral("Step"), [this] {
    runControl_->ShowVelocitiesZeroed(false);
    int counter = model_.StepCounter;
    runaway_.StartRun(model_, counter);
    // As for a run of one step: the plot starts from the state before it.
    if (runPlot_) {
      runPlot_->AddStep(model_, counter);
      runPlot_->SetRunawayStep(runaway_.Step());
    }
    drawRate_.StartRun();
    AdvanceOneStep(counter);
    DrawOwedStep();
  });
}

void TMainForm::DrawEveryStepClick() { drawRate_.SetMode(DrawRate::Mode::EveryStep); }

void TMainForm::DrawAtDisplayRateClick() { drawRate_.SetMode(DrawRate::Mode::DisplayRate); }

void TMainForm::createStepAndDrawRate() {
  // Like the pan commands, Step has no menu item; its key works anywhere in
  // the window and its button sits beside Go.
  step1_ = new QAction(QStringLiteral("Step"), this);
  step1_->setObjectName(QStringLiteral("Step1"));
  step1_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  connectHandler(step1_, &QAction::triggered, &TMainForm::StepClick);
  addAction(step1_);
  connectHandler(runControl_, &RunControl::stepClicked, &TMainForm::StepClick);

  auto* rates = new QActionGroup(this);
  drawEveryStep_ = new QAction(QStringLiteral("Draw every step"), rates);
  drawEveryStep_->setObjectName(QStringLiteral("DrawEveryStep"));
  drawAtDisplayRate_ = new QAction(QStringLiteral("Draw at display rate"), rates);
  drawAtDisplayRate_->setObjectName(QStringLiteral("DrawAtDisplayRate"));
  for (QAction* rate : rates->actions()) rate->setCheckable(true);
  drawEveryStep_->setChecked(true);
  connectHandler(drawEveryStep_, &QAction::triggered, &TMainForm::DrawEveryStepClick);
  connectHandler(drawAtDisplayRate_, &QAction::triggered, &TMainForm::DrawAtDisplayRateClick);
  viewMenu_->addSeparator();
  viewMenu_->addActions(rates->actions());
}

}  // namespace kelvora::app
