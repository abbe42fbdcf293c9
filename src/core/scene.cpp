/*
 * Draws the scene on a Canvas. DrawTaons rotates and projects each present taon, stores its view
 * and screen coordinates in the ViewState and leaves the model unchanged. It then clears the area,
 * paints a 2x2 square per taon in its group's colour and may add number labels. DrawSpiral instead
 * rotates the figure's points in place in the Model and draws the WireEdges table as lines. Screen
 * coordinates are kept as long long, and anything beyond DrawLimit is skipped or clipped before it
 * is turned into int.
 */
#include "kelvora/scene.h"

#include <cmath>
#include <string>

#include "kelvora/figures.h"
#include "kelvora/segment_clip.h"

namespace kelvora {

// Each entry joins two point indices, counted from 1 into the scene arrays, and says whether that
// edge is drawn white. DrawSpiral draws them in this order.
const WireEdge WireEdges[WireEdgeCount] = {
    {1, 2, true},    {2, 3, false},   {3, 1, false},
    {1, 4, false},   {2, 4, false},   {3, 4, false},
    {1, 5, false},   {2, 5, false},   {3, 5, false},
    {1, 6, false},   {2, 6, false},   {5, 6, false},
    {1, 7, false},   {2, 7, false},   {6, 7, false},
    {2, 8, false},   {6, 8, false},   {7, 8, false},
    {2, 9, false},   {6, 9, false},   {8, 9, false},
    {2, 10, true},   {8, 10, false},  {9, 10, false},
    {2, 11, false},  {8, 11, false},  {10, 11, false},
    {2, 12, false},  {10, 12, false}, {11, 12, false},
    {2, 13, false},  {10, 13, false}, {12, 13, false},
    {10, 14, false}, {12, 14, false}, {13, 14, false},
    {10, 15, false}, {12, 15, false}, {14, 15, false},
    {10, 16, true},  {14, 16, false}, {15, 16, false},
    {10, 17, false}, {14, 17, false}, {16, 17, false},
    {10, 18, false}, {16, 18, false}, {17, 18, false},
    {10, 19, false}, {16, 19, false}, {18, 19, false},
};

namespace {

// Points far outside the window still reach the canvas, but never so far
// that pixel arithmetic could overflow or a rasteriser lose precision.
constexpr long long DrawLimit = 1 << 24;

// The bounds are exclusive: a coordinate of exactly DrawLimit already counts as far.
bool Near(long long x, long long y) {
  return x > -DrawLimit && x < DrawLimit && y > -DrawLimit && y < DrawLimit;
}

// When either end is far, the segment is clipped to a square one pixel inside DrawLimit and then
// rounded, so a line crossing the window still shows. For example, (0,0) to (2^25,0) is drawn as
// (0,0) to (16777215,0).
void DrawEdge(Canvas& canvas, long long x1, long long y1, long long x2, long long y2) {
  if (Near(x1, y1) && Near(x2, y2)) {
    canvas.Line(int(x1), int(y1), int(x2), int(y2));
    return;
  }
  Segment s{static_cast<long double>(x1), static_cast<long double>(y1),
            static_cast<long double>(x2), static_cast<long double>(y2)};
  const long double limit = DrawLimit - 1;
  // A segment lying wholly outside the square draws nothing.
  if (!ClipSegment(s, -limit, -limit, limit, limit)) return;
  canvas.Line(int(llroundl(s.x1)), int(llroundl(s.y1)), int(llroundl(s.x2)), int(llroundl(s.y2)));
}

// Labels cannot be clipped, so a far anchor drops the label.
void DrawLabel(Canvas& canvas, long long x, long long y, int number) {
  if (Near(x, y)) canvas.TextOut(int(x), int(y), std::to_string(number));
}

// Only the anchor is checked: the square covers (x,y) to (x+1,y+1), and since x is below 2^24, x+1
// still fits an int.
void DrawSquare(Canvas& canvas, long long x, long long y, Color color) {
  if (!Near(x, y)) return;
  canvas.SetPixel(int(x), int(y), color);
  canvas.SetPixel(int(x + 1), int(y), color);
  canvas.SetPixel(int(x), int(y + 1), color);
  canvas.SetPixel(int(x + 1), int(y + 1), color);
}

}  // namespace

// Group 1 is lime, group 2 yellow, and every other value red.
Color GroupColor(int group) {
  switch (group) {
    case 1: return colors::Lime;
    case 2: return colors::Yellow;
    default: return colors::Red;
  }
}

void ClearScene(Canvas& canvas, const SceneArea& area) {
  canvas.SetPenColor(colors::Black);
  canvas.SetBrushColor(colors::Black);
  canvas.Rectangle(area.Left, area.Top, area.Right, area.Bottom);
}

void DrawTaons(const Model& m, ViewState& v, bool showPointNumbers, const SceneArea& area,
               Canvas& canvas) {
  BuildViewMatrix(v);
  const int n = m.TaonCount;
  for (int i = 1; i <= n; ++i) {
    if (!m.TaonPresent[i]) continue;
    // Scene coordinates are only read here, so repeated calls start again from the same points
    // rather than adding rotations.
    const Rotated r = RotatePoint(v, m.SceneX[i], m.SceneY[i], m.SceneZ[i]);
    v.ViewX[i] = r.X;
    v.ViewY[i] = r.Y;
    v.ViewZ[i] = r.Z;
    const ScreenPoint s = ProjectPoint(v, {v.ViewX[i], v.ViewY[i], v.ViewZ[i]});
    v.ScreenX[i] = s.X;
    v.ScreenY[i] = s.Y;
  }
  // Clearing comes after projection, so the squares land on a fresh background. Slots of absent
  // taons keep whatever view and screen values they had.
  ClearScene(canvas, area);
  for (int i = 1; i <= n; ++i) {
    if (m.TaonPresent[i]) DrawSquare(canvas, v.ScreenX[i], v.ScreenY[i], GroupColor(GroupOf(m, i)));
  }
  if (!showPointNumbers) return;
  for (int i = 1; i <= n; ++i) {
    if (!m.TaonPresent[i]) continue;
    canvas.SetFontColor(GroupColor(GroupOf(m, i)));
    // The label sits two pixels right of and below the square's anchor. The 2LL keeps the sum in
    // long long for the range check.
    DrawLabel(canvas, 2LL + v.ScreenX[i], 2LL + v.ScreenY[i], i);
  }
}

// Writes the rotated points back into the model, so each call adds to the rotations before it. It
// covers slots 1 to n whether or not a taon is present there.
void RotateScenePoints(Model& m, ViewState& v, int n) {
  for (int i = 1; i <= n; ++i) {
    const Rotated r = RotatePoint(v, m.SceneX[i], m.SceneY[i], m.SceneZ[i]);
    m.SceneX[i] = r.X;
    m.SceneY[i] = r.Y;
    m.SceneZ[i] = r.Z;
    const ScreenPoint s = ProjectPoint(v, {m.SceneX[i], m.SceneY[i], m.SceneZ[i]});
    v.ScreenX[i] = s.X;
    v.ScreenY[i] = s.Y;
  }
}

void DrawSpiral(Model& m, ViewState& v, bool showPointNumbers, const SceneArea& area,
                Canvas& canvas) {
  // The area is cleared even when FigureKind is not 1, which leaves a blank scene.
  BuildStepMatrix(v);
  ClearScene(canvas, area);
  if (m.FigureKind != 1) return;
  RotateScenePoints(m, v, SpiralPointCount);
  for (const WireEdge& e : WireEdges) {
    // Each white edge is drawn white and the pen goes back to red after it.
    canvas.SetPenColor(e.white ? colors::White : colors::Red);
    DrawEdge(canvas, v.ScreenX[e.a], v.ScreenY[e.a], v.ScreenX[e.b], v.ScreenY[e.b]);
  }
  // The pen always ends red, whatever colour the last edge had.
  canvas.SetPenColor(colors::Red);
  if (!showPointNumbers) return;
  canvas.SetFontColor(colors::Lime);
  for (int k = 1; k <= SpiralPointCount; ++k) DrawLabel(canvas, v.ScreenX[k], v.ScreenY[k], k);
}

}  // namespace kelvora
