#pragma once
// A Dialogs double for the editor's tests: save dialogs are answered from a
// queue (nullopt = cancelled), every error box text is recorded, and
// nothing is ever shown.

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "app/dialogs.h"

namespace kelvora::app::testing {

class EditorTestDialogs : public Dialogs {
 public:
  std::deque<std::optional<QString>> saveAnswers;
  int saveDialogCount = 0;
  QStringList errors;
  QStringList informations;

  std::optional<QString> OpenFileName(QWidget* parent) override;
  std::optional<QString> SaveFileName(QWidget* parent) override;
  bool Confirm(QWidget* parent, const QString& question) override;
  void Information(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& text) override;
};

}  // namespace kelvora::app::testing
