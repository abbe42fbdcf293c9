#include "app/window/scene_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kelvora/segment_clip.h"

namespace kelvora::app {

namespace {

// Longer lines are first cut down to the image so that drawing stays quick
// however far away a projected point lands.
constexpr long long UnclippedLength = 4096;

}  // namespace

SceneCanvas::SceneCanvas(const QFont& font) : font_(font) {
  // Plain pixels, no smoothing: every text pixel has exactly the font or
  // the brush colour.
  font_.setStyleStrategy(QFont::NoAntialias);
}

void SceneCanvas::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!image_.isNull() && image_.width() == width && image_.height() == height) return;
  QImage resized(width, height, QImage::Format_RGB32);
  resized.fill(Qt::black);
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
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToQColor(c).rgb();
}

void SceneCanvas::FillSpan(int left, int top, int right, int bottom, Color c) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image_.width());
  bottom = std::min(bottom, image_.height());
  const QRgb rgb = ToQColor(c).rgb();
  for (int y = top; y < bottom; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(row + left, row + std::max(left, right), rgb);
  }
}

void SceneCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  FillSpan(left, top, right, bottom, brush_);
  FillSpan(left, top, right, top + 1, pen_);
  FillSpan(left, bottom - 1, right, bottom, pen_);
  FillSpan(left, top, left + 1, bottom, pen_);
  FillSpan(right - 1, top, right, bottom, pen_);
}

void SceneCanvas::SetPixel(int x, int y, Color c) { Plot(x, y, c); }

void SceneCanvas::Line(int x1, int y1, int x2, int y2) {
  long long dx = std::llabs(static_cast<long long>(x2) - x1);
  long long dy = std::llabs(static_cast<long long>(y2) - y1);
  bool drawEnd = false;
  if (std::max(dx, dy) > UnclippedLength) {
    Segment s{static_cast<long double>(x1), static_cast<long double>(y1), static_cast<long double>(x2),
              static_cast<long double>(y2)};
    if (!ClipSegment(s, -2, -2, image_.width() + 1, image_.height() + 1)) return;
    const bool endInside = s.x2 == x2 && s.y2 == y2;
    x1 = int(std::lround(s.x1));
    y1 = int(std::lround(s.y1));
    x2 = int(std::lround(s.x2));
    y2 = int(std::lround(s.y2));
    drawEnd = !endInside;
    dx = std::llabs(static_cast<long long>(x2) - x1);
    dy = std::llabs(static_cast<long long>(y2) - y1);
  }
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  long long err = dx - dy;
  int x = x1, y = y1;
  while (x != x2 || y != y2) {
    Plot(x, y, pen_);
    const long long e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
  if (drawEnd) Plot(x, y, pen_);
}

void SceneCanvas::TextOut(int x, int y, const std::string& text) {
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(font_);
  QPainter p(&image_);
  p.fillRect(x, y, metrics.horizontalAdvance(s), metrics.height(), ToQColor(brush_));
  p.setFont(font_);
  p.setPen(ToQColor(fontColor_));
  p.drawText(x, y + metrics.ascent(), s);
}

}  // namespace kelvora::app
