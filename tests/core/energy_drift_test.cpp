// The total energy of a run with equal group parameters is conserved up to
// the integration error of the semi-implicit Euler step, which is of first
// order: halving the time step over the same simulated time halves the
// largest drift. A potential that were not the forces' own (a wrong sign,
// factor or parameter) would leave a drift that does not shrink with dt.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "common/model_fixtures.h"
#include "kelvora/model_step.h"
#include "kelvora/run_stats.h"

namespace kelvora {
namespace {

using testing::EmptyModel;
using testing::PlaceTaon;
using testing::SetAllGroups;

// r / 2^64: exact in Extended.
Extended Fraction(std::uint64_t r) { return ldexpl(static_cast<Extended>(r), -64); }

// 30 taons spread over the three groups, at random in a cube of side 3 with
// velocity components within 0.2, every group with the easy square's
// parameters: a random start as the tool makes one.
Model SeededStart(std::uint64_t seed) {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  std::mt19937_64 random(seed);
  constexpr int Count = 30;
  for (int n = 0; n < Count; ++n) {
    Extended v[6];
    for (Extended& x : v) x = Fraction(random());
    PlaceTaon(m, 1 + n * MaxTaons / Count, (v[0] - 0.5L) * 3, (v[1] - 0.5L) * 3,
              (v[2] - 0.5L) * 3, (2 * v[3] - 1) * 0.2L, (2 * v[4] - 1) * 0.2L,
              (2 * v[5] - 1) * 0.2L);
  }
  return m;
}

Extended TotalEnergy(const Model& m) { return *ComputeRowStats(m, 0).TotalEnergy; }

// The largest |E - E0| over `steps` steps of size dt, E taken every
// `every` steps (the same instants for both runs).
Extended LargestDrift(Extended dt, int steps, int every) {
  Model m = SeededStart(2);
  m.Dt = dt;
  const StepOptions options{.Cool = false, .Fv = false, .Threads = 0, .Reference = false};
  const Extended e0 = TotalEnergy(m);
  Extended largest = 0;
  for (int k = 1; k <= steps; ++k) {
    RunModelStep(m, options);
    if (k % every == 0) largest = std::max(largest, fabsl(TotalEnergy(m) - e0));
  }
  return largest;
}

// dt = 0.0005 resolves the steep side of the shells in every encounter of
// this start, so the drift is in its first-order regime; at 0.001 some
// starts' closest encounters still show the second-order term (ratios from
// 1.6 to 2.9 over seeds 1 to 5).
// Measured: E0 = -45.989; largest |E - E0| 0.0716723 at dt = 0.0005 over
// 2,000 steps and 0.0358786 at dt = 0.00025 over 4,000 steps: ratio 1.9976.
TEST(EnergyDrift, HalvesWithTheTimeStep) {
  const Extended dt = 0.0005L;
  const Extended coarse = LargestDrift(dt, 2000, 1);
  const Extended fine = LargestDrift(dt / 2, 4000, 2);
  ASSERT_GT(fine, 0);
  const Extended ratio = coarse / fine;
  EXPECT_GE(ratio, 1.6L) << static_cast<double>(coarse) << " / " << static_cast<double>(fine);
  EXPECT_LE(ratio, 2.4L) << static_cast<double>(coarse) << " / " << static_cast<double>(fine);
  // First order, but small: a potential that were not the forces' own would
  // drift by the size of the energy itself.
  EXPECT_LT(coarse, 0.01L * fabsl(TotalEnergy(SeededStart(2))));
}

}  // namespace
}  // namespace kelvora
