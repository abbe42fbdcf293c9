/*
 * Builds the form for one taon: a number label, a presence check box, and three coordinate and
 * three velocity line edits. It also adds Submit and Save As buttons, whose clicks are re-emitted
 * as this panel's signals. Load copies taon `row` of the model into the widgets. StoreInto reads
 * the taon number back from the label. That shown number is the only state linking the two calls.
 */
#include "app/editor/taon_fields.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/editor/editor_look.h"
#include "app/platform/fonts.h"
#include "app/platform/locale_text.h"
#include "app/platform/placed_widgets.h"
#include "kelvora/errors.h"

namespace kelvora::app {

TaonFields::TaonFields(QObject* keyFilter, QWidget* parent) : OverlayPanel(parent) {
  PlacedLabel(QStringLiteral("Gravon"), this, 150, 180);
  NumberOfTaon = new QLabel(QStringLiteral("1"), this);
  NumberOfTaon->setObjectName(QStringLiteral("NumberOfTaon"));
  NumberOfTaon->setFont(SansFont(13, true));
  NumberOfTaon->setGeometry(192, 177, 40, 18);
  DaoTrue = new QCheckBox(QStringLiteral("There is Gravon"), this);
  DaoTrue->setObjectName(QStringLiteral("DaoTrue"));
  DaoTrue->setGeometry(250, 177, 130, 18);

  constexpr int FieldLeft = 176, FieldWidth = 200, RowStep = 23;
  // Each entry pairs the member to fill, through its address, with the widget's object name and
  // its label text.
  struct Field {
    QLineEdit** box;
    const char* name;
    const char* label;
  };
  const Field coordinates[] = {{&EditX, "EditX", "X ="}, {&EditY, "EditY", "Y ="},
                               {&EditZ, "EditZ", "Z ="}};
  const Field velocities[] = {{&EditV, "EditV", "V ="}, {&EditU, "EditU", "U ="},
                              {&EditW, "EditW", "W ="}};
  // Lays out three label-and-box rows 23 pixels apart from `top`; with top 214, the X, Y and Z
  // boxes sit at y 214, 237 and 260.
  const auto place = [&](const Field (&fields)[3], int top) {
    for (int n = 0; n < 3; ++n) {
      const int y = top + n * RowStep;
      PlacedLabel(QString::fromLatin1(fields[n].label), this, 150, y + 4);
      *fields[n].box = PlacedBox(QString::fromLatin1(fields[n].name), this,
                                 QRect(FieldLeft, y, FieldWidth, EditorBoxHeight));
      (*fields[n].box)->installEventFilter(keyFilter);
    }
  };
  // Each heading sits 17 pixels above its first box; the velocity heading at 285 clears the Z box,
  // which ends at 260 + 21 = 281.
  Heading(QStringLiteral("Coordinats"), this, FieldLeft, 197);
  place(coordinates, 214);
  Heading(QStringLiteral("VeloCity"), this, FieldLeft, 285);
  place(velocities, 302);

  // The two buttons, 97 pixels each with a 6-pixel gap, span exactly the 200-pixel field width.
  Submit = IconButton(QStringLiteral("Submit"), QStringLiteral("&Yes"), this,
                      QRect(FieldLeft, 375, 97, EditorButtonHeight), QStyle::SP_DialogYesButton);
  QPushButton* saveas = IconButton(QStringLiteral("Saveas"), QStringLiteral("Save As"), this,
                                   QRect(FieldLeft + 103, 375, 97, EditorButtonHeight),
                                   QStyle::SP_DialogSaveButton);
  // Clicks are only forwarded; storing and saving are left to whoever listens to the signals.
  connect(Submit, &QPushButton::clicked, this, &TaonFields::submitClicked);
  connect(saveas, &QPushButton::clicked, this, &TaonFields::saveAsClicked);
  ClaimControlsOnly();
}

void TaonFields::Load(const Model& model, int row) {
  NumberOfTaon->setText(QString::number(row));
  EditX->setText(NumberText(model.PosX[row]));
  EditY->setText(NumberText(model.PosY[row]));
  EditZ->setText(NumberText(model.PosZ[row]));
  // The V, U and W boxes hold the X, Y and Z velocities in that order.
  EditV->setText(NumberText(model.VelX[row]));
  EditU->setText(NumberText(model.VelY[row]));
  EditW->setText(NumberText(model.VelZ[row]));
  DaoTrue->setChecked(model.TaonPresent[row] != 0);
}

void TaonFields::StoreInto(Model& model) const {
  // The taon comes from the label text, so it is the one Load showed last. A number outside
  // 1..MaxTaons is refused before any field is written.
  const int i = ReadInteger(NumberOfTaon->text());
  if (i < 1 || i > MaxTaons) throw KelvoraError("Grid index out of range");
  model.PosX[i] = ReadNumber(EditX->text());
  model.PosY[i] = ReadNumber(EditY->text());
  model.PosZ[i] = ReadNumber(EditZ->text());
  model.VelX[i] = ReadNumber(EditV->text());
  model.VelY[i] = ReadNumber(EditU->text());
  model.VelZ[i] = ReadNumber(EditW->text());
  // Presence is stored as 1 or 0.
  model.TaonPresent[i] = DaoTrue->isChecked() ? 1 : 0;
}

void TaonFields::MakeSubmitTheDefault() { Submit->setDefault(true); }

}  // namespace kelvora::app
