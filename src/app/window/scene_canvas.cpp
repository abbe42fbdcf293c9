/*
 * Carries out the Canvas drawing calls on an RGB32 QImage. Rectangle and Line hand the shape to
 * RasterRectangle and RasterLine, which call back FillSpan and Plot; those write straight into
 * scan lines, clipped to the image. Text is painted with a QPainter and the unsmoothed font. The
 * pen, brush and font colours set beforehand are what later calls draw with.
 */
#include "app/window/scene_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "kelvora/raster_line.h"
#include "kelvora/raster_rectangle.h"

namespace kelvora::app {

SceneCanvas::SceneCanvas(const QFont& font) : font_(font) {
  // Plain pixels, no smoothing: every text pixel has exactly the font or
  // the brush colour.
  font_.setStyleStrategy(QFont::NoAntialias);
}

void SceneCanvas::Resize(int width, int height) {
  // Sizes below 1 become 1, so the image is never null after a resize.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // An unchanged size keeps the picture as it is, so resizing before every draw costs nothing.
  if (!image_.isNull() && image_.width() == width && image_.height() == height) return;
  QImage resized(width, height, QImage::Format_RGB32);
  resized.fill(Qt::black);
  // The old picture goes to the top-left corner; anything beyond the new size is cut off.
  if (!image_.isNull()) {
    QPainter p(&resized);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(resized);
}

long long SceneCanvas::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return -1;
  return FromQRgb(image_.pixel(x, y));
}

void SceneCanvas::Plot(int x, int y, Color c) {
  // Points off the image are dropped rather than written outside the scan line.
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToQColor(c).rgb();
}

void SceneCanvas::FillSpan(int left, int top, int right, int bottom, Color c) {
  // Clamped to the image, with right and bottom exclusive: a span from 2 to 5 fills pixels 2, 3
  // and 4.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image_.width());
  bottom = std::min(bottom, image_.height());
  const QRgb rgb = ToQColor(c).rgb();
  for (int y = top; y < bottom; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    // The max keeps an empty or inverted span from filling anything, e.g. left 10 and right 4
    // after clamping.
    std::fill(row + left, row + std::max(left, right), rgb);
  }
}

void SceneCanvas::Rectangle(int left, int top, int right, int bottom) {
  RasterRectangle(left, top, right, bottom, pen_, brush_,
                  [this](int l, int t, int r, int b, Color c) { FillSpan(l, t, r, b, c); });
}

void SceneCanvas::SetPixel(int x, int y, Color c) { Plot(x, y, c); }

void SceneCanvas::Line(int x1, int y1, int x2, int y2) {
  RasterLine(x1, y1, x2, y2, image_.width(), image_.height(), [this](int x, int y) { Plot(x, y, pen_); });
}

int SceneCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(font_).horizontalAdvance(QString::fromStdString(text));
}

int SceneCanvas::TextHeight() const { return QFontMetrics(font_).height(); }

void SceneCanvas::TextOut(int x, int y, const std::string& text) {
  const QFontMetrics metrics(font_);
  QPainter p(&image_);
  // The brush box is painted first, so the text sits on an opaque background of TextWidth by
  // TextHeight.
  p.fillRect(x, y, TextWidth(text), TextHeight(), ToQColor(brush_));
  p.setFont(font_);
  p.setPen(ToQColor(fontColor_));
  // drawText takes the baseline, so adding the ascent puts the text's top at y.
  p.drawText(x, y + metrics.ascent(), QString::fromStdString(text));
}

RgbImage SceneCanvas::ToRgbImage(int width, int height) const {
  RgbImage out{std::max(width, 0), std::max(height, 0), {}};
  // The buffer starts zeroed, so parts the image does not cover stay black; e.g. asking 100 wide
  // of an 80-wide image leaves columns 80 to 99 black.
  out.Rgb.assign(static_cast<std::size_t>(out.Width) * out.Height * 3, 0);
  const int w = std::min(out.Width, image_.width()), h = std::min(out.Height, image_.height());
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
    // Each output row is out.Width * 3 bytes, even when fewer pixels are copied into it.
    std::uint8_t* to = out.Rgb.data() + static_cast<std::size_t>(y) * out.Width * 3;
    for (int x = 0; x < w; ++x) {
      *to++ = static_cast<std::uint8_t>(qRed(row[x]));
      *to++ = static_cast<std::uint8_t>(qGreen(row[x]));
      *to++ = static_cast<std::uint8_t>(qBlue(row[x]));
    }
  }
  return out;
}

}  // namespace kelvora::app
