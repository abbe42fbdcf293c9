#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// The pixels of a canvas rectangle, shared by every canvas: filled with the
// brush and outlined with the pen, the right and bottom edges left out (a
// rectangle from left to right covers right - left pixels).

#include "kelvora/canvas.h"

namespace kelvora {

// Calls fill(left, top, right, bottom, colour) for the spans to paint, in
// order; each span's right and bottom are exclusive and may reach outside
// the image.
template <class Fill>
void RasterRectangle(int left, int top, int right, int bottom, Color pen, Color brush, Fill fill) {
  if (right <= left || bottom <= top) return;
  fill(left, top, right, bottom, brush);
  fill(left, top, right, top + 1, pen);
  fill(left, bottom - 1, right, bottom, pen);
  fill(left, top, left + 1, bottom, pen);
  fill(right - 1, top, right, bottom, pen);
}

}  // namespace kelvora
