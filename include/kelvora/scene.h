#pragma once
// Stable API: kept source-compatible within a major version.
// Drawing of the two images: the taon cloud and the tetra-spiral wire-frame.

#include "kelvora/canvas.h"
#include "kelvora/model.h"
#include "kelvora/view.h"

namespace kelvora {

// The drawing area: from the marker at (Left, Top) to (Right, Bottom), right
// and bottom exclusive (the window's outer width and the top of the bottom
// panel).
struct SceneArea {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

Color GroupColor(int group);

void ClearScene(Canvas& canvas, const SceneArea& area);

// Rotates and projects every present taon from the accumulated angles, then
// clears and draws 2 x 2 squares and, if asked, the taon numbers.
void DrawTaons(const Model& m, ViewState& v, bool showPointNumbers, const SceneArea& area,
               Canvas& canvas);

// Turns scene points 1..n in place by RotMatrix and projects them.
void RotateScenePoints(Model& m, ViewState& v, int n);

// Turns the figure by the increments and draws its 51 edges.
void DrawSpiral(Model& m, ViewState& v, bool showPointNumbers, const SceneArea& area,
                Canvas& canvas);

struct WireEdge {
  int a, b;
  bool white;
};
constexpr int WireEdgeCount = 51;
extern const WireEdge WireEdges[WireEdgeCount];

}  // namespace kelvora
