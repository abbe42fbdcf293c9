/*
 * Builds a grid of parameter line edits: three group columns, each with ParamsPerGroup rows. Each
 * box is named from a letter and its group number, coloured with its group's colour and stored in
 * paramBoxes_ at the index ParamOf gives. Show and StoreInto walk that array in index order,
 * moving values between the boxes and model.GroupParams as number text.
 */
#include "app/editor/parameter_boxes.h"

#include <QLineEdit>

#include "app/editor/editor_look.h"
#include "app/platform/locale_text.h"
#include "app/platform/placed_widgets.h"
#include "app/platform/qt_colors.h"
#include "kelvora/scene.h"

namespace kelvora::app {

ParameterBoxes::ParameterBoxes(QObject* keyFilter, QWidget* parent) : OverlayPanel(parent) {
  Heading(QStringLiteral("Parametrs"), this, 408, 0);
  const int columns[] = {408, 536, 664};
  // ParamsPerGroup must not exceed the six letters listed here.
  const char letters[] = {'A', 'B', 'C', 'D', 'F', 'G'};
  constexpr int BoxLeft = 22, BoxWidth = 100;
  for (int group = 1; group <= 3; ++group) {
    const int x = columns[group - 1];
    for (int letter = 0; letter < ParamsPerGroup; ++letter) {
      const QString name = QString(QLatin1Char(letters[letter])) + QString::number(group);
      // Rows are 22 pixels apart from y = 18, so letter index 2 (C) sits at y = 62. Its label sits
      // 4 pixels lower to line up with the box text.
      const int y = 18 + 22 * letter;
      PlacedLabel(name, this, x, y + 4);
      QLineEdit* box = PlacedBox(QStringLiteral("Edit") + name, this, QRect(x + BoxLeft, y, BoxWidth, EditorBoxHeight));
      SetBaseColour(box, ToQColor(GroupColor(group)));
      // Only dt and A..D of group 1 have the numeric key filter; the other
      // boxes take any key.
      if (group == 1 && letter <= ParamD) box->installEventFilter(keyFilter);
      paramBoxes_[ParamOf(group, letter)] = box;
    }
  }
  // The range boxes are not kept in paramBoxes_, so Show and StoreInto never touch them.
  const char* const rangeNames[] = {"Edit1", "Edit2", "Edit8"};
  const char* const ranges[] = {"1   -:-  50", "51 -:- 80", "81 -:-100"};
  for (int g = 0; g < 3; ++g) {
    PlacedLabel(QStringLiteral("for"), this, columns[g], 157);
    QLineEdit* box = PlacedBox(QString::fromLatin1(rangeNames[g]), this,
                               QRect(columns[g] + BoxLeft, 153, BoxWidth, EditorBoxHeight));
    box->setText(QString::fromLatin1(ranges[g]));
    SetBaseColour(box, ToQColor(GroupColor(g + 1)));
  }
  ClaimControlsOnly();
}

void ParameterBoxes::Show(const Model& model) {
  for (int k = 0; k < ParamCount; ++k) paramBoxes_[k]->setText(NumberText(model.GroupParams[k]));
}

void ParameterBoxes::StoreInto(Model& model) const {
  for (int k = 0; k < ParamCount; ++k) model.GroupParams[k] = ReadNumber(paramBoxes_[k]->text());
}

}  // namespace kelvora::app
