// The canvas that draws without the window: the pixel rules of rectangles,
// lines and texts, and the taon picture in a view.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "common/model_fixtures.h"
#include "kelvora/image_canvas.h"
#include "kelvora/raster_line.h"
#include "kelvora/scene.h"
#include "kelvora/scene_picture.h"
#include "kelvora/scene_text.h"
#include "kelvora/view.h"

namespace kelvora {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels PixelsOf(const ImageCanvas& c, Color color) {
  Pixels found;
  for (int y = 0; y < c.Image().Height; ++y)
    for (int x = 0; x < c.Image().Width; ++x)
      if (c.PixelAt(x, y) == color) found.insert({x, y});
  return found;
}

Pixels Box(int left, int top, int right, int bottom) {
  Pixels box;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) box.insert({x, y});
  return box;
}

// ---- Rectangles ----

struct RectCase {
  const char* name;
  int left, top, right, bottom;
};

class RectangleRule : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectangleRule, OutlineAndFillLeaveOutRightAndBottom) {
  const RectCase& r = GetParam();
  ImageCanvas c(12, 10);
  c.SetPenColor(colors::Red);
  c.SetBrushColor(colors::White);
  c.Rectangle(r.left, r.top, r.right, r.bottom);
  const Pixels inside = Box(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, 12),
                            std::min(r.bottom, 10));
  Pixels outline, fill;
  for (const auto& [x, y] : inside) {
    const bool edge = x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1;
    (edge ? outline : fill).insert({x, y});
  }
  EXPECT_EQ(PixelsOf(c, colors::Red), outline);
  EXPECT_EQ(PixelsOf(c, colors::White), fill);
  EXPECT_EQ(PixelsOf(c, colors::Black).size(), 120 - inside.size());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RectangleRule,
    ::testing::Values(RectCase{"Inside", 2, 3, 9, 8}, RectCase{"OnePixel", 4, 4, 5, 5},
                      RectCase{"TwoByTwo", 4, 4, 6, 6}, RectCase{"Empty", 5, 5, 5, 8},
                      RectCase{"Inverted", 8, 2, 3, 6}, RectCase{"OverTheLeftTop", -3, -2, 4, 5},
                      RectCase{"OverTheRightBottom", 6, 5, 20, 30},
                      RectCase{"WholeAndMore", -1, -1, 13, 11}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Lines ----

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
};

Pixels LinePixels(const LineCase& l) {
  Pixels p;
  RasterLine(l.x1, l.y1, l.x2, l.y2, 64, 64, [&](int x, int y) { p.insert({x, y}); });
  return p;
}

class LineRule : public ::testing::TestWithParam<LineCase> {};

