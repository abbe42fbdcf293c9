#pragma once
// The editor's parameter boxes: "EditA1" .. "EditG3" in three
// group-coloured columns under the heading "Parametrs", with the taon
// range of each group beneath its column.

#include <array>

#include "app/panels/overlay_panel.h"
#include "kelvora/model.h"

class QLineEdit;

namespace kelvora::app {

class ParameterBoxes : public OverlayPanel {
  Q_OBJECT

 public:
  // A1, B1, C1 and D1 filter their keys through `keyFilter`.
  ParameterBoxes(QObject* keyFilter, QWidget* parent);

  void Show(const Model& model);
  // Reads the boxes in order, each stored as soon as it has been read;
  // throws ConvertError at a box that holds no number.
  void StoreInto(Model& model) const;

 private:
  std::array<QLineEdit*, ParamCount> paramBoxes_{};
};

}  // namespace kelvora::app
