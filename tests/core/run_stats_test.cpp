#include "kelvora/run_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "common/model_fixtures.h"
#include "core/fpu_guard.h"
#include "kelvora/run_log.h"

namespace kelvora {
namespace {

using testing::EmptyModel;
using testing::PlaceTaon;

// One taon in each colour group (1..50, 51..80, 81..100) and a fast absent
// one that must count for nothing. Worked out by hand:
//   energies ½(9+16) = 12.5, ½·4 = 2, ½·3 = 1.5, total 16;
//   speeds 5, 2, √3; centre (0, 1, 0);
//   squared distances from it 2, 2, 4, so Rg = √(8/3).
Model ThreeGroups() {
  Model m = EmptyModel();
  m.Dt = 0.5L;
  PlaceTaon(m, 1, 1, 0, 0, 3, 4, 0);
  PlaceTaon(m, 60, -1, 0, 0, 0, 0, 2);
  PlaceTaon(m, 90, 0, 3, 0, 1, 1, 1);
  PlaceTaon(m, 2, 50, 50, 50, 1000, 1000, 1000);
  m.TaonPresent[2] = 0;
  return m;
}

TEST(RunStats, KnownAnswersForOneTaonPerGroup) {
  const RunStats s = ComputeRunStats(ThreeGroups(), 7);
  EXPECT_EQ(s.Step, 7);
  EXPECT_EQ(s.Time, 3.5L);
  EXPECT_EQ(s.KineticEnergy, 16.0L);
  EXPECT_EQ(s.GroupKineticEnergy[0], 12.5L);
  EXPECT_EQ(s.GroupKineticEnergy[1], 2.0L);
  EXPECT_EQ(s.GroupKineticEnergy[2], 1.5L);
  EXPECT_EQ(s.MaxSpeed, 5.0L);
  EXPECT_EQ(s.CentreX, 0.0L);
  EXPECT_EQ(s.CentreY, 1.0L);
  EXPECT_EQ(s.CentreZ, 0.0L);
  EXPECT_EQ(s.RadiusOfGyration, sqrtl(8.0L / 3.0L));
  // Σ v: (3 + 0 + 1, 4 + 0 + 1, 0 + 2 + 1); the absent taon counts for nothing.
  EXPECT_EQ(s.MomentumX, 4.0L);
  EXPECT_EQ(s.MomentumY, 5.0L);
  EXPECT_EQ(s.MomentumZ, 3.0L);
  EXPECT_FALSE(s.PotentialEnergy) << "the pass over the pairs is only for rows that are written";
  EXPECT_FALSE(s.TotalEnergy);
}

TEST(RunStats, ARowHasThePotentialAndTheTotal) {
  Model m = ThreeGroups();
  testing::SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  const RunStats s = ComputeRowStats(m, 7);
  ASSERT_TRUE(s.PotentialEnergy && s.TotalEnergy);
  EXPECT_LT(*s.PotentialEnergy, 0);
  EXPECT_EQ(*s.TotalEnergy, s.KineticEnergy + *s.PotentialEnergy);
  EXPECT_EQ(s.MomentumY, 5.0L);
}

TEST(RunLog, RowsHaveAFieldForEveryColumnAndLeaveAnUnformedFigureEmpty) {
  const std::string header = RunLogHeaderLine();
  const auto fields = [](const std::string& line) { return std::count(line.begin(), line.end(), ','); };
  RunStats s = ComputeRunStats(ThreeGroups(), 7);
  const std::string bare = RunLogRow(s);
  EXPECT_EQ(fields(bare), fields(header));
  EXPECT_NE(bare.find(",,,4,5,3\n"), std::string::npos) << bare;
  s.PotentialEnergy = -2;
  s.TotalEnergy = 14;
  EXPECT_NE(RunLogRow(s).find(",-2,14,4,5,3\n"), std::string::npos) << RunLogRow(s);
}

TEST(RunStats, UsesTheCurrentVelocitiesNotTheNextStepOnes) {
  Model m = ThreeGroups();
  // The velocity rules change only the next-step copies; what the statistics
  // describe is the state a saved file holds.
  m.NextVelX[1] = 100;
  EXPECT_EQ(ComputeRunStats(m, 0).KineticEnergy, 16.0L);
}

TEST(RunStats, SumsInTaonOrder) {
  // Energies 0.5, 2^-65, 2^-65 in taon order: each small one is half an ulp
  // of 0.5 and rounds away (ties to even), so the total stays exactly 0.5.
  // Adding the two small ones first would give 0.5 + 2^-64.
  Model m = EmptyModel();
  const Extended small = ldexpl(1.0L, -32);
  PlaceTaon(m, 1, 0, 0, 0, 1, 0, 0);
  PlaceTaon(m, 2, 0, 0, 0, small, 0, 0);
  PlaceTaon(m, 3, 0, 0, 0, 0, small, 0);
  EXPECT_EQ(ComputeRunStats(m, 0).KineticEnergy, 0.5L);
}

TEST(RunStats, AnEmptyCloudHasNoCentre) {
  const RunStats s = ComputeRunStats(EmptyModel(), 3);
  EXPECT_EQ(s.KineticEnergy, 0.0L);
  EXPECT_EQ(s.MaxSpeed, 0.0L);
  EXPECT_TRUE(std::isnan(s.CentreX));
  EXPECT_TRUE(std::isnan(s.RadiusOfGyration));
}

TEST(RunStats, ANanVelocityShowsAndLeavesNoFaultBehind) {
  Model m = ThreeGroups();
  m.VelX[60] = std::numeric_limits<Extended>::quiet_NaN();
  fpu::ClearFaults();
  const RunStats s = ComputeRunStats(m, 1);
  EXPECT_TRUE(std::isnan(s.KineticEnergy));
  EXPECT_TRUE(std::isnan(s.MaxSpeed)) << "a NaN speed must not be skipped by the maximum";
  EXPECT_TRUE(std::isnan(s.GroupKineticEnergy[1]));
  EXPECT_EQ(s.GroupKineticEnergy[0], 12.5L);
  EXPECT_EQ(fpu::StatusWord() & fpu::FaultBits, 0)
      << "the next step would report the statistics' flags as its own fault";
}

}  // namespace
}  // namespace kelvora
