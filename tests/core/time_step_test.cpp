/*
 * Tests AdvanceStep, one time step of the taon model. Forces are taken from the positions at the
 * start of the step. They update the Next velocity and position arrays taon by taon, and the
 * results are then published to the current and Scene arrays. Cooling scales each velocity by
 * CoolFactor before force times Dt is added, and absent taons are skipped. An arithmetic fault
 * throws ArithmeticError, leaves the current and view arrays untouched, and keeps the Next values
 * finished so far. The fixtures EmptyModel, PlaceTaon and SetAllGroups build the models, and
 * RunModelStep's two paths must publish the same way.
 */
#include "core/time_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kelvora/errors.h"
#include "kelvora/model_step.h"
#include "core/force_law.h"
#include "common/model_fixtures.h"

namespace kelvora {
namespace {

using testing::EmptyModel;
using testing::PlaceTaon;
using testing::SetAllGroups;

// 0.99 lies in [1/2, 1), where Extended values are n / 2^64 with a 64-bit n.
// 0.99 * 2^64 = 18262276632972456099.84, so the nearest one has
// n = 18262276632972456100.
TEST(TimeStep, CoolFactorIsTheExtendedNearestToPointNineNine) {
  // n has 20 digits but fits in 64 bits, so converting it to Extended is exact, and ldexpl by -64
  // only shifts the exponent; nearest is therefore exactly n / 2^64.
  const Extended nearest = ldexpl(static_cast<Extended>(18262276632972456100ULL), -64);
  EXPECT_EQ(CoolFactor(true), nearest);
  // A double's 0.99 has only 53 significant bits, so it lies farther from 0.99 and differs from
  // the factor.
  EXPECT_NE(CoolFactor(true), static_cast<Extended>(0.99));  // not a double's 0.99
  // Without cooling the factor is exactly 1, so velocities are not scaled at all.
  EXPECT_EQ(CoolFactor(false), 1);
}

// One way of running a step, so the same expectations check AdvanceStep and both RunModelStep
// modes.
struct StepPath {
  const char* name;
  void (*step)(Model&);
};

class PublishedStep : public ::testing::TestWithParam<StepPath> {};

// A lone taon feels no force; with Dt = 1/2 and no cooling every value below
// is exact: position + velocity / 2 on each axis.
TEST_P(PublishedStep, EveryAxisReachesTheCurrentAndViewArrays) {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  m.Dt = 0.5L;
  // Slot 7 at (1, 2, 3) with velocity (0.5, -0.25, 2). With no force, x = 1 + 0.5 * 0.5 = 1.25, y
  // = 2 - 0.25 * 0.5 = 1.875 and z = 3 + 2 * 0.5 = 4, all exact in binary.
  PlaceTaon(m, 7, 1, 2, 3, 0.5L, -0.25L, 2);
  GetParam().step(m);
  // The rows hold references into m, so they read the values after the step.
  const struct {
    const char* axis;
    const TaonArray<Extended>& pos;
    const TaonArray<Extended>& vel;
    const TaonArray<Extended>& scene;
    Extended wantPos, wantVel;
  } axes[] = {
      {"x", m.PosX, m.VelX, m.SceneX, 1.25L, 0.5L},
      {"y", m.PosY, m.VelY, m.SceneY, 1.875L, -0.25L},
      {"z", m.PosZ, m.VelZ, m.SceneZ, 4, 2},
  };
  for (const auto& a : axes) {
    SCOPED_TRACE(a.axis);
    EXPECT_EQ(a.pos[7], a.wantPos);
    EXPECT_EQ(a.vel[7], a.wantVel);
    // The view value must equal the new position: the step publishes to Scene as well as to the
    // current arrays.
    EXPECT_EQ(a.scene[7], a.wantPos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PublishedStep,
    ::testing::Values(StepPath{"Literal", [](Model& m) { AdvanceStep(m, false); }},
                      StepPath{"ModelStepFast", [](Model& m) { RunModelStep(m, {}); }},
                      StepPath{"ModelStepLiteral",
                               [](Model& m) {
                                 StepOptions o;
                                 o.Reference = true;
                                 RunModelStep(m, o);
                               }}),
    [](const ::testing::TestParamInfo<StepPath>& p) { return std::string(p.param.name); });

TEST(TimeStep, NothingPresentChangesNothing) {
  Model m = EmptyModel();
  PlaceTaon(m, 3, 1, 2, 3, 4, 5, 6);
  // Slot 3 is placed and then marked absent, so five cooled steps must leave every array, Next
  // included, exactly as it was.
  m.TaonPresent[3] = 0;
  const Model before = m;
  for (int n = 0; n < 5; ++n) AdvanceStep(m, true);
  EXPECT_EQ(m.PosX, before.PosX);
  EXPECT_EQ(m.NextVelZ, before.NextVelZ);
  EXPECT_EQ(m.SceneY, before.SceneY);
}

class CoolingOfAFreeTaon : public ::testing::TestWithParam<bool> {};

// A lone taon feels no force, so each step only scales its velocity by the
// cooling factor and moves it by the new velocity times Dt.
TEST_P(CoolingOfAFreeTaon, FollowsTheSemiImplicitRule) {
  const bool cool = GetParam();
  Model m = EmptyModel();
  SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  m.Dt = 0.01L;
  PlaceTaon(m, 5, 1, 2, 3, 0.5L, -0.25L, 2);
  // u and x repeat the step's arithmetic with zero force and in the same order, the 0 * Dt term
  // included, so the results can be compared with exact equality after 20 steps.
  Extended u = 0.5L, x = 1;
  for (int n = 0; n < 20; ++n) {
    AdvanceStep(m, cool);
    u = CoolFactor(cool) * u + 0 * m.Dt;
    x = x + u * m.Dt;
  }
  EXPECT_EQ(m.VelX[5], u);
  EXPECT_EQ(m.PosX[5], x);
  // After publishing, the Next and current positions agree.
  EXPECT_EQ(m.NextPosX[5], m.PosX[5]);
  EXPECT_EQ(m.SceneX[5], m.PosX[5]);
}

INSTANTIATE_TEST_SUITE_P(CoolOffAndOn, CoolingOfAFreeTaon, ::testing::Bool(),
                         ::testing::PrintToStringParamName());

// With Dt 0 and no cooling, each velocity gains force * 0 and each position gains velocity * 0, so
// nothing moves even though the two taons are close enough to interact.
TEST(TimeStep, ZeroDtWithoutCoolingKeepsEverything) {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  m.Dt = 0;
  PlaceTaon(m, 1, 0.212L, 0.212L, -0.212L, 1, 2, 3);
  PlaceTaon(m, 2, 0.212L, 0.212L, 0.212L, -1, 0, 1);
  const Model before = m;
  AdvanceStep(m, false);
  EXPECT_EQ(m.PosX, before.PosX);
  EXPECT_EQ(m.VelZ, before.VelZ);
}

TEST(TimeStep, ForcesComeFromTheStartOfTheStep) {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 1, 100, 100, 100, 100);
  m.Dt = 0.01L;
  PlaceTaon(m, 1, 0, 0, 0);
  PlaceTaon(m, 2, 1 / 1.029L, 0, 0);
  // Both forces are read before the step. If the step had moved taon 1 before computing taon 2's
  // force, taon 2's new velocity would not match f2.
  const Extended f1 = ForceX(m, 1), f2 = ForceX(m, 2);
  AdvanceStep(m, false);
  EXPECT_EQ(m.VelX[1], 1 * 0.0L + f1 * 0.01L);
  EXPECT_EQ(m.VelX[2], 1 * 0.0L + f2 * 0.01L);
  // The semi-implicit rule: the position moves by the new velocity, not the old one.
  EXPECT_EQ(m.PosX[1], 0 + m.VelX[1] * 0.01L);
  // Opposite signs: at this distance the two taons are pushed apart.
  EXPECT_LT(m.VelX[1], 0);
  EXPECT_GT(m.VelX[2], 0);
}

// Slot 4 is absent, so over ten steps neither its current values nor its Next value change, even
// though NextVelX (42) differs from VelX (7).
TEST(TimeStep, AbsentTaonKeepsCurrentAndNextValues) {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  PlaceTaon(m, 1, 0, 0, 0, 1, 0, 0);
  PlaceTaon(m, 4, 0.3L, 0, 0, 7, 8, 9);
  m.TaonPresent[4] = 0;
  m.NextVelX[4] = 42;
  for (int n = 0; n < 10; ++n) AdvanceStep(m, false);
  EXPECT_EQ(m.PosX[4], 0.3L);
  EXPECT_EQ(m.VelY[4], 8);
  EXPECT_EQ(m.NextVelX[4], 42);
}

// Publishing copies Next into current. A write to the current array alone is overwritten (VelX
// back to 0), while a Next write is integrated: VelY 2 and PosY 0 + 2 * 0.5 = 1.
TEST(TimeStep, CurrentOnlyWritesAreReplacedNextOnlyWritesCarryForward) {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  m.Dt = 0.5L;
  PlaceTaon(m, 1, 0, 0, 0);
  m.VelX[1] = 99;      // current only: lost at the copy pass
  m.NextVelY[1] = 2;   // Next only: integrated and published
  AdvanceStep(m, false);
  EXPECT_EQ(m.VelX[1], 0);
  EXPECT_EQ(m.VelY[1], 2);
  EXPECT_EQ(m.PosY[1], 1);
}

// Two taons at one position give a zero distance, so the force divides by zero.
TEST(TimeStep, CoincidentTaonsFaultAndLeaveTheCurrentState) {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  PlaceTaon(m, 1, 0.5L, 0.5L, 0.5L, 1, 1, 1);
  PlaceTaon(m, 2, 0.5L, 0.5L, 0.5L);
  const Model before = m;
  try {
    AdvanceStep(m, false);
    FAIL() << "expected division by zero";
  } catch (const ArithmeticError& e) {
    EXPECT_EQ(std::string(e.what()), "Floating point division by zero");
  }
  EXPECT_EQ(m.PosX, before.PosX);
  EXPECT_EQ(m.VelX, before.VelX);
  EXPECT_EQ(m.SceneX, before.SceneX);
  // Next is unchanged too, because the fault comes at the very first force, before anything was
  // stored.
  EXPECT_EQ(m.NextVelX, before.NextVelX);  // the very first force faulted
}

// A fault part-way through leaves the taons before it advanced, the failing
// taon's finished axes advanced, and nothing published.
TEST(TimeStep, OverflowMidStepLeavesThePartlyAdvancedNextState) {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 1, 1, 1, 1, 1);
  // Dt 1e4000 still fits in Extended, so taon 1's x update, 1 * 1e4000, succeeds. Taon 2's y
  // update, 1e1000 * 1e4000, overflows. Taon 1 is finished before taon 2, and within taon 2 the x
  // axis, then the y velocity, come before the y position that fails.
  m.Dt = 1e4000L;
  PlaceTaon(m, 1, 0, 0, 0, 1, 0, 0);
  PlaceTaon(m, 2, 1000, 0, 0, 0, 1e1000L, 0);
  const Model before = m;
  try {
    AdvanceStep(m, false);
    FAIL() << "expected overflow";
  } catch (const ArithmeticError& e) {
    EXPECT_EQ(e.fault(), ArithFault::Overflow);
  }
  EXPECT_EQ(m.NextPosX[1], 1e4000L);           // taon 1 done
  EXPECT_EQ(m.NextPosX[2], 1000);              // taon 2's x axis done (no motion)
  EXPECT_EQ(m.NextVelY[2], 1e1000L);           // y velocity stored ...
  EXPECT_EQ(m.NextPosY[2], before.NextPosY[2]);  // ... its position overflowed
  EXPECT_EQ(m.PosX, before.PosX);
  EXPECT_EQ(m.SceneX, before.SceneX);
  EXPECT_EQ(m.VelY, before.VelY);
}

TEST(TimeStep, StaleFlagsFromOutsideDoNotFaultAStep) {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  PlaceTaon(m, 1, 0, 0, 0, 1, 0, 0);
  // volatile makes the division happen at run time and sets the divide-by-zero flag before the
  // step; a step must not report that stale flag as its own fault.
  volatile long double zero = 0;
  volatile long double junk = 1 / zero;  // raises division by zero outside the model
  (void)junk;
  EXPECT_NO_THROW(AdvanceStep(m, false));
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// Without SetAllGroups the group parameters stay as EmptyModel leaves them, and the step throws
// even with no second taon to exert a force.
TEST(TimeStep, ZeroShapeParameterFaultsEvenForALoneTaon) {
  Model m = testing::EmptyModel();
  testing::PlaceTaon(m, 1, 0, 0, 0, 1, 0, 0);
  EXPECT_THROW(AdvanceStep(m, false), ArithmeticError);
}

}  // namespace
}  // namespace kelvora
