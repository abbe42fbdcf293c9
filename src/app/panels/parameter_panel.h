#pragma once
// The parameter panel of the main window's right panel: the time step
// "EditDT", the eighteen group parameters "EditA1" .. "EditG3" in three
// group-coloured columns, the group ranges and the three check boxes a run
// reads ("ShowList", "Cool", "FV").

#include <QStringList>
#include <array>

#include "app/panels/overlay_panel.h"
#include "kelvora/model.h"

class QCheckBox;

namespace kelvora::app {

class NumberEdit;
class NumericKeyFilter;

class ParameterPanel : public OverlayPanel {
  Q_OBJECT

 public:
  explicit ParameterPanel(QWidget* parent);

  // Shows dt and the parameters of `model`.
  void Show(const Model& model);
  // The texts of the dt box and the parameter boxes as they stand, typed
  // or shown, and putting them back.
  QStringList BoxTexts() const;
  void ShowBoxTexts(const QStringList& texts);
  // BoxTexts() with the dt box (`index` -1) or parameter box `index` as it
  // was when last entered.
  QStringList BoxTextsBeforeEditing(int index) const;
  // The boxes' numbers; throw ConvertError for a text that is no number.
  Extended ReadDt() const;
  Extended ReadParam(int index) const;

  bool ListsEveryStep() const;
  bool Cool() const;
  bool Fv() const;

 signals:
  // The user left the box.
  void dtExited();
  void paramExited(int index);

 private:
  void CreateTimeStepAndSwitches();
  void CreateParameterBoxes();
  void CreateRangeBoxes();

  NumericKeyFilter* keyFilter_ = nullptr;
  NumberEdit* editDT_ = nullptr;
  std::array<NumberEdit*, ParamCount> editParams_{};
  QCheckBox* showList_ = nullptr;
  QCheckBox* cool_ = nullptr;
  QCheckBox* fv_ = nullptr;
};

}  // namespace kelvora::app
