// The Edit menu: undo and redo of the commands that change the model. An
// entry holds the model before and after its command; undoing puts back
// the model, its file name and the name box, and the step counter, but
// never touches the start file or any file on disk.

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QUndoStack>

#include "app/panels/parameter_panel.h"
#include "app/panels/run_control.h"
#include "app/window/main_window.h"
#include "app/window/undo_commands.h"

namespace kelvora::app {

namespace {

// Enough to take back a long session of small changes; each entry holds
// two models of a few dozen kilobytes.
constexpr int UndoLimit = 100;

}  // namespace

void TMainForm::createEditMenu() {
  undoStack_ = new QUndoStack(this);
  undoStack_->setUndoLimit(UndoLimit);
  undo_ = new QAction(QStringLiteral("&Undo"), this);
  undo_->setObjectName(QStringLiteral("Undo"));
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  connectHandler(undo_, &QAction::triggered, &TMainForm::UndoClick);
  redo_ = new QAction(QStringLiteral("&Redo"), this);
  redo_->setObjectName(QStringLiteral("Redo"));
  redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  connectHandler(redo_, &QAction::triggered, &TMainForm::RedoClick);
  editMenu_ = menuBar()->addMenu(QStringLiteral("&Edit"));
  editMenu_->addActions({undo_, redo_});
  UpdateEditMenu();
}

void TMainForm::UpdateEditMenu() {
  // A run works on the model step by step; swapping it under the run would
  // mix two states, so the menu waits until the run has returned.
  const bool between = !isRunning();
  undo_->setEnabled(between && undoStack_->canUndo());
  redo_->setEnabled(between && undoStack_->canRedo());
  undo_->setStatusTip(undoStack_->undoText());
  redo_->setStatusTip(undoStack_->redoText());
}

void TMainForm::UndoClick() {
  if (isRunning()) return;
  undoStack_->undo();
  UpdateEditMenu();
}

void TMainForm::RedoClick() {
  if (isRunning()) return;
  undoStack_->redo();
  UpdateEditMenu();
}

ModelSnapshot TMainForm::Snapshot() const {
  return {model_, fName_->text(), runControl_->StepCountText(), parameterPanel_->BoxTexts()};
}

void TMainForm::Undoable(const QString& text, const std::function<void()>& change,
                         const std::optional<QStringList>& boxesBefore) {
  ModelSnapshot before = Snapshot();
  if (boxesBefore) before.boxTexts = *boxesBefore;
  try {
    change();
  } catch (...) {
    // A command that failed half way may still have changed the model.
    RecordChange(text, std::move(before));
    throw;
  }
  RecordChange(text, std::move(before));
}

void TMainForm::RecordChange(const QString& text, ModelSnapshot before) {
  // During a run the run's own entry, taken at Go, covers every change.
  if (isRunning()) return;
  ModelSnapshot after = Snapshot();
  if (SameSnapshot(before, after)) return;
  undoStack_->push(new ModelChangeCommand(text, std::move(before), std::move(after),
                                          [this](const ModelSnapshot& s) { RestoreSnapshot(s); }));
  UpdateEditMenu();
}

void TMainForm::RestoreSnapshot(const ModelSnapshot& snapshot) {
  const bool fileChanged = snapshot.model.CurrentFileName != model_.CurrentFileName;
  const bool faultedRun = !model_.Stopped;
  // The start file names what opens next time; undo leaves it alone.
  const std::string startTarget = model_.StartTarget;
  model_ = snapshot.model;
  model_.StartTarget = startTarget;
  model_.Stopped = true;
  if (faultedRun) {
    // A faulted run leaves Go in its running state; the restored model is
    // between runs again.
    runControl_->SetRunning(false);
    EnableBetweenRunCommands(true);
  }
  EnableModelCommands(!model_.SpiralMode);
  runControl_->ShowVelocitiesZeroed(false);
  fName_->setText(snapshot.fileBox);
  runControl_->ShowStepCountText(snapshot.stepCountText);
  if (model_.SpiralMode) {
    DrawSpiralImage();
  } else {
    DrawTaonImage();
  }
  FillListing();
  parameterPanel_->ShowBoxTexts(snapshot.boxTexts);
  if (fileChanged) LoadComment();
}

}  // namespace kelvora::app
