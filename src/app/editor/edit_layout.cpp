// Creation and placement of the editor's controls. The dialog keeps the
// fixed pixel layout it was designed with: a client area of 787 x 447,
// calculators top left, the selected taon in the middle, the parameters in
// three group-coloured columns top right, the table below them and the file
// name with OK and Cancel along the bottom.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "app/editor/distance_calculator.h"
#include "app/editor/edit_dialog.h"
#include "app/platform/fonts.h"
#include "app/editor/editor_table.h"
#include "app/platform/numeric_key_filter.h"
#include "app/platform/placed_widgets.h"
#include "app/window/scene_canvas.h"
#include "kelvora/scene.h"

namespace kelvora::app {

namespace {

constexpr int ClientWidth = 787;
constexpr int ClientHeight = 447;
constexpr int BoxHeight = 21;
constexpr int ButtonHeight = 25;

const QColor Blue(0x00, 0x00, 0xFF);

QLabel* Heading(const QString& text, QWidget* parent, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setFont(SerifFont(13, true));
  label->adjustSize();
  label->move(left, top);
  return label;
}

void SetBaseColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, colour);
  palette.setColor(QPalette::Text, Qt::black);
  widget->setPalette(palette);
}

void SetTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

QPushButton* Button(const QString& name, const QString& text, QWidget* parent, const QRect& where,
                    QStyle::StandardPixmap icon) {
  auto* button = new QPushButton(parent->style()->standardIcon(icon), text, parent);
  button->setObjectName(name);
  button->setGeometry(where);
  return button;
}

// A blue row of asterisks that divides the calculators.
void AsteriskRow(QWidget* parent, int top) {
  auto* row = new QLabel(QStringLiteral("* ").repeated(80), parent);
  SetTextColour(row, QPalette::WindowText, Blue);
  row->setGeometry(8, top, 370, 14);
}

}  // namespace

void TEditDlg::BuildControls() {
  setFont(SansFont(11));
  setFixedSize(ClientWidth, ClientHeight);
  keyFilter_ = std::make_unique<NumericKeyFilter>();
  table_ = new EditorTable(this);
  table_->setGeometry(386, 182, 395, 226);
  BuildCalculators();
  BuildTaonFields();
  BuildParameterBoxes();
  BuildTimeStepAndButtons();
}

void TEditDlg::BuildCalculators() {
  Heading(QStringLiteral("S e r i a l   n u m b e r   o f   g r a v o n s "), this, 8, 0);
  const int lefts[] = {8, 8, 192, 192};
  const int tops[] = {16, 96, 16, 96};
  for (int k = 1; k <= 4; ++k) {
    calculators_[k - 1] =
        new DistanceCalculator(k, lefts[k - 1], tops[k - 1], *table_, errors_, this);
  }
  AsteriskRow(this, 82);
  AsteriskRow(this, 162);
}

void TEditDlg::BuildTaonFields() {
  PlacedLabel(QStringLiteral("Gravon"), this, 150, 180);
  NumberOfTaon = new QLabel(QStringLiteral("1"), this);
  NumberOfTaon->setObjectName(QStringLiteral("NumberOfTaon"));
  NumberOfTaon->setFont(SansFont(13, true));
  NumberOfTaon->setGeometry(192, 177, 40, 18);
  DaoTrue = new QCheckBox(QStringLiteral("There is Gravon"), this);
  DaoTrue->setObjectName(QStringLiteral("DaoTrue"));
  DaoTrue->setGeometry(250, 177, 130, 18);

  constexpr int FieldLeft = 176, FieldWidth = 200, RowStep = 23;
  struct Field {
    QLineEdit** box;
    const char* name;
    const char* label;
  };
  const Field coordinates[] = {{&EditX, "EditX", "X ="}, {&EditY, "EditY", "Y ="},
                               {&EditZ, "EditZ", "Z ="}};
  const Field velocities[] = {{&EditV, "EditV", "V ="}, {&EditU, "EditU", "U ="},
                              {&EditW, "EditW", "W ="}};
  const auto place = [&](const Field (&fields)[3], int top) {
    for (int n = 0; n < 3; ++n) {
      const int y = top + n * RowStep;
      PlacedLabel(QString::fromLatin1(fields[n].label), this, 150, y + 4);
      *fields[n].box = PlacedBox(QString::fromLatin1(fields[n].name), this,
                           QRect(FieldLeft, y, FieldWidth, BoxHeight));
      (*fields[n].box)->installEventFilter(keyFilter_.get());
    }
  };
  Heading(QStringLiteral("Coordinats"), this, FieldLeft, 197);
  place(coordinates, 214);
  Heading(QStringLiteral("VeloCity"), this, FieldLeft, 285);
  place(velocities, 302);

  Submit = Button(QStringLiteral("Submit"), QStringLiteral("&Yes"), this,
                  QRect(FieldLeft, 375, 97, ButtonHeight), QStyle::SP_DialogYesButton);
  Saveas = Button(QStringLiteral("Saveas"), QStringLiteral("Save As"), this,
                  QRect(FieldLeft + 103, 375, 97, ButtonHeight), QStyle::SP_DialogSaveButton);
}

