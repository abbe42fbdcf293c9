// Writes src/core/scene_glyphs.inc: the pictures of the numbers 0 to 100 as
// the window's canvas draws them in its font, for the canvas that draws
// without the window. Run it after the window's font or its drawing of text
// changes (the window test scene_text_table_test then fails):
//   scene_glyphs > src/core/scene_glyphs.inc

#include <QApplication>
#include <QFontInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/platform/fonts.h"
#include "app/window/scene_canvas.h"

namespace {

using kelvora::app::SceneCanvas;

// The text is drawn at (Margin, Margin) of a scratch picture large enough
// that no ink reaches its edge.
constexpr int Margin = 32;
constexpr int ScratchWidth = 128;
constexpr int ScratchHeight = 80;
constexpr kelvora::Color Ink = kelvora::colors::White;
constexpr kelvora::Color Box = 0xFF0000;  // blue: neither ink nor background

struct Entry {
  std::string text;
  int advance = 0, left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint32_t> rows;
};

Entry Measure(SceneCanvas& canvas, const std::string& text) {
  canvas.SetPenColor(kelvora::colors::Black);
  canvas.SetBrushColor(kelvora::colors::Black);
  canvas.Rectangle(0, 0, ScratchWidth, ScratchHeight);
  canvas.SetBrushColor(Box);
  canvas.SetFontColor(Ink);
  canvas.TextOut(Margin, Margin, text);
  int x0 = ScratchWidth, y0 = ScratchHeight, x1 = -1, y1 = -1;
  for (int y = 0; y < ScratchHeight; ++y) {
    for (int x = 0; x < ScratchWidth; ++x) {
      if (canvas.PixelAt(x, y) != Ink) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  Entry e;
  e.text = text;
  e.advance = canvas.TextWidth(text);
  if (x1 < 0) return e;
  if (x0 == 0 || y0 == 0 || x1 == ScratchWidth - 1 || y1 == ScratchHeight - 1 || x1 - x0 >= 32) {
    std::fprintf(stderr, "scene_glyphs: the ink of '%s' does not fit\n", text.c_str());
    std::exit(1);
  }
  e.left = x0 - Margin, e.top = y0 - Margin, e.width = x1 - x0 + 1, e.height = y1 - y0 + 1;
  for (int y = y0; y <= y1; ++y) {
    std::uint32_t row = 0;
    for (int x = x0; x <= x1; ++x) {
      if (canvas.PixelAt(x, y) == Ink) row |= 1U << (x - x0);
    }
    e.rows.push_back(row);
  }
  return e;
}

void Print(const std::vector<Entry>& entries, int height, const QFont& font) {
  std::printf("// Written by tools/scene_glyphs from the window's scene font (%s, %d pixels,\n"
              "// no smoothing); do not edit.\n\n",
              QFontInfo(font).family().toStdString().c_str(), QFontInfo(font).pixelSize());
  std::printf("constexpr int TextHeight = %d;\n\nconstexpr std::uint32_t InkRows[] = {\n", height);
  for (const Entry& e : entries) {
    std::printf("    // %s\n   ", e.text.c_str());
    for (const std::uint32_t r : e.rows) std::printf(" 0x%05x,", r);
    std::printf("\n");
  }
  std::printf("};\n\nconstexpr TextPicture Pictures[] = {\n");
  std::size_t first = 0;
  for (const Entry& e : entries) {
    std::printf("    {\"%s\", %d, %d, %d, %d, %d, InkRows + %zu},\n", e.text.c_str(), e.advance, e.left,
                e.top, e.width, e.height, first);
    first += e.rows.size();
  }
  std::printf("};\n");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const QFont font = kelvora::app::SansFont(11);
  SceneCanvas canvas(font);
  canvas.Resize(ScratchWidth, ScratchHeight);
  std::vector<Entry> entries;
  for (int n = 0; n <= 100; ++n) entries.push_back(Measure(canvas, std::to_string(n)));
  Print(entries, canvas.TextHeight(), font);
  return 0;
}
