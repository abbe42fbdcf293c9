#pragma once
// The memo of the comment page: a plain text editor that reports being
// left, so that a changed comment can be offered for saving.

#include <QPlainTextEdit>

namespace kelvora::app {

class CommentMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit CommentMemo(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

 signals:
  void exited();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace kelvora::app
