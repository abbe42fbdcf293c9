/*
 * Emits exited after the base handling when the memo loses focus for a reason IsExitReason
 * accepts.
 */
#include "app/panels/comment_memo.h"

#include <QFocusEvent>

#include "app/panels/panel_controls.h"

namespace kelvora::app {

void CommentMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  if (IsExitReason(event->reason())) emit exited();
}

}  // namespace kelvora::app
