// Creation and placement of the editor's controls. The dialog keeps the
// fixed pixel layout it was designed with: a client area of 787 x 447,
// calculators top left, the selected taon in the middle, the parameters in
// three group-coloured columns top right, the table below them and the file
// name with OK and Cancel along the bottom.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/editor/distance_calculator.h"
#include "app/editor/edit_dialog.h"
#include "app/editor/editor_look.h"
#include "app/editor/editor_table.h"
#include "app/editor/parameter_boxes.h"
#include "app/editor/taon_fields.h"
#include "app/platform/fonts.h"
#include "app/platform/numeric_key_filter.h"
#include "app/platform/placed_widgets.h"

namespace kelvora::app {

namespace {

constexpr int ClientWidth = 787;
constexpr int ClientHeight = 447;

// A blue row of asterisks that divides the calculators.
void AsteriskRow(QWidget* parent, int top) {
  auto* row = new QLabel(QStringLiteral("* ").repeated(80), parent);
  SetTextColour(row, QPalette::WindowText, EditorBlue);
  row->setGeometry(8, top, 370, 14);
}

}  // namespace

void TEditDlg::BuildControls() {
  setFont(SansFont(11));
  setFixedSize(ClientWidth, ClientHeight);
  keyFilter_ = new NumericKeyFilter(this);
  table_ = new EditorTable(this);
  table_->setGeometry(386, 182, 395, 226);
  BuildCalculators();
  taonFields_ = new TaonFields(keyFilter_, this);
  parameterBoxes_ = new ParameterBoxes(keyFilter_, this);
  BuildTimeStepAndButtons();
}

void TEditDlg::BuildCalculators() {
  Heading(QStringLiteral("S e r i a l   n u m b e r   o f   g r a v o n s "), this, 8, 0);
  const int lefts[] = {8, 8, 192, 192};
  const int tops[] = {16, 96, 16, 96};
  for (int k = 1; k <= 4; ++k) {
    calculators_[k - 1] = new DistanceCalculator(k, lefts[k - 1], tops[k - 1], *table_, errors_, this);
  }
  AsteriskRow(this, 82);
  AsteriskRow(this, 162);
}

void TEditDlg::BuildTimeStepAndButtons() {
  Heading(QStringLiteral("Differential of time"), this, 8, 200);
  PlacedLabel(QStringLiteral("dt="), this, 8, 224);
  EditDT = PlacedBox(QStringLiteral("EditDT"), this, QRect(30, 220, 100, EditorBoxHeight));
  EditDT->setText(QStringLiteral("0,01"));
  EditDT->installEventFilter(keyFilter_);

  PlacedLabel(QStringLiteral("FileName"), this, 8, 420);
  EditFileName = PlacedBox(QStringLiteral("EditFileName"), this, QRect(64, 416, 470, EditorBoxHeight));
  EditFileName->setFont(SansFont(11, true));
  SetTextColour(EditFileName, QPalette::Text, EditorBlue);
  OKBtn = IconButton(QStringLiteral("OKBtn"), QStringLiteral("OK"), this,
                     QRect(550, 414, 105, EditorButtonHeight), QStyle::SP_DialogOkButton);
  CancelBtn = IconButton(QStringLiteral("CancelBtn"), QStringLiteral("Cancel"), this,
                         QRect(670, 414, 105, EditorButtonHeight), QStyle::SP_DialogCancelButton);
  // Enter in a box submits the selected taon; OK and Cancel react to Enter
  // when they have the focus.
  taonFields_->MakeSubmitTheDefault();
}

}  // namespace kelvora::app
