/*
 * Clips a segment to an axis-aligned rectangle by narrowing its parameter range [t0,t1] from [0,1]
 * against each side. It returns false when no part lies inside; otherwise it rewrites s in place.
 */
#include "kelvora/segment_clip.h"

namespace kelvora {

bool ClipSegment(Segment& s, long double loX, long double loY, long double hiX, long double hiY) {
  long double t0 = 0, t1 = 1;
  const long double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const long double p[4] = {-dx, dx, -dy, dy};
  const long double q[4] = {s.x1 - loX, hiX - s.x1, s.y1 - loY, hiY - s.y1};
  for (int k = 0; k < 4; ++k) {
    // A segment parallel to a side lies wholly outside when its start is beyond that side.
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const long double t = q[k] / p[k];
    if (p[k] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  // The original endpoints are copied because s.x1 is overwritten before the new x2 is worked out
  // from it.
  const Segment in = s;
  s.x1 = in.x1 + t0 * dx;
  s.y1 = in.y1 + t0 * dy;
  s.x2 = in.x1 + t1 * dx;
  s.y2 = in.y1 + t1 * dy;
  return true;
}

}  // namespace kelvora
