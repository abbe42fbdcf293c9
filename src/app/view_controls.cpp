// Turning, zooming, panning and repainting the 3-D image.

#include <QAction>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include "app/fonts.h"
#include "app/listing_table.h"
#include "app/main_window.h"
#include "app/panel_controls.h"
#include "app/scene_widget.h"

namespace kelvora::app {

namespace {

// The angle and zoom increments used at one slider position.
struct TrackStep {
  Extended angle, zoom;
};
// The eleven entries match the slider's range of 0 to 10. The starting position 5 selects an angle
// step of 0.01 and a zoom step of 7.
constexpr TrackStep TrackSteps[] = {
    {0.0005L, 0.5L}, {0.001L, 1}, {0.002L, 2}, {0.003L, 3}, {0.005L, 5}, {0.01L, 7},
    {0.05L, 10},     {0.1L, 15},  {0.5L, 20},  {1, 30},     {2, 50},
};
// Derived from the table, so TrackBarChange ignores any position without an entry.
constexpr int TrackPositions = sizeof(TrackSteps) / sizeof(TrackSteps[0]);

}  // namespace

void TMainForm::createViewControls(QWidget* panel) {
  struct ButtonSpec {
    QToolButton** button;
    const char* name;
    char16_t arrow;  // stands in for the old Wingdings character
    int x, y, w;
    void (TMainForm::*handler)();
  };
  // Three rows at y 83, 107 and 131. The wide left buttons zoom; the others turn. DaoStop has no
  // arrow and so shows no text.
  const ButtonSpec specs[] = {
      {&daoBack_, "DaoBack", u'\u2B08', 4, 83, 37, &TMainForm::DaoBackClick},
      {&daoTeta_, "DaoTeta", u'\u21E7', 44, 83, 23, &TMainForm::DaoTetaClick},
      {&daoPsi_, "DaoPsi", u'\u2B00', 68, 83, 23, &TMainForm::DaoPsiClick},
      {&daoPhi_, "DaoPhi", u'\u21E6', 20, 107, 23, &TMainForm::DaoPhiClick},
      {&daoStop_, "DaoStop", 0, 44, 107, 23, &TMainForm::DaoStopClick},
      {&daoPhi1_, "DaoPhi1", u'\u21E8', 68, 107, 23, &TMainForm::DaoPhi1Click},
      {&daoForvard_, "DaoForvard", u'\u2B0B', 4, 131, 37, &TMainForm::DaoForvardClick},
      {&daoTeta1_, "DaoTeta1", u'\u21E9', 44, 131, 23, &TMainForm::DaoTeta1Click},
      {&daoPsi1_, "DaoPsi1", u'\u2B03', 68, 131, 23, &TMainForm::DaoPsi1Click},
  };
  for (const ButtonSpec& s : specs) {
    auto* b = new QToolButton(panel);
    b->setObjectName(QString::fromLatin1(s.name));
    if (s.arrow) b->setText(QString(QChar(s.arrow)));
    b->setFont(ArrowFont(15));
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(s.x, s.y, s.w, 22);
    // Each lambda holds its own copy of the member pointer, so every button calls its own handler.
    connect(b, &QToolButton::clicked, this, [this, h = s.handler] { Guarded([this, h] { (this->*h)(); }); });
    *s.button = b;
  }

  trackBar_ = new QSlider(Qt::Horizontal, panel);
  trackBar_->setObjectName(QStringLiteral("TrackBar"));
  trackBar_->setRange(0, 10);
  trackBar_->setPageStep(1);
  trackBar_->setTickInterval(1);
  trackBar_->setTickPosition(QSlider::TicksBelow);
  // The value is set before the connection is made, so this first value does not run
  // TrackBarChange.
  trackBar_->setValue(5);
  trackBar_->setToolTip(QStringLiteral("Amplitude"));
  trackBar_->setGeometry(0, 56, 65, 25);
  connect(trackBar_, &QSlider::valueChanged, this, [this] { Guarded([this] { TrackBarChange(); }); });
}

SceneArea TMainForm::sceneArea() const {
  // From the hidden corner marker at (0, 0) to the window's outer width and
  // the top of the bottom panel.
  return SceneArea{0, 0, std::max(frameGeometry().width(), client_->width()), pan_->y()};
}

// Half the outer window width and half the height above the bottom panel, the same bounds that
// sceneArea uses.
void TMainForm::UpdateCenter() {
  view_.CenterX = HalfRounded(frameGeometry().width());
  view_.CenterY = HalfRounded(pan_->y());
}

void TMainForm::ShowScene() { scene_->update(); }

// The canvas is resized to the current scene area before each drawing, so a window resize takes
// effect at the next draw.
void TMainForm::DrawTaonImage() {
  const SceneArea area = sceneArea();
  canvas_.Resize(area.Right, area.Bottom);
  DrawTaons(model_, view_, state_.ShowPointNumbers, area, canvas_);
  ShowScene();
}

void TMainForm::DrawSpiralImage() {
  const SceneArea area = sceneArea();
  canvas_.Resize(area.Right, area.Bottom);
  DrawSpiral(model_, view_, state_.ShowPointNumbers, area, canvas_);
  ShowScene();
}

void TMainForm::Redraw() {
  if (model_.SpiralMode) {
    DrawSpiralImage();
  } else {
    DrawTaonImage();
  }
}

// Worked example with AngleStep 0.01, Theta 1.0 and DTheta 0: DTheta becomes 0.01, Theta becomes
// 1.01, the image redraws, and DTheta returns to 0. In spiral mode the angle is left alone and
// only the drawing sees the increment.
void TMainForm::RotateByButton(Extended& increment, Extended& angle, Extended change) {
  increment = increment + change;
  if (model_.SpiralMode) {
    DrawSpiralImage();
  } else {
    angle = angle + increment;
    DrawTaonImage();
  }
  increment = 0;
}

// The "1" variants add the step for Teta and Psi but subtract it for Phi.
void TMainForm::DaoTeta1Click() { RotateByButton(view_.DTheta, view_.Theta, state_.AngleStep); }
void TMainForm::DaoTetaClick() { RotateByButton(view_.DTheta, view_.Theta, -state_.AngleStep); }
void TMainForm::DaoPsi1Click() { RotateByButton(view_.DPsi, view_.Psi, state_.AngleStep); }
void TMainForm::DaoPsiClick() { RotateByButton(view_.DPsi, view_.Psi, -state_.AngleStep); }
void TMainForm::DaoPhiClick() { RotateByButton(view_.DPhi, view_.Phi, state_.AngleStep); }
void TMainForm::DaoPhi1Click() { RotateByButton(view_.DPhi, view_.Phi, -state_.AngleStep); }

// Clears any turning left in the increments, for example by a drag with spin on.
void TMainForm::DaoStopClick() {
  view_.DTheta = 0;
  view_.DPsi = 0;
  view_.DPhi = 0;
  Redraw();
}

void TMainForm::DaoForvardClick() {
  view_.ViewScale = view_.ViewScale + 3 * state_.ZoomStep;
  Redraw();
}

// Subtraction is used only while the scale is at least 9 ZoomSteps, so it never takes the scale
// below 6 ZoomSteps. Below that, the scale is divided instead. With ZoomStep 7: 120 becomes 99,
// and 50 becomes about 7.14.
void TMainForm::DaoBackClick() {
  if (view_.ViewScale >= 9 * state_.ZoomStep) {
    view_.ViewScale = view_.ViewScale - 3 * state_.ZoomStep;
  } else {
    view_.ViewScale = view_.ViewScale / state_.ZoomStep;
  }
  Redraw();
}

void TMainForm::TrackBarChange() {
  const int position = trackBar_->value();
  if (position < 0 || position >= TrackPositions) return;
  state_.AngleStep = TrackSteps[position].angle;
  state_.ZoomStep = TrackSteps[position].zoom;
}

// Each mouse button keeps its own press point, so the release can measure its own drag.
void TMainForm::FormMouseDown(Qt::MouseButton button, int x, int y) {
  if (button == Qt::RightButton) {
    state_.RightDownX = x;
    state_.RightDownY = y;
  } else {
    state_.LeftDownX = x;
    state_.LeftDownY = y;
  }
}

void TMainForm::FormMouseUp(Qt::MouseButton button, int x, int y) {
  const bool right = button == Qt::RightButton;
  if (right) {
    const std::int32_t across = state_.RightDownX - x, up = state_.RightDownY - y;
    if (across != 0) view_.DPsi = view_.DPsi + Extended(across) * state_.AngleStep;
    if (up != 0) view_.ViewScale = view_.ViewScale + Extended(up) * state_.ZoomStep;
  } else {
    const std::int32_t across = state_.LeftDownX - x, down = y - state_.LeftDownY;
    if (across != 0) view_.DPhi = view_.DPhi + Extended(across) * state_.AngleStep;
    if (down != 0) view_.DTheta = view_.DTheta + Extended(down) * state_.AngleStep;
  }
  // In spiral mode the increments remain in view_ for drawing. In taon mode they are added to the
  // angles once and then cleared.
  if (model_.SpiralMode) {
    DrawSpiralImage();
  } else {
    if (right) {
      view_.Psi = view_.Psi + view_.DPsi;
    } else {
      view_.Phi = view_.Phi + view_.DPhi;
      view_.Theta = view_.Theta + view_.DTheta;
    }
    DrawTaonImage();
    view_.DPsi = view_.DPhi = view_.DTheta = 0;
  }
  // With spin on, a drag over the figure keeps it turning.
  if (!showSpin_->isChecked()) view_.DPsi = view_.DPhi = view_.DTheta = 0;
}

// Each timer tick redraws from the current view_ only while spin display is on.
void TMainForm::TimerTimer() {
  if (state_.SpinDisplay) Redraw();
}

void TMainForm::ShowSpinClick() { state_.SpinDisplay = showSpin_->isChecked(); }

void TMainForm::ShowNumbersOfPointsClick() {
  state_.ShowPointNumbers = showNumbersOfPoints_->isChecked();
  Redraw();
}

// Resets the scale and the offsets; the angles are kept.
void TMainForm::MoveToCenterClick() {
  view_.ViewScale = 120;
  view_.OffsetX = 0;
  view_.OffsetY = 0;
  Redraw();
}

void TMainForm::Pan(Extended& offset, Extended change) {
  offset = offset + change;
  Redraw();
}

// Left and up move the offset by minus PanStep; right and down move it by plus PanStep.
void TMainForm::Left1Click() { Pan(view_.OffsetX, -state_.PanStep); }
void TMainForm::Right1Click() { Pan(view_.OffsetX, state_.PanStep); }
void TMainForm::Up1Click() { Pan(view_.OffsetY, -state_.PanStep); }
void TMainForm::Down1Click() { Pan(view_.OffsetY, state_.PanStep); }

void TMainForm::FormPaint() {
  UpdateCenter();
  if (model_.SpiralMode) {
    DrawSpiralImage();
  } else {
    // Every paint in taon mode sets the shown file name back to the start target.
    model_.CurrentFileName = model_.StartTarget;
    DrawTaonImage();
    FillListing();
  }
}

// Sizes follow panel1_'s left edge. With panel1_ at x 635, the name box becomes 633 wide and each
// of the six columns becomes 100.
void TMainForm::FormResize() {
  const int left = panel1_->x();
  UpdateCenter();
  fName_->resize(left - 2, fName_->height());
  comment_->resize(left - 2, pageControl_->height() - 29);
  pageControl_->resize(left - 5, pageControl_->height());
  daonsTable_->resize(left - 7, daonsTable_->height());
  daonsTable_->SetDefaultColumnWidth((left - 35) / 6);
  Redraw();
}

}  // namespace kelvora::app
