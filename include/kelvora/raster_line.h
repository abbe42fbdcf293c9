#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// The pixels of a one-pixel line, shared by every canvas so that the window
// and a picture drawn without it hold the same pixels: Bresenham's steps from
// the start point, the end point itself left out.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kelvora/segment_clip.h"

namespace kelvora {

// Longer lines are first cut down to a margin around the image, so that
// drawing stays quick however far away a projected point lands.
constexpr long long UnclippedLineLength = 4096;

// Calls plot(x, y) for every pixel of the line from (x1, y1) to (x2, y2) on
// an image of width x height; pixels outside the image may be passed too.
// A line that had to be cut keeps its last pixel when the cut moved its end.
template <class Plot>
void RasterLine(int x1, int y1, int x2, int y2, int width, int height, Plot plot) {
  long long dx = std::llabs(static_cast<long long>(x2) - x1);
  long long dy = std::llabs(static_cast<long long>(y2) - y1);
  bool drawEnd = false;
  if (std::max(dx, dy) > UnclippedLineLength) {
    Segment s{static_cast<long double>(x1), static_cast<long double>(y1),
              static_cast<long double>(x2), static_cast<long double>(y2)};
    if (!ClipSegment(s, -2, -2, width + 1, height + 1)) return;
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
    plot(x, y);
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
  if (drawEnd) plot(x, y);
}

}  // namespace kelvora
