/*
 * Builds the view controls and maps the track bar to step sizes. Nine tool buttons are created
 * from a layout table, and each click emits its own signal. The slider's integer position indexes
 * a table of angle and zoom steps, which TrackSteps returns. ClaimControlsOnly runs after both
 * sets of controls exist.
 */
#include "app/panels/view_controls.h"

#include <QSlider>
#include <QToolButton>

#include "app/platform/fonts.h"

namespace kelvora::app {

namespace {

// One entry per slider position, from 0 upward, each giving an angle step and a zoom unit.
// Example: position 5 gives angle 0.01 and zoom 7.
constexpr ViewControls::Steps StepsByPosition[] = {
    {0.0005L, 0.5L}, {0.001L, 1}, {0.002L, 2}, {0.003L, 3}, {0.005L, 5}, {0.01L, 7},
    {0.05L, 10},     {0.1L, 15},  {0.5L, 20},  {1, 30},     {2, 50},
};
// The number of entries, here 11, which matches the slider range 0..10.
constexpr int TrackPositions = sizeof(StepsByPosition) / sizeof(StepsByPosition[0]);

}  // namespace

ViewControls::ViewControls(QWidget* parent) : OverlayPanel(parent) {
  CreateButtons();
  CreateTrackBar();
  ClaimControlsOnly();
}

void ViewControls::CreateButtons() {
  struct ButtonLayout {
    const char* name;
    char16_t arrow;  // the caption: an arrow in the direction the image goes
    int x, y, w;
    void (ViewControls::*clicked)();
  };
  // The buttons form three rows at y 83, 107 and 131, with the wider buttons at x 4 and the narrow
  // ones in the columns at x 20, 44 and 68.
  const ButtonLayout buttons[] = {
      {"DaoBack", u'\u2B08', 4, 83, 37, &ViewControls::daoBackClicked},
      {"DaoTeta", u'\u21E7', 44, 83, 23, &ViewControls::daoTetaClicked},
      {"DaoPsi", u'\u2B00', 68, 83, 23, &ViewControls::daoPsiClicked},
      {"DaoPhi", u'\u21E6', 20, 107, 23, &ViewControls::daoPhiClicked},
      {"DaoStop", 0, 44, 107, 23, &ViewControls::daoStopClicked},
      {"DaoPhi1", u'\u21E8', 68, 107, 23, &ViewControls::daoPhi1Clicked},
      {"DaoForvard", u'\u2B0B', 4, 131, 37, &ViewControls::daoForvardClicked},
      {"DaoTeta1", u'\u21E9', 44, 131, 23, &ViewControls::daoTeta1Clicked},
      {"DaoPsi1", u'\u2B03', 68, 131, 23, &ViewControls::daoPsi1Clicked},
  };
  for (const ButtonLayout& layout : buttons) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(layout.name));
    // An arrow of 0 leaves the button without a caption, as for DaoStop.
    if (layout.arrow) b->setText(QString(QChar(layout.arrow)));
    b->setFont(ArrowFont(15));
    // Reached by Tab and pressed by Space, but a click leaves the focus
    // where it was, so a parameter box is not left by turning the view.
    b->setFocusPolicy(Qt::TabFocus);
    b->setGeometry(layout.x, layout.y, layout.w, 22);
    // The pointer names a signal of this class, so a click simply re-emits it.
    connect(b, &QToolButton::clicked, this, layout.clicked);
  }
}

void ViewControls::CreateTrackBar() {
  trackBar_ = new QSlider(Qt::Horizontal, this);
  trackBar_->setObjectName(QStringLiteral("TrackBar"));
  // The range 0..10 gives eleven positions, one per table entry.
  trackBar_->setRange(0, 10);
  trackBar_->setPageStep(1);
  trackBar_->setTickInterval(1);
  trackBar_->setTickPosition(QSlider::TicksBelow);
  // The slider starts at position 5, which gives angle 0.01 and zoom 7.
  trackBar_->setValue(5);
  trackBar_->setToolTip(QStringLiteral("Amplitude"));
  trackBar_->setGeometry(0, 56, 65, 25);
  connect(trackBar_, &QSlider::valueChanged, this, &ViewControls::trackBarChanged);
}

std::optional<ViewControls::Steps> ViewControls::TrackSteps() const {
  const int position = trackBar_->value();
  // Any position outside the table yields nullopt rather than an out-of-range read.
  if (position < 0 || position >= TrackPositions) return std::nullopt;
  return StepsByPosition[position];
}

}  // namespace kelvora::app
