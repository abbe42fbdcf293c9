#pragma once
// A realistic 100-taon cloud: the configuration the benchmarks step and a
// known run of the core tests checks bit for bit.
//
// Its numbers come from std::mt19937_64, whose output the C++ standard fixes,
// turned into coordinates by our own exact rule rather than by a standard
// library distribution (whose algorithm each library chooses), so the cloud
// is the same whichever library builds it.

#include <cmath>
#include <cstdint>
#include <random>

#include "kelvora/model.h"

namespace kelvora::testing {

// r / 2^64, exactly: a 64-bit integer fits the 64-bit significand and the
// scaling is by a power of two.
inline Extended CloudFraction(std::uint64_t r) { return std::ldexp(static_cast<Extended>(r), -64); }

// 100 present taons at rest, spread evenly through a ball of radius 3, every
// group with the easy square's parameters. Each coordinate is
// (2u - 1) * 3 for the next fraction u; a point outside the ball is drawn
// again.
inline Model Cloud() {
  Model m;
  m.TaonCount = MaxTaons;
  m.Dt = 0.001L;
  const Extended params[] = {1, 2.718L, 5, 10, 20, 30};
  for (int g = 1; g <= 3; ++g) {
    for (int letter = 0; letter < ParamsPerGroup; ++letter) {
      m.GroupParams[ParamOf(g, letter)] = params[letter];
    }
  }
  std::mt19937_64 random(20240611);
  const auto coordinate = [&random] { return (2 * CloudFraction(random()) - 1) * 3; };
  for (int i = 1; i <= m.TaonCount; ++i) {
    Extended x, y, z;
    do {
      x = coordinate();
      y = coordinate();
      z = coordinate();
    } while (x * x + y * y + z * z > 9);
    m.TaonPresent[i] = 1;
    m.PosX[i] = x;
    m.PosY[i] = y;
    m.PosZ[i] = z;
    SyncTaonCopies(m, i);
  }
  return m;
}

}  // namespace kelvora::testing