// A Bresenham line: one pixel per step along the longer axis from the start,
// the end left out, each pixel within half a pixel of the true line across
// that axis.
TEST_P(LineRule, StepsFromTheStartAndLeavesOutTheEnd) {
  const LineCase& l = GetParam();
  const Pixels p = LinePixels(l);
  const int dx = l.x2 - l.x1, dy = l.y2 - l.y1;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  ASSERT_EQ(p.size(), static_cast<std::size_t>(steps));
  if (steps == 0) return;
  EXPECT_TRUE(p.contains({l.x1, l.y1}));
  EXPECT_FALSE(p.contains({l.x2, l.y2}));
  for (const auto& [x, y] : p) {
    // Distance across the longer axis from the ideal line, in pixels.
    const double across = std::abs(dx) >= std::abs(dy)
                              ? std::abs((y - l.y1) - double(dy) * (x - l.x1) / dx)
                              : std::abs((x - l.x1) - double(dx) * (y - l.y1) / dy);
    EXPECT_LE(across, 0.5) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Directions, LineRule,
    ::testing::Values(LineCase{"Empty", 10, 10, 10, 10}, LineCase{"Right", 1, 1, 6, 1},
                      LineCase{"Left", 40, 3, 20, 3}, LineCase{"Down", 7, 2, 7, 30},
                      LineCase{"Up", 7, 30, 7, 2}, LineCase{"Diagonal", 2, 2, 12, 12},
                      LineCase{"AntiDiagonal", 30, 2, 2, 30}, LineCase{"Shallow", 3, 5, 50, 17},
                      LineCase{"Steep", 9, 60, 20, 1}, LineCase{"ShallowBack", 50, 17, 3, 5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LineRule, ReversedLinesShareTheirInnerPixelsOnTheAxes) {
  const Pixels there = LinePixels({"", 5, 9, 25, 9});
  Pixels back = LinePixels({"", 25, 9, 5, 9});
  back.erase({25, 9});
  back.insert({5, 9});
  EXPECT_EQ(there, back);
}

TEST(LineRule, FarLinesAreCutToTheImageAndStillCrossIt) {
  ImageCanvas c(20, 20);
  c.SetPenColor(colors::Red);
  c.Line(-16000000, 5, 16000000, 5);
  c.Line(3, -16000000, 3, 16000000);
  Pixels expected = Box(0, 5, 20, 6);
  for (int y = 0; y < 20; ++y) expected.insert({3, y});
  EXPECT_EQ(PixelsOf(c, colors::Red), expected);
}

TEST(LineRule, CanvasLineIsTheSharedRasterInThePenColour) {
  const LineCase l{"", 3, 5, 50, 17};
  ImageCanvas c(64, 64);
  c.SetPenColor(colors::Yellow);
  c.Line(l.x1, l.y1, l.x2, l.y2);
  EXPECT_EQ(PixelsOf(c, colors::Yellow), LinePixels(l));
}

// ---- Pixels and texts ----

TEST(ImageCanvasPixels, OutsideThePictureNothingIsDrawnOrRead) {
  ImageCanvas c(4, 3);
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}}) {
    c.SetPixel(x, y, colors::White);
    EXPECT_EQ(c.PixelAt(x, y), -1);
  }
  EXPECT_TRUE(PixelsOf(c, colors::White).empty());
  c.SetPixel(3, 2, 0x123456);
  EXPECT_EQ(c.PixelAt(3, 2), 0x123456);
  // Red first in the picture's bytes, from the blue-green-red colour.
  const std::size_t at = (2 * 4 + 3) * 3;
  EXPECT_EQ(c.Image().Rgb[at], 0x56);
  EXPECT_EQ(c.Image().Rgb[at + 2], 0x12);
}

TEST(ImageCanvasPixels, SizesBelowOneBecomeOne) {
  const ImageCanvas c(0, -5);
  EXPECT_EQ(c.Image().Width, 1);
  EXPECT_EQ(c.Image().Height, 1);
  EXPECT_EQ(c.Image().Rgb.size(), 3U);
}

// Every number of the table: the box in the brush colour, the ink in the
// font colour, both exactly where the table puts them.
TEST(ImageCanvasText, EveryNumberDrawsItsBoxAndInk) {
  ASSERT_GT(SceneTextHeight(), 0);
  for (int n = 0; n <= MaxTaons; ++n) {
    const std::string text = std::to_string(n);
    const TextPicture* picture = FindTextPicture(text);
    ASSERT_NE(picture, nullptr) << text;
    ImageCanvas c(64, 48);
    c.SetBrushColor(colors::Maroon);
    c.SetFontColor(colors::Lime);
    c.TextOut(20, 16, text);
    Pixels ink;
    for (int r = 0; r < picture->InkHeight; ++r)
      for (int k = 0; k < picture->InkWidth; ++k)
        if ((picture->InkRows[r] >> k) & 1U) ink.insert({20 + picture->InkLeft + k, 16 + picture->InkTop + r});
    EXPECT_FALSE(ink.empty()) << text;
    EXPECT_EQ(PixelsOf(c, colors::Lime), ink) << text;
    Pixels box = Box(20, 16, 20 + picture->Advance, 16 + SceneTextHeight());
    for (const auto& p : ink) box.erase(p);
    EXPECT_EQ(PixelsOf(c, colors::Maroon), box) << text;
  }
}

