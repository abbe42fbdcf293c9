/*
 * Builds the run control at fixed positions and keeps its parts in step. The panel holds the time
 * caption and counter, the zero-velocity button, Go, Step and two lamps. SetRunning switches Go
 * between start and stop, sets its icon, text and lamps, and stores the mode in goCancelKind_.
 * Both GoTakesKey and EnableStep read that flag. Every change to Go's mode or enabled state
 * re-derives Step's state through EnableStep.
 */
#include "app/panels/run_control.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "app/panels/panel_controls.h"
#include "app/platform/fonts.h"
#include "app/platform/qt_colors.h"

namespace kelvora::app {

namespace {

// Go's glyph: a green tick to start, a red cross to stop.
QIcon KindIcon(bool cancel) {
  // The icon is drawn on a transparent 16×16 pixmap, so only the strokes show on the button.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (cancel) {
    // For the cross, two red diagonals run corner to corner, 3 pixels in from each edge.
    p.setPen(QPen(QColor(200, 0, 0), 2.5));
    p.drawLine(QPointF(3, 3), QPointF(13, 13));
    p.drawLine(QPointF(13, 3), QPointF(3, 13));
  } else {
    p.setPen(QPen(QColor(0, 128, 0), 2.5));
    p.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(6, 12), QPointF(14, 3)}));
  }
  return QIcon(pixmap);
}

void SetTextColor(QWidget* widget, Color c) {
  QPalette palette = widget->palette();
  // Both roles are set, so the colour applies to button text and to label text.
  palette.setColor(QPalette::ButtonText, ToQColor(c));
  palette.setColor(QPalette::WindowText, ToQColor(c));
  widget->setPalette(palette);
}

}  // namespace

RunControl::RunControl(QWidget* parent) : OverlayPanel(parent) {
  auto* label1 = new QLabel(QStringLiteral("Time:"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setFont(SerifFont(13, true));
  label1->setStyleSheet(QStringLiteral("color: navy"));
  label1->move(0, 0);
  // adjustSize fits the caption to its text at its fixed top-left position.
  label1->adjustSize();

  lTime_ = new DoubleClickLabel(QStringLiteral("0"), this);
  lTime_->setObjectName(QStringLiteral("LTime"));
  lTime_->setFont(SansFont(13, true));
  lTime_->setGeometry(32, 0, 80, 16);
  connect(lTime_, &DoubleClickLabel::doubleClicked, this, &RunControl::timeDoubleClicked);

  null00_ = new QToolButton(this);
  null00_->setObjectName(QStringLiteral("Null00"));
  null00_->setText(QStringLiteral("0"));
  null00_->setFont(SansFont(16, true));
  null00_->setToolTip(QStringLiteral("Make null of velocity"));
  // With TabFocus, a click on the button does not take the focus away from another control.
  null00_->setFocusPolicy(Qt::TabFocus);
  null00_->setGeometry(0, 104, 17, 23);
  connect(null00_, &QToolButton::clicked, this, &RunControl::nullClicked);

  go_ = new QPushButton(QStringLiteral("Go"), this);
  go_->setObjectName(QStringLiteral("Go"));
  go_->setFont(SerifFont(16, true));
  go_->setGeometry(3, 152, 86, 25);
  // Go starts disabled until SetGoEnabled(true) is called.
  go_->setEnabled(false);
  connect(go_, &QPushButton::clicked, this, &RunControl::goClicked);

  // In the gap right of the view buttons, above the lamps, so that nothing
  // else moves.
  step_ = new QToolButton(this);
  step_->setObjectName(QStringLiteral("Step"));
  step_->setText(QStringLiteral("Step"));
  step_->setFont(SansFont(9, true));
  step_->setToolTip(QStringLiteral("One step of the run (Ctrl+T)"));
  step_->setGeometry(93, 105, 26, 22);
  step_->setFocusPolicy(Qt::TabFocus);
  connect(step_, &QToolButton::clicked, this, &RunControl::stepClicked);

  shapeRed_ = new ShapeCircle(this);
  shapeRed_->setObjectName(QStringLiteral("ShapeRed"));
  shapeRed_->setGeometry(94, 129, 19, 21);
  shapeLime_ = new ShapeCircle(this);
  shapeLime_->setObjectName(QStringLiteral("ShapeLime"));
  shapeLime_->setGeometry(94, 153, 19, 21);
  // This sets the initial icon, text, lamps and Step state in one place, before the panel claims
  // its controls.
  SetRunning(false);
  ClaimControlsOnly();
}

void RunControl::SetRunning(bool running) {
  // This is stored first, because EnableStep and GoTakesKey read it.
  goCancelKind_ = running;
  go_->setIcon(KindIcon(running));
  go_->setText(running ? QStringLiteral("Stop") : QStringLiteral("Go"));
  // Running lights red and dims the other lamp to green. Idle shows red as maroon and the other
  // lamp as lime.
  shapeRed_->SetBrushColor(running ? colors::Red : colors::Maroon);
  shapeLime_->SetBrushColor(running ? colors::Green : colors::Lime);
  EnableStep();
}

bool RunControl::GoTakesKey(int key) const {
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool escape = key == Qt::Key_Escape;
  // Example: when Go is enabled and idle, Enter returns true and Esc returns false. While running
  // it is the other way round. When Go is disabled, no key returns true.
  return go_->isEnabled() && ((enter && !goCancelKind_) || (escape && goCancelKind_));
}

// The click may run a whole run loop, during which the window can go.
void RunControl::PressGo() { go_->click(); }

void RunControl::SetGoEnabled(bool enabled) {
  go_->setEnabled(enabled);
  // Step is re-derived, since it depends on Go's enabled state.
  EnableStep();
}

bool RunControl::GoEnabled() const { return go_->isEnabled(); }

// Step is enabled only while Go is enabled and no run is going.
void RunControl::EnableStep() { step_->setEnabled(go_->isEnabled() && !goCancelKind_); }

void RunControl::SetNullEnabled(bool enabled) { null00_->setEnabled(enabled); }

void RunControl::ShowVelocitiesZeroed(bool zeroed) {
  null00_->setText(zeroed ? QStringLiteral("Yes Null") : QStringLiteral("0"));
  // The text colour is maroon for both captions.
  SetTextColor(null00_, colors::Maroon);
}

// The count replaces whatever text the label held, including any text put there by
// ShowStepCountText.
void RunControl::ShowStepCount(int count) { lTime_->setText(QString::number(count)); }

QString RunControl::StepCountText() const { return lTime_->text(); }

void RunControl::ShowStepCountText(const QString& text) { lTime_->setText(text); }

}  // namespace kelvora::app
