#pragma once
// The small controls of the main window that plain Qt widgets lack: an
// edit box that reports being left, a label with a double-click, and a
// coloured circle.

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "kelvora/canvas.h"

namespace kelvora::app {

// Whether losing the focus this way means the user left the control: a
// switch to another window or an opened menu does not.
bool IsExitReason(Qt::FocusReason reason);

class NumberEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit NumberEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

  // The text the box held when it last took the focus: what it showed
  // before the user typed over it.
  QString TextWhenEntered() const { return textWhenEntered_; }

 signals:
  void exited();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QString textWhenEntered_;
};

class DoubleClickLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class ShapeCircle : public QWidget {
  Q_OBJECT

 public:
  explicit ShapeCircle(QWidget* parent = nullptr) : QWidget(parent) {}
  void SetBrushColor(Color c);
  Color BrushColor() const { return brush_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Color brush_ = colors::White;
};

}  // namespace kelvora::app
