// The drawing surface and what the window draws on it.

#include <QAction>
#include <QTest>

#include "app/platform/fonts.h"
#include "app/window/scene_canvas.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// A displacement in pixels from the view centre, added to CenterX and CenterY; a positive dy is
// lower on the image.
struct Offset {
  int dx, dy;
};
// Where the figure's points land right after it is built (view centre at 0, 0).
constexpr Offset FigurePoints[19] = {{0, 0},    {60, 0},   {30, 52},  {30, 17},   {30, 17},
                                     {30, -40}, {30, -44}, {80, -56}, {83, -20},  {119, -11},
                                     {89, -24}, {99, 33},  {96, 39},  {149, 41},  {149, 3},
                                     {179, -11}, {149, 10}, {149, -49}, {149, -57}};

// Scans every pixel of box, its right and bottom edges included, and stops at the first match. For
// example, QRect(5, 5, 10, 14) covers x 5 to 14 and y 5 to 18. Glyph pixels depend on the font's
// rendering, so tests look for a colour anywhere in a box rather than at one exact pixel.
bool HasPixel(const app::SceneCanvas& canvas, QRect box, Color c) {
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (canvas.PixelAt(x, y) == c) return true;
  return false;
}

}  // namespace

class SceneCanvasTest : public QObject {
  Q_OBJECT

 private slots:
  void rectangleLeavesOutRightAndBottom();
  void lineLeavesOutItsEndPixel();
  void farLinesAreCutToTheImage();
  void textIsOpaqueOnTheBrush();
  void figurePointsAtTheirCheckPositions_data();
  void figurePointsAtTheirCheckPositions();
  void figureLinesInTheirColours();
  void figureNumbersSitOnThePoints();
  void taonSquaresInGroupColours_data();
  void taonSquaresInGroupColours();
};

// Rectangle(2, 3, 10, 8) outlines x 2 to 9 and y 3 to 7 in the pen colour and fills the inside
// with the brush. Column 10 and row 8 stay untouched and read black, as every undrawn pixel does
// after Resize.
void SceneCanvasTest::rectangleLeavesOutRightAndBottom() {
  app::SceneCanvas c(app::SansFont(11));
  c.Resize(20, 20);
  c.SetPenColor(colors::Red);
  c.SetBrushColor(colors::White);
  c.Rectangle(2, 3, 10, 8);
  QCOMPARE(c.PixelAt(2, 3), (long long)colors::Red);
  QCOMPARE(c.PixelAt(9, 7), (long long)colors::Red);
  QCOMPARE(c.PixelAt(5, 5), (long long)colors::White);
  QCOMPARE(c.PixelAt(10, 5), (long long)colors::Black);
  QCOMPARE(c.PixelAt(5, 8), (long long)colors::Black);
}

// The line from (1, 1) to (6, 1) paints x 1 to 5, so its start pixel is drawn and its end pixel is
// not.
void SceneCanvasTest::lineLeavesOutItsEndPixel() {
  app::SceneCanvas c(app::SansFont(11));
  c.Resize(20, 20);
  c.SetPenColor(colors::White);
  c.Line(1, 1, 6, 1);
  for (int x = 1; x < 6; ++x) QCOMPARE(c.PixelAt(x, 1), (long long)colors::White);
  QCOMPARE(c.PixelAt(6, 1), (long long)colors::Black);
  c.Line(10, 10, 10, 10);  // an empty line draws nothing
  QCOMPARE(c.PixelAt(10, 10), (long long)colors::Black);
}

// Endpoints sixteen million pixels outside a 20-pixel image must still paint all of row 5 from x 0
// to 19 and nothing on the row above.
void SceneCanvasTest::farLinesAreCutToTheImage() {
  app::SceneCanvas c(app::SansFont(11));
  c.Resize(20, 20);
  c.SetPenColor(colors::Red);
  c.Line(-16000000, 5, 16000000, 5);
  for (int x = 0; x < 20; ++x) QCOMPARE(c.PixelAt(x, 5), (long long)colors::Red);
  QCOMPARE(c.PixelAt(5, 4), (long long)colors::Black);
}

// TextOut paints an opaque box in the brush colour behind glyphs in the font colour, with the
// box's top-left at the given point. The pixel at (4, 4) lies outside that box and keeps the white
// of the earlier fill.
void SceneCanvasTest::textIsOpaqueOnTheBrush() {
  app::SceneCanvas c(app::SansFont(11));
  c.Resize(40, 40);
  c.SetBrushColor(colors::White);
  c.Rectangle(0, 0, 40, 40);
  c.SetBrushColor(colors::Black);
  c.SetFontColor(colors::Lime);
  c.TextOut(5, 5, "7");
  QCOMPARE(c.PixelAt(5, 5), (long long)colors::Black);  // the box's corner
  QVERIFY(HasPixel(c, QRect(5, 5, 10, 14), colors::Lime));
  QCOMPARE(c.PixelAt(4, 4), (long long)colors::White);
}

// One row per figure point, numbered from 1; FigurePoints is indexed from 0, hence point - 1.
void SceneCanvasTest::figurePointsAtTheirCheckPositions_data() {
  QTest::addColumn<int>("point");
  for (int k = 1; k <= 19; ++k) QTest::addRow("point %d", k) << k;
}

