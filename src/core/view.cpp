/*
 * Turns model points into picture pixels. A rotation matrix built from three angles is stored in
 * the view state and used by RotatePoint. ProjectPoint then scales and shifts the rotated point
 * and rounds it to int32 pixels, saturating at the type's limits.
 */
#include "kelvora/view.h"

#include <cmath>
#include <limits>

namespace kelvora {

void BuildRotationMatrix(ViewState& v, Extended a, Extended b, Extended c) {
  const Extended sa = sinl(a), ca = cosl(a);
  const Extended sb = sinl(b), cb = cosl(b);
  const Extended sc = sinl(c), cc = cosl(c);
  auto& R = v.RotMatrix;
  // Row-major product of rotations about x by a, y by b and z by c, in that order.
  R[0] = cb * cc;
  R[1] = -cb * sc;
  R[2] = sb;
  R[3] = sa * sb * cc + ca * sc;
  R[4] = -sa * sb * sc + ca * cc;
  R[5] = -sa * cb;
  R[6] = -ca * sb * cc + sa * sc;
  R[7] = ca * sb * sc + sa * cc;
  R[8] = ca * cb;
}

// The step matrix and the view matrix share RotMatrix, so RotatePoint uses whichever was built
// last.
void BuildStepMatrix(ViewState& v) { BuildRotationMatrix(v, v.DTheta, v.DPsi, v.DPhi); }

void BuildViewMatrix(ViewState& v) { BuildRotationMatrix(v, v.Theta, v.Psi, v.Phi); }

Rotated RotatePoint(const ViewState& v, Extended x, Extended y, Extended z) {
  const auto& R = v.RotMatrix;
  return {R[0] * x + R[1] * y + R[2] * z,
          R[3] * x + R[4] * y + R[5] * z,
          R[6] * x + R[7] * y + R[8] * z};
}

std::int32_t RoundToPixel(Extended value) {
  constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
  constexpr auto highest = std::numeric_limits<std::int32_t>::max();
  // NaN has no nearest pixel and goes to the lowest value.
  if (std::isnan(value)) return lowest;
  // For example, 2.5 rounds to 2 and 3.5 rounds to 4.
  const Extended rounded = nearbyintl(value);  // default rounding: halves to even
  // Values past either end saturate, so 1e12 gives the largest int32.
  if (rounded <= static_cast<Extended>(lowest)) return lowest;
  if (rounded >= static_cast<Extended>(highest)) return highest;
  return static_cast<std::int32_t>(rounded);
}

ScreenPoint ProjectPoint(const ViewState& v, const Rotated& p) {
  const Extended scaledX = p.X * v.ViewScale / 2;
  // The picture's vertical axis comes from the rotated Z, and the rotated Y is dropped.
  const Extended scaledZ = p.Z * v.ViewScale / 2;
  const Extended projectedX = (v.CenterX + scaledX) + v.OffsetX;
  const Extended projectedY = (v.CenterY + scaledZ) + v.OffsetY;
  return {RoundToPixel(projectedX), RoundToPixel(projectedY)};
}

std::int32_t HalfRounded(std::int32_t measure) {
  // For example, 5 gives 2 and 7 gives 4, because halves round to even.
  return RoundToPixel(static_cast<Extended>(measure) / 2);
}

}  // namespace kelvora
