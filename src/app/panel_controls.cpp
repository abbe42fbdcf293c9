/*
 * Holds the event overrides of the panel's small widgets. NumberEdit checks keystrokes with
 * IsNumericKey when its filter is on. NumberEdit and CommentMemo emit exited when the focus leaves
 * for a reason IsExitReason accepts. DoubleClickLabel reports double clicks, and ShapeCircle
 * paints a filled circle in its brush colour.
 */
#include "app/panel_controls.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/scene_canvas.h"
#include "core/number_text.h"

namespace kelvora::app {

// Losing the focus because another window became active or a popup opened does not count as
// leaving the field.
bool IsExitReason(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

int TypedCharacter(const QKeyEvent& event) {
  switch (event.key()) {
    // Handled before they type anything: navigation, Tab, Enter and Esc.
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Delete:
      return -1;
    default: break;
  }
  // Ctrl with a letter gives its control code, for example Ctrl+C is 3 and Ctrl+V is 22, so the
  // filter sees copy and paste as such.
  if ((event.modifiers() & Qt::ControlModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
    return event.key() - Qt::Key_A + 1;
  }
  if (event.key() == Qt::Key_Backspace) return 8;
  const QString text = event.text();
  // Keys that type nothing, such as the arrows, give -1 and always pass the filter.
  if (text.isEmpty()) return -1;
  return text.at(0).unicode();
}

void NumberEdit::keyPressEvent(QKeyEvent* event) {
  if (numericFilter_) {
    const int ch = TypedCharacter(*event);
    if (ch >= 0 && !IsNumericKey(ch)) {
      event->accept();  // swallowed: the keystroke leaves the text alone
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The base class runs first, so the edit has finished its own focus-out work before listeners of
  // exited run.
  if (IsExitReason(event->reason())) emit exited();
}

void CommentMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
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
  // Insetting by half a pixel keeps the whole 1-pixel outline inside the widget.
  p.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

}  // namespace kelvora::app
