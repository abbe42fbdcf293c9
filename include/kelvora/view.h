#pragma once
// Stable API: kept source-compatible within a major version.
// The view state of the 3-D display and the arithmetic that turns a model
// point into a window pixel: rotation matrices, rotation and projection.

#include <array>
#include <cstdint>

#include "kelvora/extended.h"

namespace kelvora {

struct ViewState {
  Extended DTheta = 0, DPsi = 0, DPhi = 0;  // angle increments
  Extended Theta = 0, Psi = 0, Phi = 0;     // accumulated angles of the taon image
  std::array<Extended, 9> RotMatrix{};      // R11 R12 R13 R21 ... R33, row by row
  Extended ViewScale = 0;
  std::int32_t CenterX = 0, CenterY = 0;
  Extended OffsetX = 0, OffsetY = 0;
  TaonArray<Extended> ViewX{}, ViewY{}, ViewZ{};
  TaonArray<std::int32_t> ScreenX{}, ScreenY{};
};

// Rx(a) * Ry(b) * Rz(c) into RotMatrix.
void BuildRotationMatrix(ViewState& v, Extended a, Extended b, Extended c);
// From the increments DTheta, DPsi, DPhi.
void BuildStepMatrix(ViewState& v);
// From the accumulated angles Theta, Psi, Phi.
void BuildViewMatrix(ViewState& v);

struct Rotated {
  Extended X, Y, Z;
};
Rotated RotatePoint(const ViewState& v, Extended x, Extended y, Extended z);

struct ScreenPoint {
  std::int32_t X, Y;
};
// Parallel projection of a rotated point; the rotated y is depth and is
// dropped. Rounds half to even and clamps what does not fit 32 bits.
ScreenPoint ProjectPoint(const ViewState& v, const Rotated& p);

// Nearest integer, halves to even; NaN and out-of-range values clamp to the
// 32-bit limits (NaN to the lowest) so that drawing never fails.
std::int32_t RoundToPixel(Extended value);

// Half of a window measure, rounded halves to even.
std::int32_t HalfRounded(std::int32_t measure);

}  // namespace kelvora
