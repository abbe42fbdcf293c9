#pragma once
// Stable API: kept source-compatible within a major version.
// A seeded random starting configuration, the same bit for bit for the same
// options on every machine.
//
// Generator: std::mt19937_64 seeded with `seed` (its output sequence is
// fixed by the C++ standard). Each draw r, a 64-bit integer, becomes the
// fraction u = r / 2^64 in [0, 1), exact in Extended. The present slots are
// taken in increasing order; each takes six draws, in this order: x, y, z,
// vx, vy, vz. A position is (u - 1/2) * box, a velocity component
// (2u - 1) * speed; the subtraction and doubling are exact, the product is
// rounded once to nearest. So the taons lie in the cube of side `box`
// around the origin, and each velocity component within `speed` of 0.
//
// The `present` present slots are spread evenly over the 100: slot
// 1 + floor(k * 100 / present) for k = 0 .. present-1 (all 100 for 100;
// 1, 3, 5, .. 99 for 50), so each colour group keeps its share; their
// presence byte is 1. Absent slots are all zero. The groups are the fixed
// ones (1-50, 51-80, 81-100); dt is 0.001 and every group has the easy
// square's parameters A 1, B 2.718, C 5, D 10, F 20, G 30.
//
// With `zeroMomentum` the mean velocity of the present taons is then taken
// from each, so that the cloud's centre stays put: for each component the
// velocities are summed in increasing slot order, the sum divided once by
// the number of present taons, and that mean subtracted from each, every
// operation rounded once to nearest in Extended. The momentum left is the
// rounding of those subtractions, a few units in the last place of the
// speeds, not exactly 0.

#include <cstdint>
#include <vector>

#include "kelvora/extended.h"
#include "kelvora/model.h"

namespace kelvora {

struct RandomStartOptions {
  std::uint64_t seed = 0;
  int present = MaxTaons;   // 0 .. MaxTaons
  Extended box = 3;         // side of the cube, centred on the origin
  Extended speed = 0.2L;    // largest velocity component
  bool zeroMomentum = false;  // take the mean velocity away
};

// The default time step of a random start.
inline constexpr Extended RandomStartDt = 0.001L;

// The present slots of a start with `present` taons, in increasing order.
std::vector<int> RandomStartSlots(int present);

Model MakeRandomStart(const RandomStartOptions& options);

}  // namespace kelvora
