#pragma once
// The key filter of the numeric boxes of the main window and the editor,
// installed on each box that takes only numbers: a typed character that is
// not a digit, backspace, ',', '-' or '.' is swallowed. Keys that act before
// they type anything (arrows, Delete, Tab, Enter, Escape, Home, End) pass;
// pasted text is not filtered.

#include <QObject>

namespace kelvora::app {

class NumericKeyFilter : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kelvora::app