// With no start file the window shows the figure, so the point positions come straight from
// building it.
void SceneCanvasTest::figurePointsAtTheirCheckPositions() {
  QFETCH(int, point);
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  const ViewState& v = form.view();
  QCOMPARE(v.ScreenX[point], v.CenterX + FigurePoints[point - 1].dx);
  QCOMPARE(v.ScreenY[point], v.CenterY + FigurePoints[point - 1].dy);
}

void SceneCanvasTest::figureLinesInTheirColours() {
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  const app::SceneCanvas& c = form.canvas();
  const int cx = form.view().CenterX, cy = form.view().CenterY;
  // On the white base line 1-2, away from every red line.
  QCOMPARE(c.PixelAt(cx + 15, cy), (long long)colors::White);
  // cx + 15 and cx + 45 lie a quarter and three quarters of the way from point 1 at (0, 0) to
  // point 2 at (60, 0).
  QCOMPARE(c.PixelAt(cx + 45, cy), (long long)colors::White);
  // Points 1, 2, 3 and 16 start red lines drawn after the white ones.
  for (int k : {1, 2, 3, 16}) {
    // Lines paint their start pixel, so a red line starting at point k leaves red exactly on that
    // point's pixel.
    QCOMPARE(c.PixelAt(cx + FigurePoints[k - 1].dx, cy + FigurePoints[k - 1].dy), (long long)colors::Red);
  }
  // The rest is black.
  QCOMPARE(c.PixelAt(2, 2), (long long)colors::Black);
  // No figure point has a negative dx, so 20 pixels left of point 1 lies left of the whole figure.
  QCOMPARE(c.PixelAt(cx - 20, cy), (long long)colors::Black);
}

void SceneCanvasTest::figureNumbersSitOnThePoints() {
  FormHarness h;
  app::TMainForm& form = h.CreateShown();
  // The action toggles ShowPointNumbers on, and the window redraws with a number box at each
  // point.
  Control<QAction>(form, "ShowNumbersOfPoints")->trigger();
  QVERIFY(form.state().ShowPointNumbers);
  const ViewState& v = form.view();
  const app::SceneCanvas& c = form.canvas();
  // "10" in lime on a black box whose corner is point 10 itself.
  QCOMPARE(c.PixelAt(v.ScreenX[10], v.ScreenY[10]), (long long)colors::Black);
  QVERIFY(HasPixel(c, QRect(v.ScreenX[10], v.ScreenY[10], 14, 13), colors::Lime));
  Control<QAction>(form, "ShowNumbersOfPoints")->trigger();
  // The second trigger turns numbers off again, and the redraw leaves no lime inside the same box.
  QVERIFY(!HasPixel(c, QRect(v.ScreenX[10], v.ScreenY[10], 14, 13), colors::Lime));
}

// The rows test both sides of each colour boundary: taons up to 50 are lime, 51 to 80 yellow, and
// 81 red.
void SceneCanvasTest::taonSquaresInGroupColours_data() {
  QTest::addColumn<int>("taon");
  QTest::addColumn<uint>("colour");
  QTest::newRow("taon 7, lime") << 7 << uint(colors::Lime);
  QTest::newRow("taon 50, lime") << 50 << uint(colors::Lime);
  QTest::newRow("taon 51, yellow") << 51 << uint(colors::Yellow);
  QTest::newRow("taon 80, yellow") << 80 << uint(colors::Yellow);
  QTest::newRow("taon 81, red") << 81 << uint(colors::Red);
}

void SceneCanvasTest::taonSquaresInGroupColours() {
  QFETCH(int, taon);
  QFETCH(uint, colour);
  FormHarness h;
  Model m = SampleModel();
  // Only this one taon is present, so no other square or number can cover the pixels checked.
  m.TaonPresent = {};
  m.TaonPresent[taon] = 1;
  m.PosX[taon] = 0.5L;   // 30 pixels right of the centre
  m.PosY[taon] = 9;      // depth: no effect on the picture
  m.PosZ[taon] = -0.25L;  // 15 pixels up
  const std::string path = h.StartOn(m, "one.kvl");
  app::TMainForm& form = h.CreateShown();
  const int x = form.view().CenterX + 30, y = form.view().CenterY - 15;
  QCOMPARE(form.view().ScreenX[taon], x);
  QCOMPARE(form.view().ScreenY[taon], y);
  const app::SceneCanvas& c = form.canvas();
  // Each taon draws as a 2 by 2 square whose top-left is its screen point; the black pixels at x +
  // 2 and x - 1 bound it on both sides.
  for (QPoint p : {QPoint(x, y), QPoint(x + 1, y), QPoint(x, y + 1), QPoint(x + 1, y + 1)}) {
    QCOMPARE(c.PixelAt(p.x(), p.y()), (long long)colour);
  }
  QCOMPARE(c.PixelAt(x + 2, y), (long long)colors::Black);
  QCOMPARE(c.PixelAt(x - 1, y), (long long)colors::Black);
  // With numbers on, the number sits at +2, +2 in the same colour.
  Control<QAction>(form, "ShowNumbersOfPoints")->trigger();
  QVERIFY(HasPixel(c, QRect(x + 2, y + 2, 14, 13), colour));
  // The number's box has its black corner at (x + 2, y + 2), and the glyph inside it takes the
  // taon's group colour.
  QCOMPARE(c.PixelAt(x + 2, y + 2), (long long)colors::Black);
}

KELVORA_WINDOW_TEST(scene_canvas_test, SceneCanvasTest)
#include "scene_canvas_test.moc"
