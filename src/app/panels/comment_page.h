#pragma once
// The "Commentary" page of the bottom panel: the memo with the comment of
// the configuration on show.

#include <QWidget>

namespace kelvora::app {

class CommentMemo;

class CommentPage : public QWidget {
  Q_OBJECT

 public:
  explicit CommentPage(QWidget* parent = nullptr);

  QString Text() const;
  void SetText(const QString& text);
  // Whether the memo is its window's focus widget, so that closing the
  // window leaves it.
  bool MemoIsFocus() const;
  // Fits the memo to a page that ends at `right` and is `pageHeight` high
  // with its tab.
  void FitSize(int right, int pageHeight);

 signals:
  void changed();
  void exited();

 private:
  CommentMemo* comment_ = nullptr;
};

}  // namespace kelvora::app
