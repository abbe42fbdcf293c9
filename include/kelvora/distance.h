#pragma once
// Stable API: kept source-compatible within a major version.
// The distance between two points, with the model's fault checking.

#include <array>

#include "kelvora/extended.h"

namespace kelvora {

// sqrt((x2 - x1)^2 + (y2 - y1)^2 + (z2 - z1)^2), the squares added in the
// order x, y, z. Throws ArithmeticError on an arithmetic fault; flags left
// over from earlier work are cleared first.
Extended Distance(const std::array<Extended, 3>& a, const std::array<Extended, 3>& b);

}  // namespace kelvora
