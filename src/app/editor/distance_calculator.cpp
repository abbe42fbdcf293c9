/*
 * Builds one distance calculator at a given spot on the editor and, on Calculate, computes the
 * distance between two rows of the editor's table. The constructor places three boxes that start
 * at "0", two captions and two buttons, and wires the buttons to CalculateClick and ResetClick.
 * CalculateClick reads the two taon numbers, takes each row's three cells through RowValues and
 * shows the result.
 */
#include "app/editor/distance_calculator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/editor/editor_look.h"
#include "app/editor/editor_table.h"
#include "app/platform/clipped_text.h"
#include "app/platform/error_report.h"
#include "app/platform/locale_text.h"
#include "app/platform/placed_widgets.h"
#include "kelvora/distance.h"

namespace kelvora::app {

namespace {

constexpr int NumberBoxWidth = 25;
constexpr int ResultWidth = 97;
constexpr int CalculateWidth = 65;
constexpr int ResetWidth = 97;
constexpr int BoxGap = 4;

// Every box of a calculator starts at "0" and returns to it on Reset.
QLineEdit* ZeroBox(const QString& name, QWidget* parent, const QRect& where) {
  QLineEdit* box = PlacedBox(name, parent, where);
  box->setText(QStringLiteral("0"));
  return box;
}

}  // namespace

DistanceCalculator::DistanceCalculator(int k, int left, int top, const EditorTable& table,
                                       const ErrorReport& errors, QWidget* parent)
    : OverlayPanel(parent), table_(table), errors_(errors) {
  const QString n = QString::number(k);
  QLabel* label = PlacedLabel(QStringLiteral("Calculation of distance ") + n, this, left, top);

  // The boxes sit 16 pixels under the title line.
  const int boxTop = top + 16;
  part1_ = ZeroBox(QStringLiteral("EditCal%1Part1").arg(n), this,
                   QRect(left, boxTop, NumberBoxWidth, EditorBoxHeight));
  part2_ = ZeroBox(QStringLiteral("EditCal%1Part2").arg(n), this,
                   QRect(left + NumberBoxWidth + BoxGap, boxTop, NumberBoxWidth, EditorBoxHeight));
  // Past both number boxes and their gaps: with left 8 the result box starts at 8 + 2 * (25 + 4) =
  // 66.
  const int resultLeft = left + 2 * (NumberBoxWidth + BoxGap);
  result_ = ZeroBox(QStringLiteral("EditResult%1").arg(n), this,
                    QRect(resultLeft, boxTop, ResultWidth, EditorBoxHeight));
  // The result's caption follows the calculator's title on its line, above
  // the right end of the result box.
  PlacedLabel(QStringLiteral("Result ") + n, this, left + label->width() + 2 * BoxGap, top);

  const int buttonTop = boxTop + EditorBoxHeight + 3;
  auto* calculate = new QPushButton(QStringLiteral("Calculate ") + n, this);
  calculate->setObjectName(QStringLiteral("Calculate") + n);
  calculate->setGeometry(left, buttonTop, CalculateWidth, EditorButtonHeight);
  auto* reset = new QPushButton(QStringLiteral("Reset ") + n, this);
  reset->setObjectName(QStringLiteral("Reset") + n);
  reset->setGeometry(left + CalculateWidth + BoxGap, buttonTop, ResetWidth, EditorButtonHeight);

  connect(calculate, &QPushButton::clicked, this, &DistanceCalculator::CalculateClick);
  connect(reset, &QPushButton::clicked, this, &DistanceCalculator::ResetClick);
  ClaimControlsOnly();
}

std::array<Extended, 3> DistanceCalculator::RowValues(int row) const {
  // Columns 1 to 3 of the row; column 0 is not read.
  return {ReadNumber(table_.CellText(1, row)), ReadNumber(table_.CellText(2, row)),
          ReadNumber(table_.CellText(3, row))};
}

void DistanceCalculator::CalculateClick() {
  // Everything that can throw runs inside errors_.Run; a bad taon number or cell stops before
  // result_ is touched, so the previous result stays.
  errors_.Run([this] {
    const int i = ReadInteger(part1_->text());
    const std::array<Extended, 3> first = RowValues(i);
    const int j = ReadInteger(part2_->text());
    const std::array<Extended, 3> second = RowValues(j);
    result_->setText(QStringLiteral("0"));
    SetTextShowingStart(*result_, NumberText(Distance(first, second)));
  });
}

void DistanceCalculator::ResetClick() {
  part1_->setText(QStringLiteral("0"));
  part2_->setText(QStringLiteral("0"));
  result_->setText(QStringLiteral("0"));
}

}  // namespace kelvora::app
