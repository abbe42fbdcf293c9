#pragma once
// A canvas that remembers what was drawn: pixels by position, lines and texts
// in order, and the colours in force when each was drawn.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kelvora/canvas.h"

namespace kelvora::testing {

class RecordingCanvas : public Canvas {
 public:
  struct LineCall {
    int x1, y1, x2, y2;
    Color pen;
  };
  struct TextCall {
    int x, y;
    std::string text;
    Color font, brush;
  };
  struct RectCall {
    int left, top, right, bottom;
    Color pen, brush;
  };

  void SetPenColor(Color c) override { pen = c; }
  void SetBrushColor(Color c) override { brush = c; }
  void SetFontColor(Color c) override { font = c; }
  void Rectangle(int l, int t, int r, int b) override {
    rects.push_back({l, t, r, b, pen, brush});
    pixels.clear();  // a clear wipes what was drawn before
  }
  void SetPixel(int x, int y, Color c) override { pixels[{x, y}] = c; }
  void Line(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2, pen}); }
  void TextOut(int x, int y, const std::string& t) override { texts.push_back({x, y, t, font, brush}); }

  Color pen = 0xDEAD, brush = 0xDEAD, font = 0xDEAD;
  std::map<std::pair<int, int>, Color> pixels;
  std::vector<LineCall> lines;
  std::vector<TextCall> texts;
  std::vector<RectCall> rects;
};

}  // namespace kelvora::testing
