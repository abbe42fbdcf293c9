/*
 * Implements the small custom controls. The edit box remembers its text on entry and signals when
 * left, the label signals double-clicks, and the circle paints itself in its brush colour.
 */
#include "app/panels/panel_controls.h"

#include <QPainter>

#include "app/platform/qt_colors.h"

namespace kelvora::app {

bool IsExitReason(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void NumberEdit::focusInEvent(QFocusEvent* event) {
  // The text is recorded before the base handler runs, so it is the text the box held before any
  // typing.
  textWhenEntered_ = text();
  QLineEdit::focusInEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
  // The base handler runs first, so the box has fully lost the focus when exited() is emitted.
  QLineEdit::focusOutEvent(event);
  if (IsExitReason(event->reason())) emit exited();
}

void DoubleClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  emit doubleClicked();
}

void ShapeCircle::SetBrushColor(Color c) {
  brush_ = c;
  update();
}

void ShapeCircle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(ToQColor(brush_));
  // The half-pixel inset keeps the 1-pixel outline inside the widget's edges.
  p.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

}  // namespace kelvora::app
