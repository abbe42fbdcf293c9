// Turning and zooming by dragging over the drawing area: the left button
// turns about the screen axes, the right button turns in the screen plane
// (across) and zooms (up).

#include "app/window/main_window.h"

namespace kelvora::app {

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

}  // namespace kelvora::app
