#pragma once
// Dialogs answered from queues, remembering every question and message so
// that window tests can run without a real modal dialog.

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "app/platform/dialogs.h"

namespace kelvora::testing {

class ScriptedDialogs : public app::Dialogs {
 public:
  // Answers, taken in order; an empty queue cancels a file dialog and
  // answers No to a question.
  std::deque<std::optional<QString>> openAnswers;
  std::deque<std::optional<QString>> saveAnswers;
  std::deque<std::optional<QString>> exportAnswers;
  std::deque<bool> confirmAnswers;
  // Answers to "Save changes to <name>?"; an empty queue discards, which is
  // what the window did before it asked.
  std::deque<app::SaveChoice> saveChangesAnswers;
  // Runs while a dialog would be open, before it answers: what the desktop
  // may do to the windows beneath a modal dialog.
  std::function<void()> whileOpen;

  // What was asked and shown.
  int openAsked = 0;
  int saveAsked = 0;
  // How many of those were Save As's dialog, which asks before replacing.
  int saveAsAsked = 0;
  // The filters of the export dialogs asked for, in order.
  QStringList exportFilters;
  QStringList questions;
  // The names "Save changes to <name>?" asked about, in order.
  QStringList saveChangesNames;
  QStringList informations;
  QStringList errors;

  std::optional<QString> OpenFileName(QWidget* parent) override;
  std::optional<QString> SaveFileName(QWidget* parent) override;
  std::optional<QString> SaveAsFileName(QWidget* parent) override;
  std::optional<QString> SaveExportName(QWidget* parent, const app::ExportType& type) override;
  bool Confirm(QWidget* parent, const QString& question) override;
  app::SaveChoice AskSaveChanges(QWidget* parent, const QString& name) override;
  void Information(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& text) override;

 private:
  void WhileOpen() const;
};

}  // namespace kelvora::testing
