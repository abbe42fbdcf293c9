#pragma once
// The taon editor: a modal dialog to inspect and change taons one by one,
// set dt and the eighteen group parameters, measure distances and save.

#include <QDialog>
#include <string>

#include "core/model.h"

namespace kelvora::app {

class Dialogs;

class TEditDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog works on `model` directly; `startFilePath` is where "OK"
  // records the saved configuration for the next start.
  TEditDlg(Model& model, Dialogs& dialogs, std::string startFilePath, QWidget* parent = nullptr);

 private:
  Model& model_;
  Dialogs& dialogs_;
  std::string startFilePath_;
};

}  // namespace kelvora::app