// Texts the table does not hold are put together from its characters; a
// character it has no picture of keeps the width of "0" as a bare box.
TEST(ImageCanvasText, TextsOutsideTheTableAreComposed) {
  const TextPicture* one = FindTextPicture("1");
  const TextPicture* zero = FindTextPicture("0");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(zero, nullptr);
  ImageCanvas composed(80, 30), parts(80, 30);
  composed.TextOut(5, 5, "1?1");
  parts.TextOut(5, 5, "1");
  parts.SetPenColor(colors::White);  // a bare box in the brush colour, white by default
  parts.Rectangle(5 + one->Advance, 5, 5 + one->Advance + zero->Advance, 5 + SceneTextHeight());
  parts.TextOut(5 + one->Advance + zero->Advance, 5, "1");
  EXPECT_EQ(composed.Image().Rgb, parts.Image().Rgb);
  EXPECT_EQ(FindTextPicture("?"), nullptr);
}

TEST(ImageCanvasText, TextsAtTheEdgesAreClipped) {
  for (const auto& [x, y] : {std::pair{-4, 3}, {60, 3}, {3, -6}, {3, 25}, {-20000, 20000}}) {
    ImageCanvas c(64, 30);
    c.SetBrushColor(colors::Maroon);
    c.SetFontColor(colors::Lime);
    c.TextOut(x, y, "100");
    ImageCanvas wide(64 + 200, 30 + 200);
    wide.SetBrushColor(colors::Maroon);
    wide.SetFontColor(colors::Lime);
    wide.TextOut(x + 100, y + 100, "100");
    for (int py = 0; py < 30; ++py)
      for (int px = 0; px < 64; ++px) ASSERT_EQ(c.PixelAt(px, py), wide.PixelAt(px + 100, py + 100));
  }
}

// ---- The taon picture ----

TEST(TaonPicture, TaonsLandWhereTheViewPutsThemInTheirGroupColours) {
  Model m = testing::EmptyModel();
  testing::PlaceTaon(m, 1, 0, 0, 0);
  testing::PlaceTaon(m, 60, 1, 0, 0);
  testing::PlaceTaon(m, 90, 0, 0, -0.5L);
  PictureView view;
  view.Scale = 40;
  view.Width = 101;
  view.Height = 60;
  const ImageCanvas c = DrawTaonPicture(m, view);
  // Centre (50, 30) from halves rounded to even; x and z scaled by 40 / 2.
  EXPECT_EQ(PixelsOf(c, GroupColor(1)), Box(50, 30, 52, 32));
  EXPECT_EQ(PixelsOf(c, GroupColor(2)), Box(70, 30, 72, 32));
  EXPECT_EQ(PixelsOf(c, GroupColor(3)), Box(50, 20, 52, 22));
}

TEST(TaonPicture, AnglesTurnTheTaonsAsTheWindowsViewDoes) {
  Model m = testing::EmptyModel();
  testing::PlaceTaon(m, 1, 1, 0, 0);
  PictureView view;
  view.Phi = std::acos(-1.0L) / 2;  // a quarter turn about the vertical
  const ImageCanvas c = DrawTaonPicture(m, view);
  // The taon turns from the screen's x into depth and lands on the centre.
  const int cx = HalfRounded(DefaultSceneWidth), cy = HalfRounded(DefaultSceneHeight);
  EXPECT_EQ(PixelsOf(c, GroupColor(1)), Box(cx, cy, cx + 2, cy + 2));
}

TEST(TaonPicture, NumbersOnlyWhenAsked) {
  Model m = testing::EmptyModel();
  testing::PlaceTaon(m, 7, 0, 0, 0);
  PictureView view;
  const ImageCanvas plain = DrawTaonPicture(m, view);
  view.ShowNumbers = true;
  const ImageCanvas numbered = DrawTaonPicture(m, view);
  ImageCanvas expected = plain;
  expected.SetFontColor(GroupColor(1));
  expected.SetBrushColor(colors::Black);
  expected.TextOut(HalfRounded(DefaultSceneWidth) + 2, HalfRounded(DefaultSceneHeight) + 2, "7");
  EXPECT_EQ(numbered.Image().Rgb, expected.Image().Rgb);
  EXPECT_NE(numbered.Image().Rgb, plain.Image().Rgb);
}

}  // namespace
}  // namespace kelvora
