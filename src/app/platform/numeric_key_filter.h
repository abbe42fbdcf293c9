#pragma once
// The key filter of the numeric boxes of the main window and the editor: a
// typed character that is not a digit, backspace, ',', '-' or '.' is
// swallowed. Keys that act before
// they type anything (arrows, Delete, Tab, Enter, Escape, Home, End) pass.

#include <QObject>
#include <optional>

class QKeyEvent;

namespace kelvora::app {

// The character a key press types, as the box would receive it: control
// characters for Ctrl+letter (so Ctrl+C is 3), nullopt for keys that type
// nothing.
std::optional<int> TypedCharacter(const QKeyEvent& event);

// Whether a numeric box swallows this key press: it types a character the
// box does not take.
bool RejectsNumericKey(const QKeyEvent& event);

class NumericKeyFilter : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kelvora::app
