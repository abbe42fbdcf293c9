// The main window's side of the comment page: loading a configuration's
// comment file and offering to save the text when the memo is left after a
// change.

#include "app/panels/comment_page.h"
#include "app/platform/dialogs.h"
#include "app/window/main_window.h"
#include "kelvora/comment_file.h"
#include "kelvora/text_encoding.h"

namespace kelvora::app {

namespace {

// The memo's lines as bytes in `encoding`, which becomes the one actually
// used (UTF-8 when a typed character has no Latin-1 byte).
std::vector<std::string> MemoLines(const QString& text, TextEncoding& encoding) {
  const EncodedText encoded = EncodeText(text.toStdString(), encoding);
  encoding = encoded.encoding;
  return CommentLines(encoded.bytes);
}

}  // namespace

void TMainForm::LoadComment() {
  const std::optional<std::string> text = ReadCommentFile(CommentFileName(model_.CurrentFileName));
  if (!text) return;
  const DecodedText decoded = DecodeText(*text);
  state_.CommentEncoding = decoded.encoding;
  const QString loaded = QString::fromStdString(decoded.utf8);
  if (loaded != commentPage_->Text()) commentPage_->SetText(loaded);
}

void TMainForm::CommentChange() { state_.CommentChanged = true; }

void TMainForm::CommentExit() {
  if (!state_.CommentChanged) return;
  state_.CommentChanged = false;
  if (!dialogs_.Confirm(this, QStringLiteral("The text was changed. Save now?"))) return;
  WriteCommentFile(CommentFileName(model_.CurrentFileName),
                   MemoLines(commentPage_->Text(), state_.CommentEncoding));
}

}  // namespace kelvora::app
