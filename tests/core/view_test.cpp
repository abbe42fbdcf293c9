/*
 * Tests the view transform. BuildViewMatrix fills RotMatrix from Theta, Psi and Phi, and
 * BuildStepMatrix fills the same matrix from DPhi. RotatePoint and then ProjectPoint turn a model
 * point into screen pixels around CenterX and CenterY, scaled by ViewScale and shifted by the
 * offsets. RoundToPixel turns a coordinate into an int32, rounding halves to even and clamping
 * out-of-range values. The Land helper rebuilds the view matrix before each projection, so angle
 * changes made in a test take effect.
 */
#include "kelvora/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kelvora {
namespace {

// Written with more digits than Extended holds, so it rounds to the Extended value nearest pi/2.
constexpr Extended HalfPi = 1.570796326794896619231321691639751442L;

// Scale 120 with centre (300, 120); the matrix is built from the angles ViewState starts with,
// which ZeroAnglesGiveTheIdentity expects to be zero.
ViewState DefaultView() {
  ViewState v;
  v.ViewScale = 120;
  v.CenterX = 300;
  v.CenterY = 120;
  BuildViewMatrix(v);
  return v;
}

// Rebuilding the view matrix first makes any change to Theta, Psi or Phi since the last build take
// effect; it would also overwrite a step matrix.
ScreenPoint Land(ViewState& v, Extended x, Extended y, Extended z) {
  BuildViewMatrix(v);
  return ProjectPoint(v, RotatePoint(v, x, y, z));
}

TEST(RotationMatrix, ZeroAnglesGiveTheIdentity) {
  ViewState v = DefaultView();
  const std::array<Extended, 9> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(v.RotMatrix, identity);
}

// Both builders write the same RotMatrix, so the last one called wins: after BuildStepMatrix it
// holds the DPhi rotation, and after BuildViewMatrix it holds the Theta rotation alone, with
// element 0 back to 1.
TEST(RotationMatrix, StepAndViewMatrixUseTheirOwnAngles) {
  ViewState v = DefaultView();
  v.DPhi = 0.3L;
  v.Theta = 0.7L;
  BuildStepMatrix(v);
  EXPECT_EQ(v.RotMatrix[0], cosl(0.3L));
  EXPECT_EQ(v.RotMatrix[1], -sinl(0.3L));
  BuildViewMatrix(v);
  EXPECT_EQ(v.RotMatrix[0], 1);
  EXPECT_EQ(v.RotMatrix[5], -sinl(0.7L));
}

struct Landing {
  const char* name;
  Extended theta, psi, phi;
  Extended x, y, z;
  // Every case here works out to 60 pixels per unit, half of ViewScale.
  int dx, dy;  // pixels from the view centre at scale 120
};

class Projection : public ::testing::TestWithParam<Landing> {};

TEST_P(Projection, LandsWhereTheAnglesSay) {
  const Landing& c = GetParam();
  ViewState v = DefaultView();
  v.Theta = c.theta;
  v.Psi = c.psi;
  v.Phi = c.phi;
  const ScreenPoint s = Land(v, c.x, c.y, c.z);
  EXPECT_EQ(s.X, 300 + c.dx);
  EXPECT_EQ(s.Y, 120 + c.dy);
}

// At zero angles x goes right, z goes to screen Y and y is depth, so (1, 5, -0.5) lands at dx 60,
// dy -30. Each quarter turn then moves one model axis onto the screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, Projection,
    ::testing::Values(Landing{"IdentityIgnoresDepth", 0, 0, 0, 1, 5, -0.5L, 60, -30},
                      Landing{"ThetaQuarterTurnBringsDepthDown", HalfPi, 0, 0, 0, 1, 0, 0, 60},
                      Landing{"PsiQuarterTurnLiftsX", 0, HalfPi, 0, 1, 0, 0, 0, -60},
                      Landing{"PsiQuarterTurnMovesZRight", 0, HalfPi, 0, 0, 0, 1, 60, 0},
                      Landing{"PhiQuarterTurnMovesDepthLeft", 0, 0, HalfPi, 0, 1, 0, -60, 0},
                      Landing{"PhiQuarterTurnCentresX", 0, 0, HalfPi, 1, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<Landing>& p) { return std::string(p.param.name); });

// Scale 0 drops the point entirely, leaving centre plus offset: 300 + 7 = 307 and 120 - 3 = 117. A
// negative scale mirrors the picture: 300 - 60 * 1 = 240 and 120 - 60 * 0.5 = 90.
TEST(Projection, ScaleAndOffsets) {
  ViewState v = DefaultView();
  v.ViewScale = 0;
  v.OffsetX = 7;
  v.OffsetY = -3;
  EXPECT_EQ(Land(v, 5, 5, 5).X, 307);
  EXPECT_EQ(Land(v, 5, 5, 5).Y, 117);
  v.ViewScale = -120;
  v.OffsetX = v.OffsetY = 0;
  const ScreenPoint mirrored = Land(v, 1, 0, 0.5L);
  EXPECT_EQ(mirrored.X, 240);
  EXPECT_EQ(mirrored.Y, 90);
}

TEST(Projection, FullTurnGivesTheSamePicture) {
  ViewState v = DefaultView();
  v.Theta = 0.4L;
  v.Psi = -1.1L;
  v.Phi = 2.2L;
  const ScreenPoint a = Land(v, 0.3L, -0.7L, 1.1L);
  // A full turn of Psi changes the angle only by rounding, which must not move either pixel.
  v.Psi += 2 * 3.141592653589793238462643383279502884L;
  const ScreenPoint b = Land(v, 0.3L, -0.7L, 1.1L);
  EXPECT_EQ(a.X, b.X);
  EXPECT_EQ(a.Y, b.Y);
}

struct Rounding {
  const char* name;
  Extended value;
  std::int32_t pixel;
};

class PixelRounding : public ::testing::TestWithParam<Rounding> {};

TEST_P(PixelRounding, HalvesToEvenAndClamps) {
  EXPECT_EQ(RoundToPixel(GetParam().value), GetParam().pixel);
}

constexpr auto Lowest = std::numeric_limits<std::int32_t>::min();
constexpr auto Highest = std::numeric_limits<std::int32_t>::max();

// Exact halves go to the even neighbour, values beyond the int32 range and infinities clamp, and
// NaN goes to the lowest value. A value inside the range is rounded first, so 2147483647.4 gives
// Highest and -2147483648.5 rounds to even at Lowest.
INSTANTIATE_TEST_SUITE_P(
    Cases, PixelRounding,
    ::testing::Values(Rounding{"HalfDownToEven", 302.5L, 302},
                      Rounding{"HalfUpToEven", 303.5L, 304},
                      Rounding{"NegativeHalfUpToEven", -2.5L, -2},
                      Rounding{"NegativeHalfDownToEven", -3.5L, -4},
                      Rounding{"BelowHalf", 302.4999L, 302}, Rounding{"HalfToZero", 0.5L, 0},
                      Rounding{"HugeClampsHigh", 1e30L, Highest},
                      Rounding{"HugeNegativeClampsLow", -1e30L, Lowest},
                      Rounding{"InfinityClampsHigh", std::numeric_limits<Extended>::infinity(),
                               Highest},
                      Rounding{"NegativeInfinityClampsLow",
                               -std::numeric_limits<Extended>::infinity(), Lowest},
                      Rounding{"NaNGoesLow", std::numeric_limits<Extended>::quiet_NaN(), Lowest},
                      Rounding{"JustAboveHighest", 2147483647.4L, Highest},
                      Rounding{"Lowest", -2147483648.0L, Lowest},
                      // Each clamp at its limit and one pixel inside it.
                      Rounding{"Highest", 2147483647.0L, Highest},
                      Rounding{"OneBelowHighest", 2147483646.0L, Highest - 1},
                      Rounding{"HalfBelowHighestToEven", 2147483646.5L, Highest - 1},
                      Rounding{"OneAboveLowest", -2147483647.0L, Lowest + 1},
                      Rounding{"HalfBelowLowestToEven", -2147483648.5L, Lowest}),
    [](const ::testing::TestParamInfo<Rounding>& p) { return std::string(p.param.name); });

TEST(HalfRounded, WindowMeasures) {
  EXPECT_EQ(HalfRounded(604), 302);
  EXPECT_EQ(HalfRounded(605), 302);
  EXPECT_EQ(HalfRounded(607), 304);
  EXPECT_EQ(HalfRounded(249), 124);
}

}  // namespace
}  // namespace kelvora
