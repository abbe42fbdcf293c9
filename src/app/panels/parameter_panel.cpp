/*
 * Builds the parameter panel at fixed pixel positions and gives typed access to it. The
 * constructor creates the dt box and check boxes, then the eighteen parameter boxes, then the
 * range boxes, and only then calls ClaimControlsOnly, which needs every control in place. Show
 * writes a model's values into the boxes, and BoxTexts and ShowBoxTexts take and restore a
 * snapshot of their texts. The snapshot is ordered dt first, then the parameters by index. The
 * Read functions convert the current texts, and the signals report which box the user left.
 */
#include "app/panels/parameter_panel.h"

#include <QCheckBox>
#include <QLabel>

#include "app/panels/panel_controls.h"
#include "app/panels/white_check_style.h"
#include "app/platform/clipped_text.h"
#include "app/platform/fonts.h"
#include "app/platform/locale_text.h"
#include "app/platform/numeric_key_filter.h"
#include "app/platform/placed_widgets.h"
#include "app/platform/qt_colors.h"
#include "kelvora/scene.h"

namespace kelvora::app {

namespace {

// The left x of each group's column of boxes, for groups 1 to 3.
constexpr int GroupColumnX[3] = {136, 176, 216};
// Each caption sits 16 or 8 pixels left of its group's box.
constexpr int LabelColumnX[3] = {120, 168, 208};
// One row per letter, 24 pixels apart.
constexpr int LetterRowY[ParamsPerGroup] = {0, 24, 48, 72, 96, 120};
constexpr char Letters[ParamsPerGroup] = {'A', 'B', 'C', 'D', 'F', 'G'};
// The starting text of each row, the same in all three groups.
constexpr const char* InitialTexts[ParamsPerGroup] = {"1", "1", "2", "3", "4", "5"};

// QColor::name() gives the "#rrggbb" form that a style sheet accepts.
QString Background(Color c) {
  return QStringLiteral("background: %1; color: black;").arg(ToQColor(c).name());
}

QCheckBox* PanelCheckBox(QWidget* panel, const char* name, const QString& text, QRect geometry) {
  auto* box = new QCheckBox(text, panel);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(geometry);
  return box;
}

// Narrow boxes show the beginning of a long number, not its end.
void ShowNumber(QLineEdit* box, Extended value) { SetTextShowingStart(*box, NumberText(value)); }

}  // namespace

ParameterPanel::ParameterPanel(QWidget* parent) : OverlayPanel(parent) {
  // One filter object, owned by the panel, serves the dt box and the filtered parameter boxes.
  keyFilter_ = new NumericKeyFilter(this);
  CreateTimeStepAndSwitches();
  CreateParameterBoxes();
  CreateRangeBoxes();
  ClaimControlsOnly();
}

void ParameterPanel::CreateTimeStepAndSwitches() {
  QLabel* dtLabel = PlacedLabel(QStringLiteral("dt="), this, 0, 36);
  dtLabel->setObjectName(QStringLiteral("DtLabel"));

  editDT_ = new NumberEdit(this);
  editDT_->setObjectName(QStringLiteral("EditDT"));
  editDT_->setFont(SerifFont(13));
  editDT_->setText(QStringLiteral("0"));
  editDT_->setGeometry(16, 32, 49, 23);
  // Only the dt box is connected to dtExited; it is also filtered for numeric keys.
  editDT_->installEventFilter(keyFilter_);
  connect(editDT_, &NumberEdit::exited, this, &ParameterPanel::dtExited);

  showList_ = PanelCheckBox(this, "ShowList", QStringLiteral("Show Listing"), QRect(16, 16, 97, 17));
  showList_->setStyleSheet(QStringLiteral("color: navy"));
  cool_ = PanelCheckBox(this, "Cool", QStringLiteral("Cool"), QRect(64, 32, 49, 17));
  // On black the style's own box vanishes: a white one shows it in both
  // states, with a tick when checked. The style is made after the box, so
  // the panel deletes it after the box too.
  cool_->setStyleSheet(QStringLiteral("QCheckBox { color: white; background: black; }"));
  // QWidget::setStyle does not take ownership, so the panel is made the style's parent.
  auto* look = new WhiteCheckStyle;
  look->setParent(this);
  cool_->setStyle(look);
  fv_ = PanelCheckBox(this, "FV", QStringLiteral("FV"), QRect(64, 56, 49, 17));
  fv_->setChecked(true);
  // TabFocus keeps a click from taking the focus, while Tab still reaches the boxes.
  for (QCheckBox* box : {showList_, cool_, fv_}) box->setFocusPolicy(Qt::TabFocus);
}

void ParameterPanel::CreateParameterBoxes() {
  for (int group = 1; group <= 3; ++group) {
    for (int letter = 0; letter < ParamsPerGroup; ++letter) {
      // editParams_ is indexed by this combined index, and paramExited reports the same index.
      const int index = ParamOf(group, letter);
      auto* box = new NumberEdit(this);
      // Example: letter 4 ('F') in group 3 gives "EditF3".
      box->setObjectName(QStringLiteral("Edit%1%2").arg(QLatin1Char(Letters[letter])).arg(group));
      box->setFont(SerifFont(13));
      box->setText(QString::fromLatin1(InitialTexts[letter]));
      box->setStyleSheet(Background(GroupColor(group)));
      box->setGeometry(GroupColumnX[group - 1], LetterRowY[letter], 25, 23);
      // Only A1, B1, C1 and D1 filter their keys; the other boxes take any.
      if (group == 1 && letter <= ParamD) box->installEventFilter(keyFilter_);
      // The index is captured by value, so each box reports its own index.
      connect(box, &NumberEdit::exited, this, [this, index] { emit paramExited(index); });
      editParams_[index] = box;

      // Group 1's captions name the parameter, for example "B1". Groups 2 and 3 show only the
      // group digit, for example "3".
      const QString caption = group == 1 ? QStringLiteral("%1%2").arg(QLatin1Char(Letters[letter])).arg(group)
                                         : QString::number(group);
      PlacedLabel(caption, this, LabelColumnX[group - 1], LetterRowY[letter] + 8);
    }
  }
}

void ParameterPanel::CreateRangeBoxes() {
  struct RangeBox {
    const char* name;
    const char* text;
    int x, w;
    Color color;
  };
  // The three range boxes share the row at y 152, below the last parameter row. They are plain
  // line edits, with no key filter and no exited signal.
  for (const RangeBox& r : {RangeBox{"Edit1", "1-50", 136, 33, colors::Lime},
                            RangeBox{"Edit2", "51-80", 168, 33, colors::Yellow},
                            RangeBox{"Edit3", "81-100", 200, 41, colors::Red}}) {
    QLineEdit* box = PlacedBox(QString::fromLatin1(r.name), this, QRect(r.x, 152, r.w, 22));
    box->setText(QString::fromLatin1(r.text));
    box->setFont(SerifFont(11));
    box->setStyleSheet(Background(r.color));
  }
}

// Each value is shown through ShowNumber, so a long number shows its beginning.
void ParameterPanel::Show(const Model& model) {
  ShowNumber(editDT_, model.Dt);
  for (int index = 0; index < ParamCount; ++index) ShowNumber(editParams_[index], model.GroupParams[index]);
}

QStringList ParameterPanel::BoxTexts() const {
  // The dt text is entry 0, and parameter index k is entry k+1.
  QStringList texts{editDT_->text()};
  for (const NumberEdit* box : editParams_) texts << box->text();
  return texts;
}

QStringList ParameterPanel::BoxTextsBeforeEditing(int index) const {
  QStringList texts = BoxTexts();
  // An index of -1 selects the dt box; any other index must be a valid parameter index.
  const NumberEdit* box = index < 0 ? editDT_ : editParams_[static_cast<std::size_t>(index)];
  // Only the chosen box's entry is replaced. Example: index 0 replaces texts[1] and -1 replaces
  // texts[0]; the rest stay as they are.
  texts[index + 1] = box->TextWhenEntered();
  return texts;
}

void ParameterPanel::ShowBoxTexts(const QStringList& texts) {
  // A list of any other length, an empty one included, is ignored and leaves every box as it is.
  if (texts.size() != ParamCount + 1) return;
  SetTextShowingStart(*editDT_, texts[0]);
  for (int index = 0; index < ParamCount; ++index) SetTextShowingStart(*editParams_[index], texts[index + 1]);
}

Extended ParameterPanel::ReadDt() const { return ReadNumber(editDT_->text()); }

Extended ParameterPanel::ReadParam(int index) const { return ReadNumber(editParams_[index]->text()); }

bool ParameterPanel::ListsEveryStep() const { return showList_->isChecked(); }

bool ParameterPanel::Cool() const { return cool_->isChecked(); }

bool ParameterPanel::Fv() const { return fv_->isChecked(); }

}  // namespace kelvora::app
