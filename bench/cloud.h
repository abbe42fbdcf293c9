#pragma once
// The configuration every benchmark steps: a realistic 100-taon cloud.

#include <random>

#include "kelvora/model.h"

namespace kelvora::bench {

// 100 present taons at rest, spread evenly through a ball of radius 3, every
// group with the easy square's parameters.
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
  std::uniform_real_distribution<double> coordinate(-3, 3);
  for (int i = 1; i <= m.TaonCount; ++i) {
    Extended x, y, z;
    do {
      x = coordinate(random);
      y = coordinate(random);
      z = coordinate(random);
    } while (x * x + y * y + z * z > 9);
    m.TaonPresent[i] = 1;
    m.PosX[i] = x;
    m.PosY[i] = y;
    m.PosZ[i] = z;
    SyncTaonCopies(m, i);
  }
  return m;
}

}  // namespace kelvora::bench
