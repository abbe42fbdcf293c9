/*
 * Fills the scene points and, for the square figure, the taons themselves. BuildFigure first
 * zeroes every scene point. In spiral mode it builds the tetra spiral only when FigureKind is 1,
 * and otherwise leaves every point at zero. Outside spiral mode it places the four-point square,
 * sets the parameters of all three groups and starts taons 1 to 4 at rest on those points.
 */
#include "kelvora/figures.h"

#include <cmath>

namespace kelvora {

// Each row is {k, A, B, C, D}: point k is point D reflected through the centroid of A, B and C.
// Rows run in order and read only points set before them; the first forms point 6 from points 1,
// 2, 5 and 3.
const SpiralStep SpiralSteps[14] = {
    {6, 1, 2, 5, 3},     {7, 1, 2, 6, 5},     {8, 2, 6, 7, 1},     {9, 2, 6, 8, 7},
    {10, 2, 8, 9, 6},    {11, 2, 8, 10, 9},   {12, 2, 10, 11, 8},  {13, 2, 10, 12, 11},
    {14, 10, 12, 13, 2}, {15, 10, 12, 14, 13}, {16, 10, 14, 15, 12}, {17, 10, 14, 16, 15},
    {18, 10, 16, 17, 14}, {19, 10, 16, 18, 17},
};

namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;

// Weighted mean with weight a on q and 1 on p. With a = 1 it gives the midpoint; with a = 0.5 it
// gives (2p + q) / 3.
Extended Mean(Extended a, Extended p, Extended q) { return (q * a + p) / (1 + a); }

void ClearScenePoints(Model& m) {
  // Starts at 1, so index 0 is left as it is.
  for (int i = 1; i <= MaxTaons; ++i) {
    m.SceneX[i] = 0;
    m.SceneY[i] = 0;
    m.SceneZ[i] = 0;
  }
}

Point3 ScenePoint(const Model& m, int i) { return {m.SceneX[i], m.SceneY[i], m.SceneZ[i]}; }

void SetScenePoint(Model& m, int i, const Point3& p) {
  m.SceneX[i] = p.x;
  m.SceneY[i] = p.y;
  m.SceneZ[i] = p.z;
}

void BuildTetraSpiral(Model& m) {
  // R is the circumradius of an equilateral triangle with side 1 (about 0.577) and H is its height
  // (about 0.866). h comes out at about 0.707.
  const Extended R = 0.5L / sinl(Pi / 3);
  const Extended H = sqrtl(1 - 0.5L * 0.5L);
  const Extended h = sqrtl(H * H - 0.5L * 0.5L);
  // The centroid weight is handed on as a double, as MeanPoint takes it.
  const double w = static_cast<double>((H - R) / R);

  // Points 1 to 3 form a unit triangle in the xz-plane, and points 4 and 5 sit at ±h from its
  // centroid (0.5, 0, H - R). w = (H - R) / R is about 0.5, so G below is (2M + C) / 3, the
  // centroid of A, B and C.
  SetScenePoint(m, 1, {0, 0, 0});
  SetScenePoint(m, 2, {1, 0, 0});
  SetScenePoint(m, 3, {0.5L, 0, H});
  SetScenePoint(m, 4, {0.5L, h, H - R});
  SetScenePoint(m, 5, {0.5L, -h, H - R});
  for (const SpiralStep& s : SpiralSteps) {
    const Point3 M = MeanPoint(1, ScenePoint(m, s.A), ScenePoint(m, s.B));
    const Point3 G = MeanPoint(w, M, ScenePoint(m, s.C));
    const Point3 D = ScenePoint(m, s.D);
    // 2G - D reflects D through G.
    SetScenePoint(m, s.k, {2 * G.x - D.x, 2 * G.y - D.y, 2 * G.z - D.z});
  }
}

void BuildEasySquare(Model& m) {
  const Extended c = 0.212L;
  SetScenePoint(m, 1, {c, c, -c});
  SetScenePoint(m, 2, {c, c, c});
  SetScenePoint(m, 3, {-c, c, c});
  SetScenePoint(m, 4, {-c, c, -c});
  for (int g = 1; g <= 3; ++g) {
    m.GroupParams[ParamOf(g, ParamA)] = 1;
    m.GroupParams[ParamOf(g, ParamB)] = 2.718L;
    m.GroupParams[ParamOf(g, ParamC)] = 5;
    m.GroupParams[ParamOf(g, ParamD)] = 10;
    m.GroupParams[ParamOf(g, ParamF)] = 20;
    m.GroupParams[ParamOf(g, ParamG)] = 30;
  }
  for (int i = 1; i <= 4; ++i) {
    m.TaonPresent[i] = 1;
    m.VelX[i] = 0;
    m.VelY[i] = 0;
    m.VelZ[i] = 0;
    m.PosX[i] = m.SceneX[i];
    m.PosY[i] = m.SceneY[i];
    m.PosZ[i] = m.SceneZ[i];
    SyncTaonCopies(m, i);
  }
}

}  // namespace

Point3 MeanPoint(double a, const Point3& P, const Point3& Q) {
  // The double weight is widened first, so each coordinate's mean is formed in extended precision.
  const Extended weight = a;
  return {Mean(weight, P.x, Q.x), Mean(weight, P.y, Q.y), Mean(weight, P.z, Q.z)};
}

void BuildFigure(Model& m) {
  ClearScenePoints(m);
  if (m.SpiralMode) {
    if (m.FigureKind == 1) BuildTetraSpiral(m);
    return;
  }
  BuildEasySquare(m);
}

}  // namespace kelvora
