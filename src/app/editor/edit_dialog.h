#pragma once
// The taon editor: a modal dialog to inspect and change taons one by one,
// set dt and the eighteen group parameters, measure distances and save.
//
// The dialog keeps no copy of the model: showing it loads the boxes and the
// table from the model, "&Yes" writes one taon back and refills the table,
// and "OK" / "Save As" take dt and the parameters from their boxes. Repaints
// never reload the boxes, so typed values survive anything the desktop
// draws over the dialog.

#include <QDialog>
#include <array>
#include <string>

#include "app/platform/error_report.h"
#include "kelvora/model.h"

class QLineEdit;
class QPushButton;

namespace kelvora::app {

class Dialogs;
class DistanceCalculator;
class EditorTable;
class NumericKeyFilter;
class ParameterBoxes;
class TaonFields;

class TEditDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog works on `model` directly; `startFilePath` is where "OK"
  // records the saved configuration for the next start.
  TEditDlg(Model& model, Dialogs& dialogs, std::string startFilePath, QWidget* parent = nullptr);
  ~TEditDlg() override;

  // Refills the table from the model, positions or velocities as chosen.
  void FillEditorTable();
  // Reloads the file name, the selected taon's fields, dt, the parameters
  // and the table from the model.
  void FormPaint();
  // "&Yes": the selected taon's fields into the model.
  void SubmitClick();
  // Double-click on the table: positions <-> velocities.
  void DaonsTableDblClick();
  // "OK" and "Save As".
  void OKBtnClick();
  void SaveasClick();

  bool EditorListVelocities() const { return editorListVelocities_; }
  EditorTable& DaonsTable() { return *table_; }
  // How many times the dialog was loaded from the model.
  int FormPaintCount() const { return formPaintCount_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Creates and places every control (edit_layout.cpp).
  void BuildControls();
  void BuildCalculators();
  void BuildTimeStepAndButtons();
  void ConnectHandlers();

  // The current cell has moved: the fields show the new row's taon.
  void DaonsTableClick();
  // dt and the eighteen parameters from their boxes, each stored as soon as
  // it has been read.
  void ReadParameterBoxes();
  // Scene and Next copies of the present taons from their positions and
  // velocities.
  void RefreshRunCopies();
  void CentreOnScreen();

  Model& model_;
  Dialogs& dialogs_;
  ErrorReport errors_;
  std::string startFilePath_;
  bool editorListVelocities_ = false;
  int formPaintCount_ = 0;

  EditorTable* table_ = nullptr;
  std::array<DistanceCalculator*, 4> calculators_{};
  NumericKeyFilter* keyFilter_ = nullptr;
  TaonFields* taonFields_ = nullptr;
  ParameterBoxes* parameterBoxes_ = nullptr;
  QLineEdit* EditDT = nullptr;
  QLineEdit* EditFileName = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

}  // namespace kelvora::app
