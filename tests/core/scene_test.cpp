/*
 * Tests how the taon cloud and the spiral figure are drawn onto a RecordingCanvas, which keeps
 * every pixel, line, text and rectangle with the colours in force at the time. DrawTaons and
 * DrawSpiral take the model, a ViewState with scale and centre, the draw area, and whether to
 * print point numbers. They write each point's screen position back into the ViewState. The tests
 * check where points land, group colours, the clearing rectangle, clipping near ±2^24 pixels, and
 * how the spiral's edges look and turn between redraws.
 */
#include "kelvora/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kelvora/figures.h"
#include "common/model_fixtures.h"
#include "recording_canvas.h"

namespace kelvora {
namespace {

using testing::EmptyModel;
using testing::PlaceTaon;
using testing::RecordingCanvas;

// A 604 by 249 pixel area from the origin; the view centre set below lies near its middle.
const SceneArea Area{0, 0, 604, 249};

class SceneTest : public ::testing::Test {
 protected:
  // Each test gets a fresh empty model, view and canvas.
  Model m = EmptyModel();
  ViewState v;
  RecordingCanvas canvas;
  void SetUp() override {
    // A pixel is the centre plus the coordinate times half the scale: x 0.5 gives 302 + 0.5·60 =
    // 332, and z −0.25 gives 124 − 15 = 109.
    v.ViewScale = 120;
    v.CenterX = 302;
    v.CenterY = 124;
  }
};

TEST_F(SceneTest, ClearSceneBlacksOutTheArea) {
  // One rectangle covering the area, with both pen and brush black.
  ClearScene(canvas, Area);
  ASSERT_EQ(canvas.rects.size(), 1u);
  EXPECT_EQ(canvas.rects[0].right, 604);
  EXPECT_EQ(canvas.rects[0].bottom, 249);
  EXPECT_EQ(canvas.rects[0].pen, colors::Black);
  EXPECT_EQ(canvas.rects[0].brush, colors::Black);
}

TEST_F(SceneTest, EmptyModelDrawsOnlyTheClear) {
  // DrawTaons clears even when no taon is present, and nothing else is drawn.
  DrawTaons(m, v, true, Area, canvas);
  EXPECT_EQ(canvas.rects.size(), 1u);
  EXPECT_TRUE(canvas.pixels.empty());
  EXPECT_TRUE(canvas.texts.empty());
}

struct TaonLook {
  int taon;
  Color color;
};

class TaonColours : public SceneTest, public ::testing::WithParamInterface<TaonLook> {};

TEST_P(TaonColours, SquareAndNumberInTheGroupColour) {
  const auto [taon, color] = GetParam();
  PlaceTaon(m, taon, 0.5L, 9, -0.25L);  // depth does not matter
  // A taon is a 2×2 square at its pixel, with its number starting at (+2, +2). The font is in the
  // group colour on a black brush.
  DrawTaons(m, v, true, Area, canvas);
  for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
    EXPECT_EQ(canvas.pixels.at({332 + dx, 109 + dy}), color);
  }
  EXPECT_EQ(canvas.pixels.size(), 4u);
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_EQ(canvas.texts[0].x, 334);
  EXPECT_EQ(canvas.texts[0].y, 111);
  EXPECT_EQ(canvas.texts[0].text, std::to_string(taon));
  EXPECT_EQ(canvas.texts[0].font, color);
  EXPECT_EQ(canvas.texts[0].brush, colors::Black);
  // The screen x is stored back in the view, and ViewY keeps the depth coordinate of 9 unchanged.
  EXPECT_EQ(v.ScreenX[taon], 332);
  EXPECT_EQ(v.ViewY[taon], 9);
}

// Both ends of each group, 1–50, 51–80 and 81–100, map to Lime, Yellow and Red.
INSTANTIATE_TEST_SUITE_P(Groups, TaonColours,
                         ::testing::Values(TaonLook{1, colors::Lime}, TaonLook{50, colors::Lime},
                                           TaonLook{51, colors::Yellow}, TaonLook{80, colors::Yellow},
                                           TaonLook{81, colors::Red}, TaonLook{100, colors::Red}),
                         [](const ::testing::TestParamInfo<TaonLook>& p) {
                           return "Taon" + std::to_string(p.param.taon);
                         });

TEST_F(SceneTest, AbsentTaonsKeepTheirLastScreenPosition) {
  PlaceTaon(m, 7, 0, 0, 0);
  // The first draw stores ScreenX 302 for the taon at the origin.
  DrawTaons(m, v, false, Area, canvas);
  m.TaonPresent[7] = 0;
  m.SceneX[7] = 1;
  // Once absent and moved, the taon is neither plotted nor re-projected. The canvas's Rectangle
  // wipes the earlier pixels, so the map ends empty.
  DrawTaons(m, v, false, Area, canvas);
  EXPECT_TRUE(canvas.pixels.empty());
  EXPECT_EQ(v.ScreenX[7], 302);
}

TEST_F(SceneTest, HigherNumberIsDrawnLastOnASharedPixel) {
  // Both taons project to (308, 130), since 0.1 × 60 = 6, and differ only in depth. Taon 90 is
  // drawn after taon 20, so red overwrites.
  PlaceTaon(m, 20, 0.1L, 0, 0.1L);
  PlaceTaon(m, 90, 0.1L, 3, 0.1L);
  DrawTaons(m, v, false, Area, canvas);
  EXPECT_EQ(canvas.pixels.at({308, 130}), colors::Red);
}

TEST_F(SceneTest, FarAndNonNumberPointsNeverBreakTheDrawing) {
  // 1e30 is beyond int32, so ScreenX saturates to its maximum. The NaN and infinite points draw no
  // pixel and no number either.
  PlaceTaon(m, 1, 1e30L, 0, 0);
  PlaceTaon(m, 2, std::numeric_limits<Extended>::quiet_NaN(), 0, 0);
  PlaceTaon(m, 3, 0, 0, std::numeric_limits<Extended>::infinity());
  DrawTaons(m, v, true, Area, canvas);
  EXPECT_EQ(v.ScreenX[1], std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(canvas.pixels.empty());
  EXPECT_TRUE(canvas.texts.empty());
}

// Points reach the canvas only strictly inside +-2^24 pixels; an edge to a
// point on or beyond that limit is clipped to one pixel inside it. At scale
// 2 with the centre at 0, a taon at (x, y, z) lands on pixel (x, z).
constexpr long long DrawLimit = 1LL << 24;

class DrawLimitTest : public SceneTest {
 protected:
  void SetUp() override {
    // Scale 2 with the centre at 0 makes each pixel equal to the coordinate, so the cases can name
    // pixels directly.
    v.ViewScale = 2;
    v.CenterX = 0;
    v.CenterY = 0;
  }
};

struct NearCase {
  const char* name;
  long long x, y;  // the taon's pixel; its number is drawn at (x + 2, y + 2)
  bool square, number;
};

class TaonsNearTheDrawLimit : public DrawLimitTest, public ::testing::WithParamInterface<NearCase> {};

TEST_P(TaonsNearTheDrawLimit, ReachTheCanvasOnlyInsideIt) {
  const NearCase& c = GetParam();
  PlaceTaon(m, 5, Extended(c.x), 0, Extended(c.y));
  DrawTaons(m, v, true, Area, canvas);
  ASSERT_EQ(v.ScreenX[5], c.x);
  ASSERT_EQ(v.ScreenY[5], c.y);
  EXPECT_EQ(canvas.pixels.size(), c.square ? 4u : 0u);
  EXPECT_EQ(canvas.texts.size(), c.number ? 1u : 0u);
}

// The square appears only when |x| and |y| are below 2^24. The number, at +2, appears only when
// its own position is below 2^24, so it can show without the square (−2^24) or vanish with it
// (2^24 − 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, TaonsNearTheDrawLimit,
    ::testing::Values(NearCase{"NumberJustInsideRight", DrawLimit - 3, 0, true, true},
                      NearCase{"NumberOnTheRightLimit", DrawLimit - 2, 0, true, false},
                      NearCase{"SquareJustInsideRight", DrawLimit - 1, 0, true, false},
                      NearCase{"SquareOnTheRightLimit", DrawLimit, 0, false, false},
                      NearCase{"SquareJustInsideLeft", 1 - DrawLimit, 0, true, true},
                      NearCase{"SquareOnTheLeftLimit", -DrawLimit, 0, false, true},
                      NearCase{"NumberOnTheBottomLimit", 0, DrawLimit - 2, true, false},
                      NearCase{"SquareOnTheBottomLimit", 0, DrawLimit, false, false},
                      NearCase{"SquareJustInsideTop", 0, 1 - DrawLimit, true, true},
                      NearCase{"SquareOnTheTopLimit", 0, -DrawLimit, false, true}),
    [](const ::testing::TestParamInfo<NearCase>& p) { return std::string(p.param.name); });

struct EdgeEndCase {
  const char* name;
  long long x, y;        // the pixel of figure point 2
  long long endX, endY;  // where the edge from point 1 at (0, 0) ends
};

class EdgesNearTheDrawLimit : public DrawLimitTest,
                              public ::testing::WithParamInterface<EdgeEndCase> {};

TEST_P(EdgesNearTheDrawLimit, AreClippedOnTheLimit) {
  const EdgeEndCase& c = GetParam();
  // FigureKind 1 is the spiral. All its points are put at the origin except point 2, so only edge
  // 1–2 reaches the limit.
  m.FigureKind = 1;
  for (int k = 1; k <= SpiralPointCount; ++k) m.SceneX[k] = m.SceneY[k] = m.SceneZ[k] = 0;
  m.SceneX[2] = Extended(c.x);
  m.SceneZ[2] = Extended(c.y);
  DrawSpiral(m, v, false, Area, canvas);
  // Every spiral draw emits all 51 edges.
  ASSERT_EQ(canvas.lines.size(), 51u);
  const auto& edge = canvas.lines[0];  // 1-2
  EXPECT_EQ(edge.x1, 0);
  EXPECT_EQ(edge.y1, 0);
  EXPECT_EQ(edge.x2, c.endX);
  EXPECT_EQ(edge.y2, c.endY);
}

// An end on or past ±2^24 is pulled to ±(2^24 − 1), and an end inside is kept as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgesNearTheDrawLimit,
    ::testing::Values(
        EdgeEndCase{"InsideRight", DrawLimit - 1, 0, DrawLimit - 1, 0},
        EdgeEndCase{"OnTheRightLimit", DrawLimit, 0, DrawLimit - 1, 0},
        EdgeEndCase{"InsideLeft", 1 - DrawLimit, 0, 1 - DrawLimit, 0},
        EdgeEndCase{"OnTheLeftLimit", -DrawLimit, 0, 1 - DrawLimit, 0},
        EdgeEndCase{"OnTheBottomLimit", 0, DrawLimit, 0, DrawLimit - 1},
        EdgeEndCase{"OnTheTopLimit", 0, -DrawLimit, 0, 1 - DrawLimit}),
    [](const ::testing::TestParamInfo<EdgeEndCase>& p) { return std::string(p.param.name); });

class SpiralTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Spiral mode is on and the figure is built before every test, so the points start where the
    // table below expects them.
    m.SpiralMode = true;
    BuildFigure(m);
  }
};

// Pixel offsets of the figure's points from the view centre right after it
// is built, at scale 120 and no pan.
const int SpiralPixels[20][2] = {
    {0, 0},    {0, 0},    {60, 0},   {30, 52},  {30, 17},  {30, 17},  {30, -40}, {30, -44},
    {80, -56}, {83, -20}, {119, -11}, {89, -24}, {99, 33},  {96, 39},  {149, 41}, {149, 3},
    {179, -11}, {149, 10}, {149, -49}, {149, -57}};

TEST_F(SpiralTest, PointsLandAtTheirCheckPixels) {
  DrawSpiral(m, v, true, Area, canvas);
  // The table's first row is not checked; points 1 to 19 are.
  for (int k = 1; k <= 19; ++k) {
    EXPECT_EQ(v.ScreenX[k], 302 + SpiralPixels[k][0]) << "point " << k;
    EXPECT_EQ(v.ScreenY[k], 124 + SpiralPixels[k][1]) << "point " << k;
  }
}

TEST_F(SpiralTest, FiftyOneEdgesWithTheWhitePathOneTwoTenSixteen) {
  DrawSpiral(m, v, false, Area, canvas);
  ASSERT_EQ(canvas.lines.size(), 51u);
  int white = 0;
  // Each line runs from edge a's screen point to edge b's. It is white when WireEdges marks it,
  // otherwise red; exactly three are white, and the pen is left red afterwards.
  for (int e = 0; e < WireEdgeCount; ++e) {
    const auto& line = canvas.lines[e];
    EXPECT_EQ(line.x1, v.ScreenX[WireEdges[e].a]);
    EXPECT_EQ(line.y2, v.ScreenY[WireEdges[e].b]);
    EXPECT_EQ(line.pen, WireEdges[e].white ? colors::White : colors::Red);
    white += line.pen == colors::White;
  }
  EXPECT_EQ(white, 3);
  EXPECT_EQ(canvas.lines[0].x2, v.ScreenX[2]);
  EXPECT_EQ(canvas.lines[21].pen, colors::White);  // 2-10
  EXPECT_EQ(canvas.lines[39].pen, colors::White);  // 10-16
  EXPECT_EQ(canvas.pen, colors::Red);
  EXPECT_TRUE(canvas.texts.empty());
}

