#include "cli_harness.h"

#include <random>

namespace kelvora::cli::testing {

Model RandomCloud(unsigned seed, int count) {
  Model m = EasySquare();
  for (int i = 1; i <= 4; ++i) m.TaonPresent[i] = 0;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> pos(-1.5, 1.5), vel(-0.2, 0.2);
  std::uniform_int_distribution<int> slot(1, MaxTaons);
  for (int placed = 0; placed < count;) {
    const int i = slot(rng);
    if (m.TaonPresent[i]) continue;
    PlaceTaon(m, i, pos(rng), pos(rng), pos(rng), vel(rng), vel(rng), vel(rng));
    ++placed;
  }
  // Stored values of an absent slot travel through a run untouched.
  int absent = 1;
  while (m.TaonPresent[absent]) ++absent;
  m.PosX[absent] = 7.25L;
  m.VelZ[absent] = -3.5L;
  return m;
}

}  // namespace kelvora::cli::testing
