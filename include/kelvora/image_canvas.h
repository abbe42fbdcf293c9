#pragma once
// Stable API: kept source-compatible within a major version.
// A canvas that draws into an RGB picture without any window system, pixel
// for pixel as the window's own canvas does: rectangles leave out their
// right and bottom pixels, lines their end pixel, and texts come from the
// table of the window's font (scene_text.h).

#include "kelvora/canvas.h"
#include "kelvora/png_file.h"
#include "kelvora/scene_text.h"

namespace kelvora {

class ImageCanvas : public Canvas {
 public:
  // A black picture; sizes below 1 become 1, as the window's canvas does.
  ImageCanvas(int width, int height);

  const RgbImage& Image() const { return image_; }
  // Pixel colour in 0x00BBGGRR, or -1 outside the picture.
  long long PixelAt(int x, int y) const;

  void SetPenColor(Color c) override { pen_ = c; }
  void SetBrushColor(Color c) override { brush_ = c; }
  void SetFontColor(Color c) override { fontColor_ = c; }
  void Rectangle(int left, int top, int right, int bottom) override;
  void SetPixel(int x, int y, Color c) override { Plot(x, y, c); }
  void Line(int x1, int y1, int x2, int y2) override;
  // A text the table does not hold is drawn character by character from the
  // table; a character it does not hold at all takes the width of "0" and
  // shows only the opaque box, so that an unexpected label still marks its
  // place instead of failing the picture.
  void TextOut(int x, int y, const std::string& text) override;

 private:
  void Plot(long long x, long long y, Color c);
  void FillSpan(long long left, long long top, long long right, long long bottom, Color c);
  // Draws one table entry at (x, y) and returns its advance.
  int DrawPicture(long long x, long long y, const TextPicture& picture);

  RgbImage image_;
  Color pen_ = 0, brush_ = 0xFFFFFF, fontColor_ = 0;
};

}  // namespace kelvora
