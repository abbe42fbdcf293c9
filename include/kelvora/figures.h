#pragma once
// Stable API: kept source-compatible within a major version.
// The built-in figures: the tetra-spiral (a picture in the scene arrays) and
// the easy square (a four-taon starting configuration).

#include "kelvora/extended.h"
#include "kelvora/model.h"

namespace kelvora {

struct Point3 {
  Extended x = 0, y = 0, z = 0;
};

// (a*Q + P) / (a + 1) coordinate by coordinate: the point dividing P..Q in
// the ratio a : 1 from P. The weight is a double, as it always was.
Point3 MeanPoint(double a, const Point3& P, const Point3& Q);

// With SpiralMode set builds the tetra-spiral into SceneX/Y/Z[1..19] (only
// for FigureKind 1); otherwise the easy square into taons 1..4 and all
// eighteen parameters. Scene entries 1..100 are cleared first either way.
void BuildFigure(Model& m);

constexpr int SpiralPointCount = 19;

// Face (A, B, C) on which spiral point k >= 6 closes a tetrahedron, and the
// point D it mirrors through that face's centroid.
struct SpiralStep {
  int k, A, B, C, D;
};
extern const SpiralStep SpiralSteps[14];

}  // namespace kelvora
