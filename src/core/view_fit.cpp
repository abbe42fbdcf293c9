#include "kelvora/view_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "kelvora/view.h"

namespace kelvora {

namespace {

constexpr Extended Infinity = std::numeric_limits<Extended>::infinity();

// The range of one picture axis the taons take in the view, in model units.
struct Extent {
  Extended low = Infinity, high = -Infinity;
  void Add(Extended v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  Extended Span() const { return high - low; }
};

// The pixels a taon's corner may take along a side of the picture: a
// twentieth of the side is left free on either edge (room for the numbers
// beside the taons), the square's second pixel and a pixel for rounding.
struct Room {
  Extended margin;
  Extended usable;
};

Room RoomOf(int side) {
  const int margin = side / 20;
  return {static_cast<Extended>(margin), static_cast<Extended>(std::max(side - 3 - 2 * margin, 0))};
}

// The largest zoom at which `e` spans at most `usable` pixels; infinite for
// an extent of one point, which any zoom fits.
Extended ZoomFor(const Extent& e, Extended usable) {
  const Extended span = e.Span();
  return span == 0 ? Infinity : 2 * usable / span;
}

// The centre that puts `e`, drawn at `scale`, in the middle of `room`;
// none when no picture centre reaches that far.
std::optional<std::int32_t> CentreFor(const Extent& e, Extended scale, const Room& room) {
  // Scaled as the projection scales, so the rounding is the same.
  const Extended low = e.low * scale / 2;
  const Extended spanPixels = e.high * scale / 2 - low;
  const Extended left = room.margin + (room.usable + 1 - spanPixels) / 2;
  const Extended centre = nearbyintl(left - low);
  if (!(fabsl(centre) <= static_cast<Extended>(MaxViewCentre))) return std::nullopt;
  return static_cast<std::int32_t>(centre);
}

}  // namespace

ViewFit FitView(const Model& m, PictureView& view) {
  ViewState v;
  v.Theta = view.Theta;
  v.Phi = view.Phi;
  v.Psi = view.Psi;
  BuildViewMatrix(v);
  ViewFit fit;
  Extent across, down;
  int placed = 0;
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (!m.TaonPresent[i]) continue;
    const Rotated r = RotatePoint(v, m.SceneX[i], m.SceneY[i], m.SceneZ[i]);
    if (!std::isfinite(r.X) || !std::isfinite(r.Z)) {
      ++fit.leftOut;
      continue;
    }
    across.Add(r.X);
    down.Add(r.Z);
    ++placed;
  }
  if (placed == 0) return fit;
  const Room width = RoomOf(view.Width), height = RoomOf(view.Height);
  const Extended scale = std::min(ZoomFor(across, width.usable), ZoomFor(down, height.usable));
  if (!std::isfinite(scale)) {
    fit.outcome = FitOutcome::OnePoint;
    return fit;
  }
  const std::optional<std::int32_t> x = CentreFor(across, scale, width);
  const std::optional<std::int32_t> y = CentreFor(down, scale, height);
  if (!x || !y) {
    fit.outcome = FitOutcome::TooFarOut;
    return fit;
  }
  view.Scale = scale;
  view.CenterX = *x;
  view.CenterY = *y;
  fit.outcome = FitOutcome::Fitted;
  return fit;
}

const char* WhyNoFit(FitOutcome outcome) {
  switch (outcome) {
    case FitOutcome::NoTaon: return "no taon is present";
    case FitOutcome::OnePoint: return "every present taon is at one point";
    case FitOutcome::TooFarOut: return "the taons lie too far from the origin for a picture centre";
    case FitOutcome::Fitted: break;
  }
  return "";
}

}  // namespace kelvora
