// The time step, the eighteen group parameters and the three check boxes
// that the run reads.

#include <QCheckBox>
#include <QLabel>

#include "app/fonts.h"
#include "app/locale_text.h"
#include "app/main_window.h"
#include "app/panel_controls.h"
#include "app/placed_widgets.h"

namespace kelvora::app {

namespace {

constexpr int GroupColumnX[3] = {136, 176, 216};
constexpr int LabelColumnX[3] = {120, 168, 208};
constexpr int LetterRowY[ParamsPerGroup] = {0, 24, 48, 72, 96, 120};
constexpr char Letters[ParamsPerGroup] = {'A', 'B', 'C', 'D', 'F', 'G'};
constexpr const char* InitialTexts[ParamsPerGroup] = {"1", "1", "2", "3", "4", "5"};

QString Background(Color c) {
  return QStringLiteral("background: %1; color: black;").arg(ToQColor(c).name());
}

QCheckBox* PanelCheckBox(QWidget* panel, const char* name, const QString& text, QRect geometry) {
  auto* box = new QCheckBox(text, panel);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(geometry);
  return box;
}

}  // namespace

void TMainForm::createParameterPanel(QWidget* panel) {
  QLabel* dtLabel = PlacedLabel(QStringLiteral("dt="), panel, 0, 36);
  dtLabel->setObjectName(QStringLiteral("DtLabel"));

  editDT_ = new NumberEdit(panel);
  editDT_->setObjectName(QStringLiteral("EditDT"));
  editDT_->setFont(SerifFont(13));
  editDT_->setText(QStringLiteral("0"));
  editDT_->setGeometry(16, 32, 49, 23);
  editDT_->SetNumericFilter(true);
  connect(editDT_, &NumberEdit::exited, this, [this] { Guarded([this] { EditDTExit(); }); });

  showList_ = PanelCheckBox(panel, "ShowList", QStringLiteral("Show Listing"), QRect(16, 16, 97, 17));
  showList_->setStyleSheet(QStringLiteral("color: navy"));
  cool_ = PanelCheckBox(panel, "Cool", QStringLiteral("Cool"), QRect(64, 32, 49, 17));
  cool_->setStyleSheet(QStringLiteral("QCheckBox { color: white; background: black; }"));
  fv_ = PanelCheckBox(panel, "FV", QStringLiteral("FV"), QRect(64, 56, 49, 17));
  fv_->setChecked(true);
  for (QCheckBox* box : {showList_, cool_, fv_}) box->setFocusPolicy(Qt::TabFocus);

  for (int group = 1; group <= 3; ++group) {
    for (int letter = 0; letter < ParamsPerGroup; ++letter) {
      const int index = ParamOf(group, letter);
      auto* box = new NumberEdit(panel);
      box->setObjectName(QStringLiteral("Edit%1%2").arg(QLatin1Char(Letters[letter])).arg(group));
      box->setFont(SerifFont(13));
      box->setText(QString::fromLatin1(InitialTexts[letter]));
      box->setStyleSheet(Background(GroupColor(group)));
      box->setGeometry(GroupColumnX[group - 1], LetterRowY[letter], 25, 23);
      // Only A1, B1, C1 and D1 ever filtered their keys.
      box->SetNumericFilter(group == 1 && letter <= ParamD);
      connect(box, &NumberEdit::exited, this, [this, index] { Guarded([this, index] { EditParamExit(index); }); });
      editParams_[index] = box;

      const QString caption = group == 1 ? QStringLiteral("%1%2").arg(QLatin1Char(Letters[letter])).arg(group)
                                         : QString::number(group);
      PlacedLabel(caption, panel, LabelColumnX[group - 1], LetterRowY[letter] + 8);
    }
  }

  struct RangeBox {
    const char* name;
    const char* text;
    int x, w;
    Color color;
  };
  for (const RangeBox& r : {RangeBox{"Edit1", "1-50", 136, 33, colors::Lime},
                            RangeBox{"Edit2", "51-80", 168, 33, colors::Yellow},
                            RangeBox{"Edit3", "81-100", 200, 41, colors::Red}}) {
    QLineEdit* box = PlacedBox(QString::fromLatin1(r.name), panel, QRect(r.x, 152, r.w, 22));
    box->setText(QString::fromLatin1(r.text));
    box->setFont(SerifFont(11));
    box->setStyleSheet(Background(r.color));
  }
}

namespace {

// Narrow boxes show the beginning of a long number, not its end.
void ShowNumber(QLineEdit* box, Extended value) {
  box->setText(NumberText(value));
  box->setCursorPosition(0);
}

}  // namespace

void TMainForm::ShowParameters() {
  ShowNumber(editDT_, model_.Dt);
  for (int index = 0; index < ParamCount; ++index) ShowNumber(editParams_[index], model_.GroupParams[index]);
}

void TMainForm::EditDTExit() { model_.Dt = ReadNumber(editDT_->text()); }

void TMainForm::EditParamExit(int index) { model_.GroupParams[index] = ReadNumber(editParams_[index]->text()); }

}  // namespace kelvora::app
