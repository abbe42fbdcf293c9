#include "app/platform/numeric_key_filter.h"

#include <QKeyEvent>
#include <optional>

#include "kelvora/number_text.h"

namespace kelvora::app {

namespace {

// Keys the box or the dialog handles before a character would be typed.
bool ActsBeforeTyping(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
      return true;
    default:
      return false;
  }
}

bool IsControlLetter(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  return mods == Qt::ControlModifier && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z;
}

// The character a key press types, as the box would receive it: control
// characters for Ctrl+letter (so Ctrl+C is 3), nullopt for keys that type
// nothing.
std::optional<int> TypedCharacter(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Backspace) return 8;
  if (ActsBeforeTyping(event.key())) return std::nullopt;
  // Platforms differ in whether Ctrl+letter carries its control character
  // as text; the letter decides it either way.
  if (IsControlLetter(event)) return event.key() - Qt::Key_A + 1;
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    return std::nullopt;
  }
  const QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  return text.at(0).unicode();
}

// Whether a numeric box swallows this key press: it types a character the
// box does not take.
bool RejectsNumericKey(const QKeyEvent& event) {
  const std::optional<int> ch = TypedCharacter(event);
  return ch && !IsNumericKey(*ch);
}

}  // namespace

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  if (!RejectsNumericKey(*static_cast<QKeyEvent*>(event))) return false;
  event->accept();
  return true;  // swallowed: the box never sees the character
}

}  // namespace kelvora::app
