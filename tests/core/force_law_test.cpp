/*
 * Checks the force law's pieces against independent references: ShapeTerm against a central
 * difference of ShellU, PowerOf against MPFR exp and log, and ForceX/Y/Z, GroupOf and the fault
 * reports on small models built with EmptyModel, SetAllGroups and PlaceTaon. Tests that compute
 * directly first call fpu::ClearFaults, so each starts without a recorded fault. The fault cases
 * expect the first fault in the order the operations run.
 */
#include "core/force_law.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kelvora/errors.h"
#include "core/fpu_guard.h"
#include "common/model_fixtures.h"
#include "core/known_runs.h"
#include "core/mpfr_reference.h"

namespace kelvora {
namespace {

using testing::EmptyModel;
using testing::PlaceTaon;
using testing::SetAllGroups;
using testing::SetGroup;

// The shell function U(r) = x^((2.5 - x^20) / (0.1 x)), x = k r, evaluated
// directly; the shape term must be its negative derivative.
Extended ShellU(Extended k, Extended r) {
  const Extended x = k * r;
  return powl(x, (2.5L - powl(x, 20)) / (0.1L * x));
}

class ShapeTermMatchesDerivative : public ::testing::TestWithParam<Extended> {};

TEST_P(ShapeTermMatchesDerivative, AtDistance) {
  const Extended k = 1.029L / 2.718L;
  const Extended r = GetParam();
  // This is a central difference with a step of 1e-7 r. The tolerance is 1e-6 of the slope, or
  // 1e-6 absolute when the slope is below 1.
  const Extended h = 1e-7L * r;
  fpu::ClearFaults();
  const Extended slope = (ShellU(k, r + h) - ShellU(k, r - h)) / (2 * h);
  const Extended term = ShapeTerm(k, r);
  EXPECT_NEAR(static_cast<double>(term), static_cast<double>(-slope),
              1e-6 * std::max(1.0, std::fabs(static_cast<double>(slope))));
}

// With k = 1.029 / 2.718, x = 1 at r = 2.718 / 1.029 ≈ 2.641, so the distances cluster around that
// point.
INSTANTIATE_TEST_SUITE_P(AcrossTheShell, ShapeTermMatchesDerivative,
                         ::testing::Values(1.0L, 2.0L, 2.5L, 2.64L, 2.7L, 2.75L, 2.9L, 3.5L));

// At x = 1, ln x = 0 removes one term of dU/dr and leaves k·(2.5 − 1)/0.1 = 15k, so the shape term
// is −15k.
TEST(ShapeTerm, AtUnitXIsMinusFifteenK) {
  const Extended k = 1.029L;
  fpu::ClearFaults();
  EXPECT_NEAR(static_cast<double>(ShapeTerm(k, 1 / k)), -15 * 1.029, 1e-12);
}

// Both steps correctly rounded, the product rounded between them.
TEST(PowerOf, IsExpOfExponentTimesLog) {
  fpu::ClearFaults();
  // The first argument is the exponent and the second is the base, so PowerOf(−2, 4) = exp(−2 ln
  // 4) = 1/16.
  EXPECT_EQ(PowerOf(3, 2.5L), testing::MpfrExp(3 * testing::MpfrLn(2.5L)));
  EXPECT_NEAR(static_cast<double>(PowerOf(-2, 4)), 1.0 / 16, 1e-18);
}

TEST(PowerOf, ZeroOrNegativeBaseFaultsEvenWhereThePowerExists) {
  fpu::ClearFaults();
  // 0^2 = 0 exists, but the logarithm of zero still faults as a division by zero, and a negative
  // base faults as invalid.
  try {
    PowerOf(2, 0);
    FAIL() << "0 to a power must fault";
  } catch (const ArithmeticError& e) {
    EXPECT_EQ(e.fault(), ArithFault::DivisionByZero);
  }
  fpu::ClearFaults();
  try {
    PowerOf(2, -3);
    FAIL() << "a negative base must fault";
  } catch (const ArithmeticError& e) {
    EXPECT_EQ(e.fault(), ArithFault::InvalidOperation);
  }
}

class ForceLaw : public ::testing::Test {
 protected:
  Model m = EmptyModel();
  void SetUp() override { SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30); }
};

TEST_F(ForceLaw, LoneTaonFeelsNothing) {
  PlaceTaon(m, 7, 0.3L, -0.2L, 0.1L);
  PlaceTaon(m, 8, 0.5L, 0.5L, 0.5L);
  m.TaonPresent[8] = 0;  // absent taons exert no force wherever they are
  EXPECT_EQ(ForceX(m, 7), 0);
  EXPECT_EQ(ForceY(m, 7), 0);
  EXPECT_EQ(ForceZ(m, 7), 0);
}

TEST_F(ForceLaw, ShellAtUnitXPushesAway) {
  SetGroup(m, 1, 1, 1, 100, 100, 100, 100);
  const Extended d = 1 / 1.029L;
  PlaceTaon(m, 1, 0, 0, 0);
  PlaceTaon(m, 2, d, 0, 0);
  // 15 × 1.029 = 15.435, the size of the shape term at x = 1. Taon 1 is pushed towards −x, away
  // from taon 2, and taon 2 equally the other way.
  EXPECT_NEAR(static_cast<double>(ForceX(m, 1)), -15.435, 1e-9);
  EXPECT_NEAR(static_cast<double>(ForceX(m, 2)), 15.435, 1e-9);
  EXPECT_EQ(ForceY(m, 1), 0);
  EXPECT_EQ(ForceZ(m, 1), 0);
}

// Taons of different groups feel each other through their partner's
// parameters: the forces on the two differ, and their bits are the stored
// ones.
TEST(ForceLawKnownAnswers, PartnersGroupChoosesTheParameters) {
  const std::vector<Extended> forces = testing::PartnersOfTwoGroups();
  const std::vector<std::string> stored = testing::StoredRun("PartnersOfTwoGroups");
  ASSERT_EQ(forces.size(), stored.size());
  for (std::size_t i = 0; i < forces.size(); ++i) {
    EXPECT_EQ(testing::Hex(forces[i]), stored[i]) << "force " << i;
  }
  EXPECT_NE(forces[0], -forces[3]);
}

// In both cases group 1 ends at TaonCount − 50 and group 2 at TaonCount − 20: at 10 and 40 of 60,
// and at 50 and 80 of 100.
TEST_F(ForceLaw, GroupBoundsFollowTheTaonCount) {
  m.TaonCount = 60;
  EXPECT_EQ(GroupOf(m, 10), 1);
  EXPECT_EQ(GroupOf(m, 11), 2);
  EXPECT_EQ(GroupOf(m, 40), 2);
  EXPECT_EQ(GroupOf(m, 41), 3);
  m.TaonCount = 100;
  EXPECT_EQ(GroupOf(m, 50), 1);
  EXPECT_EQ(GroupOf(m, 51), 2);
  EXPECT_EQ(GroupOf(m, 80), 2);
  EXPECT_EQ(GroupOf(m, 81), 3);
  EXPECT_EQ(GroupOf(m, 100), 3);
}

// name gives the test its name, arrange changes the two-taon model after the common setup, and
// message is the fault's expected what().
struct LawFaultCase {
  const char* name;
  void (*arrange)(Model&);
  std::string message;
};

class ForceLawFaults : public ::testing::TestWithParam<LawFaultCase> {};

TEST_P(ForceLawFaults, ReportsTheFirstFaultInOperationOrder) {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  PlaceTaon(m, 1, 0, 0, 0);
  PlaceTaon(m, 2, 1, 0, 0);
  GetParam().arrange(m);
  try {
    ForceX(m, 1);
    FAIL() << "expected an arithmetic fault";
  } catch (const ArithmeticError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// 1e-2470 fits in the long double range, but its inverse square, about 1e4940, is beyond the
// largest finite value and overflows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForceLawFaults,
    ::testing::Values(
        LawFaultCase{"Coincident", [](Model& m) { m.PosX[2] = 0; }, "Floating point division by zero"},
        LawFaultCase{"ZeroShapeParameterOfAnAbsentGroup", [](Model& m) { m.GroupParams[D2] = 0; },
                  "Floating point division by zero"},
        LawFaultCase{"NegativeShapeParameter", [](Model& m) { m.GroupParams[C1] = -5; },
                  "Invalid floating point operation"},
        // The logarithm of the negative scale factor comes before the
        // logarithm of the zero distance.
        LawFaultCase{"NegativeParameterAndCoincident",
                  [](Model& m) {
                    m.GroupParams[B1] = -1;
                    m.PosX[2] = 0;
                  },
                  "Invalid floating point operation"},
        LawFaultCase{"InverseSquareOfATinyDistance", [](Model& m) { m.PosX[2] = 1e-2470L; },
                  "Floating point overflow"}),
    [](const ::testing::TestParamInfo<LawFaultCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora
