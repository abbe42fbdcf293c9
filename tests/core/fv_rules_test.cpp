/*
 * Checks ApplyFvRules, which changes the Next velocities of taons 1, 2 and 81 according to the
 * NextPosZ and velocities of taons 1 and 2. WithState builds a model holding just those values,
 * and each case also checks that positions, NextVelY, NextVelZ[81] and VelX are left as they were.
 * The fault tests show that the rules run in sequence: a fault stops the rest, while rules already
 * applied stay applied.
 */
#include "core/fv_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kelvora/errors.h"
#include "common/model_fixtures.h"

namespace kelvora {
namespace {

using testing::EmptyModel;

// The fields are in brace-initializer order: z1, z2, vx1, vx2, vz1, vz2, vz81. Cases that leave
// vz81 out get 0.
struct FvState {
  Extended z1, z2;    // NextPosZ of taons 1 and 2
  Extended vx1, vx2;  // NextVelX
  Extended vz1, vz2;  // NextVelZ
  Extended vz81 = 0;
};

Model WithState(const FvState& s, Extended b1 = 1, Extended b3 = 1) {
  Model m = EmptyModel();
  m.GroupParams[B1] = b1;
  m.GroupParams[B3] = b3;
  m.NextPosZ[1] = s.z1;
  m.NextPosZ[2] = s.z2;
  m.NextVelX[1] = s.vx1;
  m.NextVelX[2] = s.vx2;
  m.NextVelZ[1] = s.vz1;
  m.NextVelZ[2] = s.vz2;
  m.NextVelZ[81] = s.vz81;
  // This value is a marker: cases where the wall rule does not fire expect NextVelX[81] to still
  // be 77.
  m.NextVelX[81] = 77;
  return m;
}

struct FvCase {
  const char* name;
  FvState in;
  FvState out;  // expected Next velocities (positions never change)
  Extended vx81;
};

class FvRules : public ::testing::TestWithParam<FvCase> {};

TEST_P(FvRules, ApplyInOrder) {
  const FvCase& c = GetParam();
  Model m = WithState(c.in);
  const Model before = m;
  ApplyFvRules(m);
  EXPECT_EQ(m.NextVelX[1], c.out.vx1);
  EXPECT_EQ(m.NextVelX[2], c.out.vx2);
  EXPECT_EQ(m.NextVelZ[1], c.out.vz1);
  EXPECT_EQ(m.NextVelZ[2], c.out.vz2);
  EXPECT_EQ(m.NextVelX[81], c.vx81);
  EXPECT_EQ(m.NextPosZ, before.NextPosZ);
  EXPECT_EQ(m.NextVelY, before.NextVelY);
  EXPECT_EQ(m.NextVelZ[81], before.NextVelZ[81]);
  EXPECT_EQ(m.VelX, before.VelX);
}

// This is the wall ratio with B1 = B3 = 1, so 1/3. The wall rule fires when taon 2 is above 2.5 or
// taon 1 is below −2.5. It multiplies the NextVelX of taons 1 and 2 by −R, negates their NextVelZ,
// and sets NextVelX[81] to R times NextVelZ[81].
const Extended R = 1.0L / (1.0L * 2 + 1.0L);

// The cases show the remaining rules. If either NextVelX is above 10, both become 10, and this is
// checked before the lower limit; if either is below −10, both become −10. When taon 1 is above 0
// and taon 2 is below 0, both NextVelZ are multiplied by −1.2. When both NextVelZ lie strictly
// within ±5, they are multiplied by 1.2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FvRules,
    ::testing::Values(
        FvCase{"WallAboveFiresOnTaonTwo", {0, 3, 6, 3, 7, -8, 9}, {0, 0, -R * 6, -R * 3, -7, 8}, R * 9},
        FvCase{"WallBelowFiresOnTaonOne", {-3, 0, 6, 3, 7, 8, 9}, {0, 0, -R * 6, -R * 3, -7, -8}, R * 9},
        FvCase{"TaonOneHighDoesNotFire", {3, 0, 6, 3, 7, 8, 9}, {0, 0, 6, 3, 7, 8}, 77},
        FvCase{"TaonTwoLowDoesNotFire", {0, -3, 6, 3, 7, 8, 9}, {0, 0, 6, 3, 7, 8}, 77},
        FvCase{"UpperLimitWinsOverLower", {0, 0, 12, -15, 7, 8}, {0, 0, 10, 10, 7, 8}, 77},
        FvCase{"LowerLimit", {0, 0, -12, 3, 7, 8}, {0, 0, -10, -10, 7, 8}, 77},
        FvCase{"CrossingBounces", {1, -1, 0, 0, 6, 7}, {0, 0, 0, 0, -1.2L * 6, -1.2L * 7}, 77},
        FvCase{"CrossingOtherWayRound", {-1, 1, 0, 0, 6, 7}, {0, 0, 0, 0, 6, 7}, 77},
        FvCase{"BoostOnly", {0, 0, 1, 1, 1, -2}, {0, 0, 1, 1, 1.2L * 1, 1.2L * -2}, 77},
        FvCase{"BoostNeedsBothSlow", {0, 0, 1, 1, 1, -5}, {0, 0, 1, 1, 1, -5}, 77},
        // Every threshold is strict: a value exactly on it does not fire its
        // rule. The other taon stands well inside, so only the value on the
        // threshold decides.
        FvCase{"TaonTwoOnTheUpperWall", {0, 2.5L, 6, 3, 7, 8, 9}, {0, 0, 6, 3, 7, 8}, 77},
        FvCase{"TaonOneOnTheLowerWall", {-2.5L, 0, 6, 3, 7, 8, 9}, {0, 0, 6, 3, 7, 8}, 77},
        FvCase{"TaonOneAtTheUpperLimit", {0, 0, 10, 3, 7, 8}, {0, 0, 10, 3, 7, 8}, 77},
        FvCase{"TaonTwoAtTheUpperLimit", {0, 0, 3, 10, 7, 8}, {0, 0, 3, 10, 7, 8}, 77},
        FvCase{"TaonOneAtTheLowerLimit", {0, 0, -10, 3, 7, 8}, {0, 0, -10, 3, 7, 8}, 77},
        FvCase{"TaonTwoAtTheLowerLimit", {0, 0, 3, -10, 7, 8}, {0, 0, 3, -10, 7, 8}, 77},
        FvCase{"TaonOneLevelDoesNotCross", {0, -1, 0, 0, 6, 7}, {0, 0, 0, 0, 6, 7}, 77},
        FvCase{"TaonTwoLevelDoesNotCross", {1, 0, 0, 0, 6, 7}, {0, 0, 0, 0, 6, 7}, 77},
        FvCase{"TaonOneAtTheBoostSpeed", {0, 0, 1, 1, 5, -2}, {0, 0, 1, 1, 5, -2}, 77},
        FvCase{"TaonOneAtMinusTheBoostSpeed", {0, 0, 1, 1, -5, -2}, {0, 0, 1, 1, -5, -2}, 77},
        FvCase{"TaonTwoAtTheBoostSpeed", {0, 0, 1, 1, 1, 5}, {0, 0, 1, 1, 1, 5}, 77}),
    [](const ::testing::TestParamInfo<FvCase>& p) { return std::string(p.param.name); });

// With B1 = −0.5 and B3 = 1, the denominator 2·B1 + B3 is 0, a division by zero, and with both
// parameters 0 the ratio is 0 / 0. Taon 2 at height 3 makes the wall rule compute it.
TEST(FvRulesFaults, ZeroDenominatorOfTheWallRatio) {
  const struct {
    Extended b1, b3;
    const char* message;
  } cases[] = {
      {-0.5L, 1, "Floating point division by zero"},
      {0, 0, "Invalid floating point operation"},  // 0 / 0
  };
  for (const auto& c : cases) {
    Model m = WithState({0, 3, 1, 1, 7, 7}, c.b1, c.b3);
    try {
      ApplyFvRules(m);
      ADD_FAILURE() << "B1 " << double(c.b1) << ", B3 " << double(c.b3) << " must fault";
    } catch (const ArithmeticError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(FvRulesFaults, NaNMetByAComparisonIsInvalid) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  Model m = WithState({0, nan, 1, 1, 7, 7});
  const Model before = m;
  try {
    ApplyFvRules(m);
    ADD_FAILURE() << "a NaN height of taon 2 must fault the wall rule";
  } catch (const ArithmeticError& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid floating point operation");
  }
  EXPECT_EQ(m.NextVelX, before.NextVelX);  // nothing applied before the fault
  EXPECT_EQ(m.NextVelZ, before.NextVelZ);
}

// Once taon 2 is above the wall, taon 1's height is not compared, so its NaN
// passes the wall rule; the crossing rule, which always compares it, is the
// first to fault. The wall rule before it stays applied.
TEST(FvRulesFaults, WallRuleStopsComparingOnceTaonTwoIsAbove) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  Model m = WithState({nan, 3, 6, 3, 7, -8, 9});
  try {
    ApplyFvRules(m);
    ADD_FAILURE() << "the crossing rule must fault on taon 1's NaN height";
  } catch (const ArithmeticError& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid floating point operation");
  }
  EXPECT_EQ(m.NextVelX[1], -R * 6);
  EXPECT_EQ(m.NextVelX[2], -R * 3);
  EXPECT_EQ(m.NextVelZ[1], -7);
  EXPECT_EQ(m.NextVelZ[2], 8);
  EXPECT_EQ(m.NextVelX[81], R * 9);
}

// EmptyModel leaves taon 81 absent, yet the wall rule, fired by taon 2 at height 3, still writes R
// · 3 into its NextVelX.
TEST(FvRules, ActOnTaon81EvenWhenAbsent) {
  Model m = WithState({0, 3, 0, 0, 7, 7, 3});
  ASSERT_FALSE(m.TaonPresent[81]);
  ApplyFvRules(m);
  EXPECT_EQ(m.NextVelX[81], R * 3);
}

}  // namespace
}  // namespace kelvora
