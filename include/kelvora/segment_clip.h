#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// Cutting a line segment down to an axis-aligned box, so that lines to far
// away points can be handed to a rasteriser without overflow.

namespace kelvora {

struct Segment {
  long double x1, y1, x2, y2;
};

// Liang-Barsky clipping of `s` to [loX, hiX] x [loY, hiY], keeping its
// direction; false when nothing of it is inside.
bool ClipSegment(Segment& s, long double loX, long double loY, long double hiX, long double hiY);

}  // namespace kelvora