TEST_F(SpiralTest, NumbersSitOnTheirPointsInLime) {
  DrawSpiral(m, v, true, Area, canvas);
  // One number per point. Unlike a taon's number, it sits exactly on its point, in lime on black.
  ASSERT_EQ(canvas.texts.size(), 19u);
  EXPECT_EQ(canvas.texts[9].text, "10");
  EXPECT_EQ(canvas.texts[9].x, v.ScreenX[10]);
  EXPECT_EQ(canvas.texts[9].y, v.ScreenY[10]);
  EXPECT_EQ(canvas.texts[9].font, colors::Lime);
  EXPECT_EQ(canvas.texts[9].brush, colors::Black);
}

TEST_F(SpiralTest, ZeroIncrementsLeaveTheFigureInPlace) {
  const Model built = m;
  // With the view's increments left at their defaults, five redraws leave the built coordinates
  // unchanged.
  for (int n = 0; n < 5; ++n) DrawSpiral(m, v, false, Area, canvas);
  EXPECT_EQ(m.SceneX, built.SceneX);
  EXPECT_EQ(m.SceneZ, built.SceneZ);
}

TEST_F(SpiralTest, IncrementsTurnTheFigureAtEveryRedraw) {
  const Model built = m;
  // A DPhi of 0.01 turns the figure about z at each redraw. After ten, x becomes cos 0.1·x − sin
  // 0.1·y and z is unchanged, to within 1e-15.
  v.DPhi = 0.01L;
  for (int n = 0; n < 10; ++n) DrawSpiral(m, v, false, Area, canvas);
  // Ten turns of 0.01 about z: z stays, x and y turn by 0.1 radian.
  const long double c = cosl(0.1L), s = sinl(0.1L);
  for (int k = 1; k <= 19; ++k) {
    EXPECT_NEAR(double(m.SceneZ[k]), double(built.SceneZ[k]), 1e-15);
    EXPECT_NEAR(double(m.SceneX[k]), double(c * built.SceneX[k] - s * built.SceneY[k]), 1e-15);
  }
  // Points beyond the figure are neither turned nor projected.
  v.ScreenX[20] = 1234;
  // Point 20 lies beyond the 19 figure points, so its preset screen x survives and its scene x
  // stays 0.
  DrawSpiral(m, v, false, Area, canvas);
  EXPECT_EQ(v.ScreenX[20], 1234);
  EXPECT_EQ(m.SceneX[20], 0);
}

TEST_F(SpiralTest, OtherFigureKindDrawsOnlyBlack) {
  // FigureKind 2 draws only the clearing rectangle and no edges, and DPhi 0.5 does not turn the
  // figure.
  m.FigureKind = 2;
  const Model built = m;
  v.DPhi = 0.5L;
  DrawSpiral(m, v, true, Area, canvas);
  EXPECT_EQ(canvas.rects.size(), 1u);
  EXPECT_TRUE(canvas.lines.empty());
  EXPECT_EQ(m.SceneX, built.SceneX);
}

}  // namespace
}  // namespace kelvora
