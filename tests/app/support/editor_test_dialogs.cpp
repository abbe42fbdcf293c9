/*
 * Implements the editor's test double: open dialogs always cancel, questions always answer No,
 * save dialogs take their answers from the queue, and message texts are appended to the lists the
 * tests read.
 */
#include "support/editor_test_dialogs.h"

namespace kelvora::app::testing {

std::optional<QString> EditorTestDialogs::OpenFileName(QWidget*) { return std::nullopt; }

std::optional<QString> EditorTestDialogs::SaveFileName(QWidget*) {
  ++saveDialogCount;
  // An empty queue cancels the dialog, which is still counted above.
  if (saveAnswers.empty()) return std::nullopt;
  std::optional<QString> answer = saveAnswers.front();
  saveAnswers.pop_front();
  return answer;
}

bool EditorTestDialogs::Confirm(QWidget*, const QString&) { return false; }

void EditorTestDialogs::Information(QWidget*, const QString& text) { informations << text; }

void EditorTestDialogs::Error(QWidget*, const QString& text) { errors << text; }

}  // namespace kelvora::app::testing
