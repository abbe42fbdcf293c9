// Starting, stopping and watching a run, and zeroing the velocities.

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/main_window.h"
#include "app/panel_controls.h"
#include "kelvora/config_file.h"
#include "kelvora/model_step.h"
#include "kelvora/start_file.h"

namespace kelvora::app {

namespace {

// The stock glyphs of the old OK and Cancel buttons: a green tick and a red
// cross.
QIcon KindIcon(bool cancel) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (cancel) {
    p.setPen(QPen(QColor(200, 0, 0), 2.5));
    p.drawLine(QPointF(3, 3), QPointF(13, 13));
    p.drawLine(QPointF(13, 3), QPointF(3, 13));
  } else {
    p.setPen(QPen(QColor(0, 128, 0), 2.5));
    p.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(6, 12), QPointF(14, 3)}));
  }
  return QIcon(pixmap);
}

// Both colour roles are set, so the text takes the colour whether the widget paints it as button
// text or as window text.
void SetTextColor(QWidget* widget, Color c) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::ButtonText, ToQColor(c));
  palette.setColor(QPalette::WindowText, ToQColor(c));
  widget->setPalette(palette);
}

}  // namespace

// Lays out the time label, the zero-velocity button, Go and the two lamps at fixed pixel
// positions. Go starts disabled until EnableModelCommands turns it on. The closing
// SetGoRunning(false) gives the button and lamps their stopped look from the start.
void TMainForm::createRunControls(QWidget* panel) {
  auto* label1 = new QLabel(QStringLiteral("Time:"), panel);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setFont(SerifFont(13, true));
  label1->setStyleSheet(QStringLiteral("color: navy"));
  label1->move(0, 0);
  label1->adjustSize();

  lTime_ = new DoubleClickLabel(QStringLiteral("0"), panel);
  lTime_->setObjectName(QStringLiteral("LTime"));
  lTime_->setFont(SansFont(13, true));
  lTime_->setGeometry(32, 0, 80, 16);
  // Double-clicking the step count toggles whether RunLoop writes into it.
  connect(lTime_, &DoubleClickLabel::doubleClicked, this, [this] { Guarded([this] { LTimeDblClick(); }); });

  null00_ = new QToolButton(panel);
  null00_->setObjectName(QStringLiteral("Null00"));
  null00_->setText(QStringLiteral("0"));
  null00_->setFont(SansFont(16, true));
  null00_->setToolTip(QStringLiteral("Make null of velocity"));
  null00_->setFocusPolicy(Qt::NoFocus);
  null00_->setGeometry(0, 104, 17, 23);
  connect(null00_, &QToolButton::clicked, this, [this] { Guarded([this] { Null00Click(); }); });

  go_ = new QPushButton(QStringLiteral("Go"), panel);
  go_->setObjectName(QStringLiteral("Go"));
  go_->setFont(SerifFont(16, true));
  go_->setGeometry(3, 152, 86, 25);
  go_->setEnabled(false);
  connect(go_, &QPushButton::clicked, this, [this] { Guarded([this] { GoClick(); }); });

  shapeRed_ = new ShapeCircle(panel);
  shapeRed_->setObjectName(QStringLiteral("ShapeRed"));
  shapeRed_->setGeometry(94, 129, 19, 21);
  shapeLime_ = new ShapeCircle(panel);
  shapeLime_->setObjectName(QStringLiteral("ShapeLime"));
  shapeLime_->setGeometry(94, 153, 19, 21);
  SetGoRunning(false);
}

// goCancelKind_ records which face the button shows. Running gives the cross, "Stop", a red lamp
// and a green lamp; stopped gives the tick, "Go", a maroon lamp and a lime lamp.
void TMainForm::SetGoRunning(bool running) {
  goCancelKind_ = running;
  go_->setIcon(KindIcon(running));
  go_->setText(running ? QStringLiteral("Stop") : QStringLiteral("Go"));
  shapeRed_->SetBrushColor(running ? colors::Red : colors::Maroon);
  shapeLime_->SetBrushColor(running ? colors::Green : colors::Lime);
}

