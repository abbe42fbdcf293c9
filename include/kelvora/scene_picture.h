#pragma once
// Stable API: kept source-compatible within a major version.
// The taon image as a picture, drawn without the window: the same view
// arithmetic, drawing and pixels as the window's drawing area.

#include <cstdint>
#include <optional>

#include "kelvora/extended.h"
#include "kelvora/image_canvas.h"
#include "kelvora/model.h"

namespace kelvora {

// The window's drawing area at its design size, and the zoom it starts with
// and returns to on "Move to center".
constexpr int DefaultSceneWidth = 596;
constexpr int DefaultSceneHeight = 195;
constexpr Extended DefaultViewScale = 120;

// A view of the taons: the accumulated angles, the zoom, the size of the
// picture and the pixel the view is centred on. The window centres on half
// its outer width, frame included, and half the drawing area's height; a
// window without a frame thus centres on the middle of its drawing area,
// which is the default here.
struct PictureView {
  Extended Theta = 0, Phi = 0, Psi = 0;
  Extended Scale = DefaultViewScale;
  int Width = DefaultSceneWidth, Height = DefaultSceneHeight;
  std::optional<std::int32_t> CenterX, CenterY;
  bool ShowNumbers = false;
};

// The taon image of `m` as the window shows it in the view `p`.
ImageCanvas DrawTaonPicture(const Model& m, const PictureView& p);

}  // namespace kelvora
