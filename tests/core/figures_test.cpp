/*
 * Tests the figure builder. In spiral mode, BuildFigure must fill the Scene arrays with the
 * tetra-spiral; the checks are a five-decimal table, a bit-exact reflection identity built from
 * MeanPoint, and edge lengths. It must change only the Scene arrays, give the same figure when
 * built twice, and leave an empty scene for FigureKind 0 or 2. Outside spiral mode it must put
 * taons 1 to 4 at rest on the easy square's corners and give every group fixed parameters.
 */
#include "kelvora/figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/model_fixtures.h"

namespace kelvora {
namespace {

using testing::EmptyModel;
using testing::PlaceTaon;

// One expected spiral point: slot k and its coordinates rounded to five decimals.
struct CheckPoint {
  int k;
  double x, y, z;
};

// The tetra-spiral's points to five decimals.
const CheckPoint SpiralTable[] = {
    {1, 0.00000, 0.00000, 0.00000},   {2, 1.00000, 0.00000, 0.00000},
    {3, 0.50000, 0.00000, 0.86603},   {4, 0.50000, 0.70711, 0.28868},
    {5, 0.50000, -0.70711, 0.28868},  {6, 0.50000, -0.47140, -0.67358},
    {7, 0.50000, 0.39284, -0.73773},  {8, 1.33333, -0.05238, -0.94087},
    {9, 1.38889, -0.74203, -0.33857}, {10, 1.98148, -0.05820, -0.17938},
    {11, 1.48765, 0.66831, -0.40826}, {12, 1.64609, 0.45912, 0.54910},
    {13, 1.59739, -0.40103, 0.65474}, {14, 2.48331, -0.00007, 0.68298},
    {15, 2.47653, 0.66826, 0.04705},  {16, 2.98146, -0.05246, -0.18200},
    {17, 2.48764, -0.74208, 0.16734}, {18, 2.48374, -0.56842, -0.81234},
    {19, 2.47681, 0.28936, -0.94982},
};

class TetraSpiral : public ::testing::TestWithParam<CheckPoint> {
 protected:
  // A fresh empty model built in spiral mode with the default FigureKind, which yields the spiral.
  static Model Built() {
    Model m = EmptyModel();
    m.SpiralMode = true;
    BuildFigure(m);
    return m;
  }
};

TEST_P(TetraSpiral, MatchesTheCheckTable) {
  const Model m = Built();
  const CheckPoint& p = GetParam();
  // A tolerance of half a unit in the fifth decimal accepts exactly the values that round to the
  // table's entry.
  EXPECT_NEAR(static_cast<double>(m.SceneX[p.k]), p.x, 0.5e-5);
  EXPECT_NEAR(static_cast<double>(m.SceneY[p.k]), p.y, 0.5e-5);
  EXPECT_NEAR(static_cast<double>(m.SceneZ[p.k]), p.z, 0.5e-5);
}

INSTANTIATE_TEST_SUITE_P(Points, TetraSpiral, ::testing::ValuesIn(SpiralTable),
                         [](const ::testing::TestParamInfo<CheckPoint>& p) {
                           return "Point" + std::to_string(p.param.k);
                         });

// The centroid weight (H - R) / R is 1/2 in exact arithmetic; in Extended it
// comes out one unit above 1/2, and handing it on as a double rounds it to
// exactly 1/2. So every point from 6 on is its mirror point reflected through
// MeanPoint(1/2, midpoint, third corner), to the last bit.
TEST(TetraSpiralShape, CentroidWeightIsExactlyOneHalf) {
  Model m = EmptyModel();
  m.SpiralMode = true;
  BuildFigure(m);
  const auto at = [&m](int i) { return Point3{m.SceneX[i], m.SceneY[i], m.SceneZ[i]}; };
  for (const SpiralStep& s : SpiralSteps) {
    SCOPED_TRACE("point " + std::to_string(s.k));
    // MeanPoint(1, A, B) is the midpoint of A and B. MeanPoint(0.5, mid, C) lies a third of the
    // way from mid to C, so G is the centroid of A, B and C, and 2G - D reflects D through it.
    const Point3 G = MeanPoint(0.5, MeanPoint(1, at(s.A), at(s.B)), at(s.C));
    const Point3 D = at(s.D);
    // The comparisons are exact, not near, because the weight rounds to exactly 1/2.
    EXPECT_EQ(m.SceneX[s.k], 2 * G.x - D.x);
    EXPECT_EQ(m.SceneY[s.k], 2 * G.y - D.y);
    EXPECT_EQ(m.SceneZ[s.k], 2 * G.z - D.z);
  }
}

Extended Dist(const Model& m, int a, int b) {
  const Extended dx = m.SceneX[a] - m.SceneX[b], dy = m.SceneY[a] - m.SceneY[b],
                 dz = m.SceneZ[a] - m.SceneZ[b];
  return sqrtl(dx * dx + dy * dy + dz * dz);
}

TEST(TetraSpiralShape, EdgesAndTheNearlyZeroPoint) {
  Model m = EmptyModel();
  m.SpiralMode = true;
  BuildFigure(m);
  // Point 2 sits at (1, 0, 0) from point 1 at the origin. Point 4 is about (0.5, 0.70711,
  // 0.28868), so its squared distance is 0.25 + 0.5 + 0.0833 = 5/6.
  EXPECT_EQ(Dist(m, 1, 2), 1);
  EXPECT_NEAR(static_cast<double>(Dist(m, 1, 4)), std::sqrt(5.0 / 6), 1e-12);
  // The table lists point 14's y as -0.00007. It must be nonzero yet smaller than 1e-4.
  EXPECT_NE(m.SceneY[14], 0);
  EXPECT_LT(std::fabs(static_cast<double>(m.SceneY[14])), 1e-4);
}

TEST(TetraSpiralShape, TouchesOnlyTheSceneAndClearsTheRest) {
  Model m = EmptyModel();
  PlaceTaon(m, 30, 5, 6, 7, 1, 2, 3);
  m.SceneX[50] = 9;
  m.GroupParams[C2] = 4;
  m.SpiralMode = true;
  const Model before = m;
  BuildFigure(m);
  // The spiral fills slots 1 to 19, so slots 20 to 100 must be zero, including SceneX[50], which
  // was set to 9 beforehand.
  for (int i = 20; i <= 100; ++i) {
    EXPECT_EQ(m.SceneX[i], 0);
    EXPECT_EQ(m.SceneZ[i], 0);
  }
  EXPECT_EQ(m.PosX, before.PosX);
  EXPECT_EQ(m.VelZ, before.VelZ);
  EXPECT_EQ(m.TaonPresent, before.TaonPresent);
  EXPECT_EQ(m.GroupParams, before.GroupParams);
  // Building twice gives the same figure.
  const Model once = m;
  BuildFigure(m);
  EXPECT_EQ(m.SceneX, once.SceneX);
}

class OtherFigureKind : public ::testing::TestWithParam<int> {};

TEST_P(OtherFigureKind, LeavesAnEmptyScene) {
  Model m = EmptyModel();
  m.SpiralMode = true;
  // Any FigureKind other than the spiral's must leave every Scene slot zero, including SceneY[3],
  // which was set to 1.
  m.FigureKind = GetParam();
  m.SceneY[3] = 1;
  PlaceTaon(m, 1, 1, 1, 1);
  BuildFigure(m);
  for (int i = 1; i <= 100; ++i) {
    EXPECT_EQ(m.SceneX[i], 0);
    EXPECT_EQ(m.SceneY[i], 0);
    EXPECT_EQ(m.SceneZ[i], 0);
  }
  // Only the Scene is cleared; taon 1's position survives.
  EXPECT_EQ(m.PosX[1], 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OtherFigureKind, ::testing::Values(0, 2),
                         ::testing::PrintToStringParamName());

TEST(MeanPoint, DividesTheSegment) {
  const Point3 P{0, 0, 0}, Q{3, 6, -9};
  const Point3 mid = MeanPoint(1, P, Q);
  // Both checked weights fit (P + w Q) / (1 + w): w = 1 gives 1.5 of 3, and w = 0.5 gives 1 of 3.
  EXPECT_EQ(mid.x, 1.5L);
  EXPECT_EQ(mid.y, 3);
  const Point3 third = MeanPoint(0.5, P, Q);
  EXPECT_EQ(third.x, 1);
  EXPECT_EQ(third.z, -3);
}

TEST(EasySquare, FourTaonsAtRestAndFixedParameters) {
  Model m = EmptyModel();
  m.SpiralMode = false;
  PlaceTaon(m, 1, 9, 9, 9, 9, 9, 9);
  // Taon 7 lies outside slots 1 to 4 and carries motion, to show those taons are kept.
  PlaceTaon(m, 7, 0.1L, 0.2L, 0.3L, 1, 2, 3);
  m.GroupParams[A2] = -4;
  BuildFigure(m);
  const Extended c = 0.212L;
  const Extended corners[4][3] = {{c, c, -c}, {c, c, c}, {-c, c, c}, {-c, c, -c}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(m.TaonPresent[i]);
    EXPECT_EQ(m.PosX[i], corners[i - 1][0]);
    EXPECT_EQ(m.PosY[i], corners[i - 1][1]);
    EXPECT_EQ(m.PosZ[i], corners[i - 1][2]);
    EXPECT_EQ(m.NextPosZ[i], m.PosZ[i]);
    EXPECT_EQ(m.SceneX[i], m.PosX[i]);
    EXPECT_EQ(m.VelX[i], 0);
    EXPECT_EQ(m.NextVelY[i], 0);
  }
  for (int g = 1; g <= 3; ++g) {
    // Every group gets these values, so A2, set to -4 above, is overwritten with 1.
    EXPECT_EQ(GroupParam(m, g, ParamA), 1);
    EXPECT_EQ(GroupParam(m, g, ParamB), 2.718L);
    EXPECT_EQ(GroupParam(m, g, ParamC), 5);
    EXPECT_EQ(GroupParam(m, g, ParamD), 10);
    EXPECT_EQ(GroupParam(m, g, ParamF), 20);
    EXPECT_EQ(GroupParam(m, g, ParamG), 30);
  }
  // Taon 7 keeps its place and motion; only its view copy is cleared.
  EXPECT_TRUE(m.TaonPresent[7]);
  EXPECT_EQ(m.PosY[7], 0.2L);
  EXPECT_EQ(m.VelZ[7], 3);
  EXPECT_EQ(m.SceneX[7], 0);
}

}  // namespace
}  // namespace kelvora
