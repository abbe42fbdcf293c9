/*
 * Implements the scripted dialogs. Each method first runs the whileOpen hook, as the desktop may
 * act while a real modal dialog is up, then records what was asked and takes the next queued
 * answer. File dialogs cancel and questions answer No once their queues run out, while Save
 * changes answers Discard.
 */
#include "scripted_dialogs.h"

namespace kelvora::testing {

namespace {

// A queued nullopt is a cancel consumed like any answer, so the next entry answers the next
// dialog; an empty queue cancels without consuming anything.
template <class T>
std::optional<T> Next(std::deque<std::optional<T>>& answers) {
  if (answers.empty()) return std::nullopt;
  if (!answers.front()) {
    answers.pop_front();
    return std::nullopt;
  }
  T answer = std::move(*answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace

void ScriptedDialogs::WhileOpen() const {
  if (whileOpen) whileOpen();
}

std::optional<QString> ScriptedDialogs::OpenFileName(QWidget*) {
  WhileOpen();
  ++openAsked;
  return Next(openAnswers);
}

std::optional<QString> ScriptedDialogs::SaveFileName(QWidget*) {
  WhileOpen();
  ++saveAsked;
  return Next(saveAnswers);
}

std::optional<QString> ScriptedDialogs::SaveAsFileName(QWidget* parent) {
  ++saveAsAsked;
  // Counted as a save dialog as well, and answered from the same saveAnswers queue.
  return SaveFileName(parent);
}

std::optional<QString> ScriptedDialogs::SaveExportName(QWidget*, const app::ExportType& type) {
  WhileOpen();
  exportFilters << type.filter;
  return Next(exportAnswers);
}

bool ScriptedDialogs::Confirm(QWidget*, const QString& question) {
  WhileOpen();
  questions << question;
  if (confirmAnswers.empty()) return false;
  const bool answer = confirmAnswers.front();
  confirmAnswers.pop_front();
  return answer;
}

app::SaveChoice ScriptedDialogs::AskSaveChanges(QWidget*, const QString& name) {
  WhileOpen();
  saveChangesNames << name;
  if (saveChangesAnswers.empty()) return app::SaveChoice::Discard;
  const app::SaveChoice answer = saveChangesAnswers.front();
  saveChangesAnswers.pop_front();
  return answer;
}

void ScriptedDialogs::Information(QWidget*, const QString& text) {
  WhileOpen();
  informations << text;
}

void ScriptedDialogs::Error(QWidget*, const QString& text) {
  WhileOpen();
  errors << text;
}

}  // namespace kelvora::testing
