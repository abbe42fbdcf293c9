/*
 * Renders the taons into a new image canvas through a temporary ViewState built from the
 * PictureView. A centre left unset defaults to half of the canvas image's own width or height.
 */
#include "kelvora/scene_picture.h"

#include "kelvora/scene.h"
#include "kelvora/view.h"

namespace kelvora {

ImageCanvas DrawTaonPicture(const Model& m, const PictureView& p) {
  ImageCanvas canvas(p.Width, p.Height);
  const int width = canvas.Image().Width, height = canvas.Image().Height;
  ViewState v;
  v.Theta = p.Theta;
  v.Phi = p.Phi;
  v.Psi = p.Psi;
  v.ViewScale = p.Scale;
  v.CenterX = p.CenterX.value_or(HalfRounded(width));
  v.CenterY = p.CenterY.value_or(HalfRounded(height));
  DrawTaons(m, v, p.ShowNumbers, SceneArea{0, 0, width, height}, canvas);
  return canvas;
}

}  // namespace kelvora
