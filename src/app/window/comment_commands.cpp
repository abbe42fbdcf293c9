// The main window's side of the comment page: loading a configuration's
// comment file and offering to save the text when the memo is left after a
// change.

#include <QStringList>

#include "app/panels/comment_page.h"
#include "app/platform/dialogs.h"
#include "app/window/main_window.h"
#include "kelvora/comment_file.h"

namespace kelvora::app {

namespace {

// The memo's lines as the comment file stores them: a last empty line
// (after a final line end, or in an empty memo) is not stored.
std::vector<std::string> MemoLines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& line : lines) result.push_back(line.toStdString());
  return result;
}

}  // namespace

void TMainForm::LoadComment() {
  const std::optional<std::string> text = ReadCommentFile(CommentFileName(model_.CurrentFileName));
  if (!text) return;
  const QString loaded = QString::fromStdString(*text);
  if (loaded != commentPage_->Text()) commentPage_->SetText(loaded);
}

void TMainForm::CommentChange() { state_.CommentChanged = true; }

void TMainForm::CommentExit() {
  if (!state_.CommentChanged) return;
  state_.CommentChanged = false;
  if (!dialogs_.Confirm(this, QStringLiteral("The text was changed. Save now?"))) return;
  WriteCommentFile(CommentFileName(model_.CurrentFileName), MemoLines(commentPage_->Text()));
}

}  // namespace kelvora::app
