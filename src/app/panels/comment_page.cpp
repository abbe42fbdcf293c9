#include "app/panels/comment_page.h"

#include <QTextDocument>

#include "app/panels/comment_memo.h"

namespace kelvora::app {

CommentPage::CommentPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TabSheet2"));
  comment_ = new CommentMemo(this);
  comment_->setObjectName(QStringLiteral("Comment"));
  comment_->setGeometry(0, 0, 341, 123);
  comment_->setPlainText(QStringLiteral("No Comment"));
  connect(comment_, &QPlainTextEdit::textChanged, this, &CommentPage::changed);
  connect(comment_, &CommentMemo::exited, this, &CommentPage::exited);
}

// Every character as typed or loaded: the plain-text form would turn
// no-break spaces into spaces. Blocks are separated by U+2029 in the raw
// form.
QString CommentPage::Text() const {
  return comment_->document()->toRawText().replace(QChar::ParagraphSeparator,
                                                   QLatin1Char('\n'));
}

void CommentPage::SetText(const QString& text) { comment_->setPlainText(text); }

bool CommentPage::MemoIsFocus() const { return comment_->window()->focusWidget() == comment_; }

void CommentPage::FitSize(int right, int pageHeight) { comment_->resize(right - 2, pageHeight - 29); }

}  // namespace kelvora::app
