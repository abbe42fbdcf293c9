/*
 * Draws into an RGB byte image. Every pixel write goes through Plot, which drops points outside
 * the image, and rectangles, lines and text are reduced to plots or clipped spans. Colors are
 * stored red, green, blue from the low byte up, and PixelAt packs them back the same way. Text is
 * drawn from prepared pictures: the whole string if one exists, else one character at a time.
 */
#include "kelvora/image_canvas.h"

#include <algorithm>

#include "kelvora/raster_line.h"
#include "kelvora/raster_rectangle.h"

namespace kelvora {

namespace {

std::size_t PixelIndex(const RgbImage& image, long long x, long long y) {
  // Three bytes per pixel in rows of Width pixels: in a 10-wide image, (2, 1) starts at byte (1 *
  // 10 + 2) * 3 = 36.
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
          static_cast<std::size_t>(x)) * 3;
}

}  // namespace

ImageCanvas::ImageCanvas(int width, int height) {
  // Sizes below 1 become 1, so the buffer is never empty.
  image_.Width = std::max(width, 1);
  image_.Height = std::max(height, 1);
  image_.Rgb.assign(static_cast<std::size_t>(image_.Width) * image_.Height * 3, 0);
}

long long ImageCanvas::PixelAt(int x, int y) const {
  // -1 marks a point outside the image; inside, results run from 0 to 0xFFFFFF.
  if (x < 0 || y < 0 || x >= image_.Width || y >= image_.Height) return -1;
  const std::uint8_t* p = &image_.Rgb[PixelIndex(image_, x, y)];
  return static_cast<long long>(p[0]) | (static_cast<long long>(p[1]) << 8) |
         (static_cast<long long>(p[2]) << 16);
}

void ImageCanvas::Plot(long long x, long long y, Color c) {
  if (x < 0 || y < 0 || x >= image_.Width || y >= image_.Height) return;
  std::uint8_t* p = &image_.Rgb[PixelIndex(image_, x, y)];
  p[0] = static_cast<std::uint8_t>(c & 0xFF);
  p[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
  p[2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

void ImageCanvas::FillSpan(long long left, long long top, long long right, long long bottom,
                           Color c) {
  // Clipping first keeps the loops to pixels on the image; right and bottom are exclusive.
  left = std::max(left, 0LL);
  top = std::max(top, 0LL);
  right = std::min(right, static_cast<long long>(image_.Width));
  bottom = std::min(bottom, static_cast<long long>(image_.Height));
  for (long long y = top; y < bottom; ++y) {
    for (long long x = left; x < right; ++x) Plot(x, y, c);
  }
}

void ImageCanvas::Rectangle(int left, int top, int right, int bottom) {
  RasterRectangle(left, top, right, bottom, pen_, brush_,
                  [this](int l, int t, int r, int b, Color c) { FillSpan(l, t, r, b, c); });
}

void ImageCanvas::Line(int x1, int y1, int x2, int y2) {
  RasterLine(x1, y1, x2, y2, image_.Width, image_.Height,
             [this](int x, int y) { Plot(x, y, pen_); });
}

int ImageCanvas::DrawPicture(long long x, long long y, const TextPicture& picture) {
  // The cell is first filled with the brush, Advance wide and a text line high; then only the set
  // bits are inked.
  FillSpan(x, y, x + picture.Advance, y + SceneTextHeight(), brush_);
  for (int r = 0; r < picture.InkHeight; ++r) {
    const std::uint32_t row = picture.InkRows[r];
    for (int c = 0; c < picture.InkWidth; ++c) {
      if ((row >> c) & 1U) Plot(x + picture.InkLeft + c, y + picture.InkTop + r, fontColor_);
    }
  }
  return picture.Advance;
}

void ImageCanvas::TextOut(int x, int y, const std::string& text) {
  if (const TextPicture* whole = FindTextPicture(text)) {
    DrawPicture(x, y, *whole);
    return;
  }
  const TextPicture* zero = FindTextPicture("0");
  long long pen = x;
  for (const char ch : text) {
    if (const TextPicture* one = FindTextPicture(std::string_view(&ch, 1))) {
      pen += DrawPicture(pen, y, *one);
      continue;
    }
    // A character with no picture leaves a blank as wide as the 0 digit, or no space if that
    // picture is missing too.
    const int advance = zero != nullptr ? zero->Advance : 0;
    FillSpan(pen, y, pen + advance, y + SceneTextHeight(), brush_);
    pen += advance;
  }
}

}  // namespace kelvora