void TEditDlg::BuildParameterBoxes() {
  Heading(QStringLiteral("Parametrs"), this, 408, 0);
  const int columns[] = {408, 536, 664};
  const char letters[] = {'A', 'B', 'C', 'D', 'F', 'G'};
  constexpr int BoxLeft = 22, BoxWidth = 100;
  for (int group = 1; group <= 3; ++group) {
    const int x = columns[group - 1];
    for (int letter = 0; letter < ParamsPerGroup; ++letter) {
      const QString name = QString(QLatin1Char(letters[letter])) + QString::number(group);
      const int y = 18 + 22 * letter;
      PlacedLabel(name, this, x, y + 4);
      QLineEdit* box = PlacedBox(QStringLiteral("Edit") + name, this, QRect(x + BoxLeft, y, BoxWidth, BoxHeight));
      SetBaseColour(box, ToQColor(GroupColor(group)));
      // Only dt and A..D of group 1 have the numeric key filter; the other
      // boxes take any key.
      if (group == 1 && letter <= ParamD) box->installEventFilter(keyFilter_.get());
      paramBoxes_[ParamOf(group, letter)] = box;
    }
  }
  const char* const rangeNames[] = {"Edit1", "Edit2", "Edit8"};
  const char* const ranges[] = {"1   -:-  50", "51 -:- 80", "81 -:-100"};
  for (int g = 0; g < 3; ++g) {
    PlacedLabel(QStringLiteral("for"), this, columns[g], 157);
    QLineEdit* box = PlacedBox(QString::fromLatin1(rangeNames[g]), this,
                         QRect(columns[g] + BoxLeft, 153, BoxWidth, BoxHeight));
    box->setText(QString::fromLatin1(ranges[g]));
    SetBaseColour(box, ToQColor(GroupColor(g + 1)));
  }
}

void TEditDlg::BuildTimeStepAndButtons() {
  Heading(QStringLiteral("Differential of time"), this, 8, 200);
  PlacedLabel(QStringLiteral("dt="), this, 8, 224);
  EditDT = PlacedBox(QStringLiteral("EditDT"), this, QRect(30, 220, 100, BoxHeight));
  EditDT->setText(QStringLiteral("0,01"));
  EditDT->installEventFilter(keyFilter_.get());

  PlacedLabel(QStringLiteral("FileName"), this, 8, 420);
  EditFileName = PlacedBox(QStringLiteral("EditFileName"), this, QRect(64, 416, 470, BoxHeight));
  EditFileName->setFont(SansFont(11, true));
  SetTextColour(EditFileName, QPalette::Text, Blue);
  OKBtn = Button(QStringLiteral("OKBtn"), QStringLiteral("OK"), this,
                 QRect(550, 414, 105, ButtonHeight), QStyle::SP_DialogOkButton);
  CancelBtn = Button(QStringLiteral("CancelBtn"), QStringLiteral("Cancel"), this,
                     QRect(670, 414, 105, ButtonHeight), QStyle::SP_DialogCancelButton);
  // Enter in a box submits the selected taon; OK and Cancel react to Enter
  // when they have the focus.
  Submit->setDefault(true);
}

}  // namespace kelvora::app
