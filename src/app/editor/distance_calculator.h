#pragma once
// One of the editor's four distance calculators: two taon numbers, a result
// box and the buttons "Calculate k" and "Reset k". The distance is taken
// between the two rows' texts in the editor's table, so it is a distance of
// positions or the length of a velocity difference, whichever the table
// lists.

#include <QString>
#include <array>

#include "app/panels/overlay_panel.h"
#include "kelvora/extended.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelvora::app {

class EditorTable;
class ErrorReport;

class DistanceCalculator : public OverlayPanel {
  Q_OBJECT

 public:
  // Places calculator `k` (1..4) with its title's top-left corner at
  // (left, top) of `parent`; its controls interleave with the other
  // calculators'.
  DistanceCalculator(int k, int left, int top, const EditorTable& table, const ErrorReport& errors,
                     QWidget* parent);

  void CalculateClick();
  void ResetClick();

 private:
  // The coordinates in row `row` of the table; throws for cells that are
  // not numbers.
  std::array<Extended, 3> RowValues(int row) const;

  const EditorTable& table_;
  const ErrorReport& errors_;
  QLineEdit* part1_;
  QLineEdit* part2_;
  QLineEdit* result_;
};

}  // namespace kelvora::app
