#pragma once
// The editor's fields of the selected taon: its number "NumberOfTaon", the
// check box "DaoTrue", the coordinates "EditX", "EditY", "EditZ", the
// velocities "EditV", "EditU", "EditW", and the buttons "&Yes" (Submit) and
// "Save As" beneath them.

#include "app/panels/overlay_panel.h"
#include "kelvora/model.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora::app {

class TaonFields : public OverlayPanel {
  Q_OBJECT

 public:
  // The number boxes filter their keys through `keyFilter`.
  TaonFields(QObject* keyFilter, QWidget* parent);

  // Shows taon `row` of `model`.
  void Load(const Model& model, int row);
  // Writes the fields into the shown taon of `model`. Each value is stored
  // as soon as it has been read, so a bad box stops the submission with the
  // boxes before it already taken; throws KelvoraError for it.
  void StoreInto(Model& model) const;
  // Enter in any box of the dialog submits the fields.
  void MakeSubmitTheDefault();

 signals:
  void submitClicked();
  void saveAsClicked();

 private:
  QLabel* NumberOfTaon = nullptr;
  QCheckBox* DaoTrue = nullptr;
  QLineEdit* EditX = nullptr;
  QLineEdit* EditY = nullptr;
  QLineEdit* EditZ = nullptr;
  QLineEdit* EditV = nullptr;
  QLineEdit* EditU = nullptr;
  QLineEdit* EditW = nullptr;
  QPushButton* Submit = nullptr;
};

}  // namespace kelvora::app
