#pragma once
// The drawing surface of the main window: an image the size of the drawing
// area. Rectangles and lines leave out their right, bottom and end pixels
// (a rectangle from left to right covers right - left pixels), and text is
// drawn opaque on the brush colour.

#include <QFont>
#include <QImage>

#include "app/platform/qt_colors.h"
#include "kelvora/canvas.h"
#include "kelvora/png_file.h"

namespace kelvora::app {

class SceneCanvas : public Canvas {
 public:
  explicit SceneCanvas(const QFont& font);

  // Keeps the picture's top-left part when the size changes; new parts are black.
  void Resize(int width, int height);
  const QImage& Image() const { return image_; }
  // Pixel colour in 0x00BBGGRR, or -1 outside the image.
  long long PixelAt(int x, int y) const;
  // The opaque box TextOut fills behind a text.
  int TextWidth(const std::string& text) const;
  int TextHeight() const;
  // The top-left width x height pixels as RGB bytes, for writing them out;
  // black where the image does not reach.
  RgbImage ToRgbImage(int width, int height) const;

  void SetPenColor(Color c) override { pen_ = c; }
  void SetBrushColor(Color c) override { brush_ = c; }
  void SetFontColor(Color c) override { fontColor_ = c; }
  void Rectangle(int left, int top, int right, int bottom) override;
  void SetPixel(int x, int y, Color c) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const std::string& text) override;

 private:
  void Plot(int x, int y, Color c);
  void FillSpan(int left, int top, int right, int bottom, Color c);

  QImage image_;
  QFont font_;
  Color pen_ = 0, brush_ = 0xFFFFFF, fontColor_ = 0;
};

}  // namespace kelvora::app