void TMainForm::EnableModelCommands(bool enabled) {
  go_->setEnabled(enabled);
  null00_->setEnabled(enabled);
}

// This shares null00_ with EnableModelCommands, so whichever of the two is called last decides
// that button's state.
void TMainForm::EnableBetweenRunCommands(bool enabled) {
  images_->menuAction()->setEnabled(enabled);
  daons1_->setEnabled(enabled);
  spiral1_->setEnabled(enabled);
  null00_->setEnabled(enabled);
}

// One button both starts and stops. A press during a run reaches here through the processEvents
// call in RunLoop; it only sets Stopped, and the outer call's loop ends after its current step.
void TMainForm::GoClick() {
  if (!model_.Stopped) {
    SetGoRunning(false);
    model_.Stopped = true;
    EnableBetweenRunCommands(true);
    return;
  }
  SetGoRunning(true);
  model_.Stopped = false;
  EnableBetweenRunCommands(false);
  null00_->setText(QStringLiteral("0"));
  SetTextColor(null00_, colors::Maroon);

  // Starting as Stopped lets an exception from RunLoop reach the pending-close check as if the run
  // had ended normally.
  LoopEnd end = LoopEnd::Stopped;
  try {
    end = RunLoop(model_.StepCounter);
  } catch (const std::exception& e) {
    // The run ends at the fault; the button stays in its running state
    // until it is pressed.
    ShowError(QString::fromStdString(e.what()));
  }
  // The window no longer exists, so no member may be touched.
  if (end == LoopEnd::WindowGone) return;
  // A close asked for while a run was going is carried out here, once isRunning() reports no run.
  if (closePending_ && !isRunning()) {
    closePending_ = false;
    close();
  }
}

// Numbers each step from startCount onward: with StepCounter 40, the first step made is 41. It
// returns WindowGone as soon as the shared alive flag turns false.
TMainForm::LoopEnd TMainForm::RunLoop(int startCount) {
  // Raises runDepth_ on entry and lowers it on every exit, exceptions included. The decrement is
  // skipped when the window is gone, because depth would then refer to a destroyed member.
  struct DepthGuard {
    int& depth;
    std::shared_ptr<bool> alive;
    ~DepthGuard() {
      if (*alive) --depth;
    }
  } guard{++runDepth_, alive_};
  (void)guard;
  // The local copy keeps the flag itself in memory even if the window is destroyed inside
  // processEvents.
  const std::shared_ptr<bool> alive = alive_;
  int counter = startCount;
  do {
    ++counter;
    StepOptions options;
    // The check boxes are read before every step, so a change during a run applies from the next
    // step.
    options.Cool = cool_->isChecked();
    options.Fv = fv_->isChecked();
    RunModelStep(model_, options);
    // StepCounter is set only after the step succeeds, so if RunModelStep throws it still holds
    // the last completed step.
    model_.StepCounter = counter;
    if (state_.ShowTime) lTime_->setText(QString::number(counter));
    DrawTaonImage();
    if (showList_->isChecked()) FillListing();
    if (stepObserver_) stepObserver_();
    // Between steps, clicks such as Stop, the rotation buttons or a close are handled here. Any of
    // them may change the model or the window.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The window may have been destroyed by an event handled just now.
    if (!*alive) return LoopEnd::WindowGone;
  } while (!model_.Stopped);
  return LoopEnd::Stopped;
}

void TMainForm::LTimeDblClick() { state_.ShowTime = !state_.ShowTime; }

// Works only between runs and outside spiral mode. It zeroes current and next velocities for
// indices 1 to TaonCount, then marks the button, refreshes the listing and saves.
void TMainForm::Null00Click() {
  if (model_.SpiralMode || !model_.Stopped) return;
  for (int i = 1; i <= model_.TaonCount; ++i) {
    model_.VelX[i] = model_.VelY[i] = model_.VelZ[i] = 0;
    model_.NextVelX[i] = model_.NextVelY[i] = model_.NextVelZ[i] = 0;
  }
  null00_->setText(QStringLiteral("Yes Null"));
  SetTextColor(null00_, colors::Maroon);
  FillListing();
  SaveUnderChosenName();
}

}  // namespace kelvora::app
