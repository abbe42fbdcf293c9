// The view commands: the arrow buttons and the track bar of the view
// controls, and the View menu's switches, centring and pan shortcuts.

#include <QAction>

#include "app/panels/view_controls.h"
#include "app/window/main_window.h"
#include "kelvora/scene_picture.h"

namespace kelvora::app {

// The increment is added first. In spiral mode the angle stays as it is and the spiral is drawn
// with the increment still set. Otherwise the increment is folded into the angle before drawing.
// It is zeroed afterwards either way, so each click turns by one step.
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

void TMainForm::DaoTeta1Click() { RotateByButton(view_.DTheta, view_.Theta, state_.AngleStep); }
void TMainForm::DaoTetaClick() { RotateByButton(view_.DTheta, view_.Theta, -state_.AngleStep); }
void TMainForm::DaoPsi1Click() { RotateByButton(view_.DPsi, view_.Psi, state_.AngleStep); }
void TMainForm::DaoPsiClick() { RotateByButton(view_.DPsi, view_.Psi, -state_.AngleStep); }
// For phi, DaoPhiClick turns forward and DaoPhi1Click back, the other way round from the theta and
// psi pairs.
void TMainForm::DaoPhiClick() { RotateByButton(view_.DPhi, view_.Phi, state_.AngleStep); }
void TMainForm::DaoPhi1Click() { RotateByButton(view_.DPhi, view_.Phi, -state_.AngleStep); }

void TMainForm::DaoStopClick() {
  view_.DTheta = 0;
  view_.DPsi = 0;
  view_.DPhi = 0;
  Redraw();
}

void TMainForm::DaoForvardClick() {
  // Zooms in by three steps: with ZoomStep 3 the scale grows by 9.
  view_.ViewScale = view_.ViewScale + 3 * state_.ZoomStep;
  Redraw();
}

void TMainForm::DaoBackClick() {
  // Subtracts three steps only while the scale is at least nine steps; below that it divides by
  // ZoomStep instead. With ZoomStep 3, 27 becomes 18 and 8 becomes 8/3.
  if (view_.ViewScale >= 9 * state_.ZoomStep) {
    view_.ViewScale = view_.ViewScale - 3 * state_.ZoomStep;
  } else {
    view_.ViewScale = view_.ViewScale / state_.ZoomStep;
  }
  Redraw();
}

void TMainForm::TrackBarChange() {
  const std::optional<ViewControls::Steps> steps = viewControls_->TrackSteps();
  // Without steps from the track bar, the current angle and zoom steps stay.
  if (!steps) return;
  state_.AngleStep = steps->angle;
  state_.ZoomStep = steps->zoom;
}

void TMainForm::ShowSpinClick() { state_.SpinDisplay = showSpin_->isChecked(); }

void TMainForm::ShowNumbersOfPointsClick() {
  state_.ShowPointNumbers = showNumbersOfPoints_->isChecked();
  Redraw();
}

// Resets scale and offsets only; the angles Theta, Psi and Phi are kept.
void TMainForm::MoveToCenterClick() {
  view_.ViewScale = DefaultViewScale;
  view_.OffsetX = 0;
  view_.OffsetY = 0;
  Redraw();
}

void TMainForm::Pan(Extended& offset, Extended change) {
  offset = offset + change;
  Redraw();
}

// Left and up move by minus PanStep, right and down by plus; with PanStep 5 each press shifts the
// offset by 5.
void TMainForm::Left1Click() { Pan(view_.OffsetX, -state_.PanStep); }
void TMainForm::Right1Click() { Pan(view_.OffsetX, state_.PanStep); }
void TMainForm::Up1Click() { Pan(view_.OffsetY, -state_.PanStep); }
void TMainForm::Down1Click() { Pan(view_.OffsetY, state_.PanStep); }

}  // namespace kelvora::app
