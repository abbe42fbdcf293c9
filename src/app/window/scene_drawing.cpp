// Drawing the scene: the taon image or the figure onto the canvas, sized to
// the drawing area, and the repaints that the window system and the spin
// timer ask for.

#include "app/window/main_window.h"
#include "app/window/scene_widget.h"

namespace kelvora::app {

SceneArea TMainForm::sceneArea() const {
  // From the hidden corner marker at (0, 0) to the window's outer width and
  // the top of the bottom panel.
  return SceneArea{0, 0, std::max(frameGeometry().width(), client_->width()), pan_->y()};
}

void TMainForm::UpdateCenter() {
  view_.CenterX = HalfRounded(frameGeometry().width());
  view_.CenterY = HalfRounded(pan_->y());
}

void TMainForm::ShowScene() { scene_->update(); }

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

void TMainForm::FormPaint() {
  UpdateCenter();
  if (model_.SpiralMode) {
    DrawSpiralImage();
  } else {
    // The repaint renames the model after the start file; a model that
    // equalled its file does not become a change by that.
    const bool modified = IsModified();
    model_.CurrentFileName = model_.StartTarget;
    if (!modified) RememberSaved();
    DrawTaonImage();
    FillListing();
  }
}

void TMainForm::TimerTimer() {
  if (state_.SpinDisplay) Redraw();
}

}  // namespace kelvora::app
