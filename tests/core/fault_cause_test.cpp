#include "kelvora/fault_cause.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/model_fixtures.h"
#include "core/fpu_guard.h"
#include "kelvora/errors.h"
#include "kelvora/model_step.h"

namespace kelvora {
namespace {

using testing::EmptyModel;
using testing::PlaceTaon;
using testing::SetAllGroups;

// Four taons of group 1 on the easy square's corners, one of group 2 and one
// of group 3 well away from them, every group with the easy square's
// parameters: a state that steps without trouble.
Model Calm() {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  const Extended c = 0.212L;
  PlaceTaon(m, 1, c, c, -c);
  PlaceTaon(m, 2, c, c, c);
  PlaceTaon(m, 3, -c, c, c);
  PlaceTaon(m, 4, -c, c, -c);
  PlaceTaon(m, 60, 2, 0, 0);
  PlaceTaon(m, 90, 0, -2, 0);
  return m;
}

struct FaultSetUp {
  const char* name;
  void (*arrange)(Model&);
  StepOptions options;
  int faultStep;
  const char* text;
};

constexpr StepOptions FvOff{.Cool = false, .Fv = false, .Threads = 0, .Reference = false};
constexpr StepOptions FvOn{.Cool = false, .Fv = true, .Threads = 0, .Reference = false};
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

class FaultCauses : public ::testing::TestWithParam<FaultSetUp> {};

// Steps until the fault, as a run does, and names its cause from what it
// left; the literal step must name the same one.
TEST_P(FaultCauses, AreNamedFromTheStateTheFaultLeft) {
  const FaultSetUp& c = GetParam();
  for (const bool reference : {false, true}) {
    Model m = Calm();
    c.arrange(m);
    StepOptions options = c.options;
    options.Reference = reference;
    int step = 0;
    try {
      while (++step <= 50) RunModelStep(m, options);
      FAIL() << "no fault in 50 steps";
    } catch (const ArithmeticError& e) {
      EXPECT_EQ(step, c.faultStep);
      EXPECT_EQ(FaultTextWithCause(m, e.fault(), options), c.text) << "reference " << reference;
      EXPECT_EQ(fpu::StatusWord() & fpu::FaultBits, 0);
    }
  }
}

// Two taons that fly at each other with no force between them (A = 0) and
// meet at x = 0 after three steps.
void CollisionCourse(Model& m) {
  for (int g = 1; g <= 3; ++g) m.GroupParams[ParamOf(g, ParamA)] = 0;
  m.Dt = ldexpl(1.0L, -10);
  PlaceTaon(m, 7, -3 * m.Dt, 5, 5, 1, 0, 0);
  PlaceTaon(m, 9, 3 * m.Dt, 5, 5, -1, 0, 0);
}

// Only taon 2 is present: no force acts, and the FV rules alone can fault.
void LoneTaonTwo(Model& m) {
  for (int i : {1, 3, 4, 60, 90}) m.TaonPresent[i] = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaultCauses,
    ::testing::Values(
        FaultSetUp{"ZeroShapeParameter", [](Model& m) { m.GroupParams[B1] = 0; }, FvOff, 1,
                   "Floating point division by zero (B1 is 0)"},
        // Formed on every call, so even a group with no taon faults.
        FaultSetUp{"ZeroShapeParameterOfAnyGroup", [](Model& m) { m.GroupParams[G3] = 0; }, FvOff,
                   1, "Floating point division by zero (G3 is 0)"},
        FaultSetUp{"NegativeShapeParameter", [](Model& m) { m.GroupParams[C2] = -5; }, FvOff, 1,
                   "Invalid floating point operation (C2 is negative)"},
        FaultSetUp{"CoincidentTaons", [](Model& m) { PlaceTaon(m, 3, 0.212L, 0.212L, 0.212L); },
                   FvOff, 1, "Floating point division by zero (taons 2 and 3 are at the same place)"},
        FaultSetUp{"TaonsThatMeet", CollisionCourse, FvOff, 4,
                   "Floating point division by zero (taons 7 and 9 are at the same place)"},
        // x^20 of x ≈ 3.8e299 is beyond the Extended range.
        FaultSetUp{"FarApart", [](Model& m) { PlaceTaon(m, 9, 1e300L, 0, 0); }, FvOff, 1,
                   "Floating point overflow (overflow in the force between taons 1 and 9)"},
        // The inverse square of the distance is beyond the range.
        FaultSetUp{"AlmostCoincident", [](Model& m) { PlaceTaon(m, 7, 2, 1e-2470L, 0); }, FvOff, 1,
                   "Floating point overflow (overflow in the force between taons 7 and 60)"},
        FaultSetUp{"MotionBeyondTheRange",
                   [](Model& m) {
                     LoneTaonTwo(m);
                     m.Dt = 1e10L;
                     PlaceTaon(m, 2, 0, 0, 0, 0, 1e4925L, 0);
                   },
                   FvOff, 1, "Floating point overflow (overflow in the motion of taon 2)"},
        // B1 * 2 + B3 = 0 divides once the wall rule fires.
        FaultSetUp{"FvWallRatio",
                   [](Model& m) {
                     LoneTaonTwo(m);
                     m.GroupParams[B1] = -0.5L;
                     m.GroupParams[B3] = 1;
                     m.Dt = 0.125L;
                     PlaceTaon(m, 2, 0, 0, 2, 0, 0, 1);
                   },
                   FvOn, 4, "Floating point division by zero (2 B1 + B3 is 0)"},
        FaultSetUp{"FvComparesANan",
                   [](Model& m) {
                     LoneTaonTwo(m);
                     PlaceTaon(m, 2, 0, 0, NaN);
                   },
                   FvOn, 1, "Invalid floating point operation (taon 2's position is not a number)"}),
    [](const ::testing::TestParamInfo<FaultSetUp>& p) { return std::string(p.param.name); });

TEST(FaultCause, IsEmptyWhenTheStateHoldsNoFaultOfThatKind) {
  const Model m = Calm();
  EXPECT_EQ(FaultCause(m, ArithFault::Overflow, FvOn), "");
  EXPECT_EQ(FaultTextWithCause(m, ArithFault::Overflow, FvOn), "Floating point overflow");
}

TEST(FaultCause, NamesOnlyACauseOfTheReportedKind) {
  // B1 = 0 divides by zero; an overflow reported for this state is not its.
  Model m = Calm();
  m.GroupParams[B1] = 0;
  EXPECT_EQ(FaultCause(m, ArithFault::DivisionByZero, FvOff), "B1 is 0");
  EXPECT_EQ(FaultCause(m, ArithFault::Overflow, FvOff), "");
}

}  // namespace
}  // namespace kelvora
