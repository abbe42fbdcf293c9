#include "core/fast_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kelvora/errors.h"
#include "core/fast_forces.h"
#include "core/fpu_guard.h"
#include "core/fv_rules.h"
#include "kelvora/model_step.h"
#include "core/time_step.h"
#include "common/model_fixtures.h"

namespace kelvora {
namespace {

using testing::EmptyModel;
using testing::PlaceTaon;
using testing::SetGroup;

// ---- Comparing whole models bit for bit -----------------------------------

bool IdenticalBits(const Extended& a, const Extended& b) {
  return std::memcmp(&a, &b, ExtendedBytes) == 0;
}

void ExpectSameArray(const char* name, const TaonArray<Extended>& expected,
                     const TaonArray<Extended>& actual) {
  for (int i = 0; i <= MaxTaons; ++i) {
    if (!IdenticalBits(expected[i], actual[i])) {
      ADD_FAILURE() << name << "[" << i << "]: expected " << expected[i] << ", got " << actual[i];
      return;  // the first difference of an array says enough
    }
  }
}

// Every stored real compared by its ten bytes, so that NaNs compare too.
void ExpectSameModel(const Model& expected, const Model& actual) {
  EXPECT_EQ(expected.TaonCount, actual.TaonCount);
  EXPECT_EQ(expected.TaonPresent, actual.TaonPresent);
  EXPECT_TRUE(IdenticalBits(expected.Dt, actual.Dt)) << "Dt";
  for (int p = 0; p < ParamCount; ++p) {
    EXPECT_TRUE(IdenticalBits(expected.GroupParams[p], actual.GroupParams[p])) << "parameter " << p;
  }
  const struct {
    const char* name;
    TaonArray<Extended> Model::*array;
  } arrays[] = {{"PosX", &Model::PosX},         {"PosY", &Model::PosY},
                {"PosZ", &Model::PosZ},         {"VelX", &Model::VelX},
                {"VelY", &Model::VelY},         {"VelZ", &Model::VelZ},
                {"NextPosX", &Model::NextPosX}, {"NextPosY", &Model::NextPosY},
                {"NextPosZ", &Model::NextPosZ}, {"NextVelX", &Model::NextVelX},
                {"NextVelY", &Model::NextVelY}, {"NextVelZ", &Model::NextVelZ},
                {"SceneX", &Model::SceneX},     {"SceneY", &Model::SceneY},
                {"SceneZ", &Model::SceneZ}};
  for (const auto& a : arrays) ExpectSameArray(a.name, expected.*a.array, actual.*a.array);
}

// ---- Random configurations ------------------------------------------------

// A real in [lo, hi) with all 64 bits of the significand in use.
Extended RandomReal(std::mt19937_64& random, Extended lo, Extended hi) {
  return lo + (hi - lo) * (static_cast<Extended>(random()) / 18446744073709551616.0L);
}

// perGroup[g] present taons in group g + 1 of a 100-slot model,
// taons 1, 2 and 81 among them so that the FV rules steer present taons, in
// a ball of radius 3. Each group has its own parameters, so the two orders
// of a pair from different groups differ. Absent slots hold junk, NaN
// included, which must never act.
Model RandomModel(unsigned seed, const std::array<int, 3>& perGroup) {
  std::mt19937_64 random(seed);
  Model m = EmptyModel();
  m.Dt = RandomReal(random, 0.001L, 0.005L);
  for (int g = 1; g <= 2; ++g) {
    SetGroup(m, g, RandomReal(random, -2, 2), RandomReal(random, 1, 4), RandomReal(random, 4, 8),
             RandomReal(random, 8, 15), RandomReal(random, 15, 25), RandomReal(random, 25, 35));
  }
  // Group 3's shells overlap, so that its five terms are of one size and the
  // order in which they are added shows in the sum.
  SetGroup(m, 3, RandomReal(random, -2, 2), RandomReal(random, 2, 3), RandomReal(random, 2, 3),
           RandomReal(random, 2, 3), RandomReal(random, 2, 3), RandomReal(random, 2, 3));
  for (int i = 1; i <= MaxTaons; ++i) {
    m.PosX[i] = m.NextVelY[i] = std::numeric_limits<Extended>::quiet_NaN();
    m.PosY[i] = m.NextPosZ[i] = RandomReal(random, -1e6L, 1e6L);
  }
  const int firsts[] = {1, 51, 81}, sizes[] = {50, 30, 20};
  for (int g = 0; g < 3; ++g) {
    std::vector<int> slots;
    for (int i = firsts[g]; i < firsts[g] + sizes[g]; ++i) slots.push_back(i);
    std::shuffle(slots.begin() + (g == 0 ? 2 : 1), slots.end(), random);
    for (int n = 0; n < perGroup[g]; ++n) {
      Extended x, y, z;
      do {
        x = RandomReal(random, -3, 3);
        y = RandomReal(random, -3, 3);
        z = RandomReal(random, -3, 3);
      } while (x * x + y * y + z * z > 9);
      const int i = slots[n];
      PlaceTaon(m, i, x, y, z, RandomReal(random, -1, 1), RandomReal(random, -1, 1),
                RandomReal(random, -1, 1));
      // As after the FV rules, the Next velocities need not equal the current.
      m.NextVelZ[i] = RandomReal(random, -1, 1);
    }
  }
  return m;
}

// What one step of RunModelStep ended with: "" or the error's text.
std::string StepOutcome(Model& m, const StepOptions& options) {
  try {
    RunModelStep(m, options);
    return "";
  } catch (const ArithmeticError& e) {
    return e.what();
  }
}

StepOptions ReferenceOptions(bool fv, bool cool) {
  return {.Cool = cool, .Fv = fv, .Threads = 1, .Reference = true};
}

// ---- Long runs without faults ---------------------------------------------

struct RunCase {
  const char* name;
  unsigned seed;
  std::array<int, 3> perGroup;
  bool fv;
  bool cool;
  int steps;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class FastRun : public ::testing::TestWithParam<RunCase> {};

// The fast step itself, not the literal step it may hand over to, must take
// every step and keep every byte equal to the reference, on any number of
// threads.
TEST_P(FastRun, MatchesTheReferenceBitForBit) {
  const RunCase& c = GetParam();
  Model reference = RandomModel(c.seed, c.perGroup);
  std::vector<Model> fast = {reference, reference, reference};
  const int threads[] = {1, 2, 3};
  for (int step = 1; step <= c.steps; ++step) {
    ASSERT_EQ(StepOutcome(reference, ReferenceOptions(c.fv, c.cool)), "") << "step " << step;
    for (int t = 0; t < 3; ++t) {
      ASSERT_TRUE(TryAdvanceStepFast(fast[t], c.cool, threads[t]))
          << "step " << step << ", " << threads[t] << " thread(s)";
      if (c.fv) ApplyFvRules(fast[t]);
      SCOPED_TRACE("step " + std::to_string(step) + ", " + std::to_string(threads[t]) +
                   " thread(s)");
      ExpectSameModel(reference, fast[t]);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    RandomClouds, FastRun,
    ::testing::Values(RunCase{"FvOn", 11, {4, 3, 3}, true, false, 200},
                      RunCase{"Cooling", 12, {3, 3, 4}, false, true, 200},
                      RunCase{"FvAndCooling", 13, {4, 3, 3}, true, true, 200},
                      RunCase{"Plain", 14, {3, 4, 3}, false, false, 200},
                      RunCase{"FullCloud", 15, {50, 30, 20}, true, false, 2},
                      RunCase{"FullCloudWithGaps", 16, {47, 28, 19}, false, true, 1}),
    [](const ::testing::TestParamInfo<RunCase>& p) { return p.param.name; });

// The window and the command-line tool go through RunModelStep, which must
// take the same steps whatever its options say about threads.
TEST(RunModelStep, DefaultOptionsMatchTheReference) {
  Model reference = RandomModel(21, {4, 4, 4});
  Model fast = reference;
  for (int step = 0; step < 20; ++step) {
    ASSERT_EQ(StepOutcome(reference, ReferenceOptions(true, false)), "");
    ASSERT_EQ(StepOutcome(fast, StepOptions{}), "");
  }
  ExpectSameModel(reference, fast);
}

// Sharing a pair's distance between its two taons needs rounding to nearest;
// under any other rounding the literal step must take over, untouched.
TEST(FastStep, OtherRoundingGoesToTheLiteralStep) {
  const Model start = RandomModel(22, {3, 3, 3});
  Model reference = start, fast = start;
  ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
  const bool took = TryAdvanceStepFast(fast, false, 2);
  const std::string referenceOutcome = StepOutcome(reference, ReferenceOptions(true, false));
  const std::string fastOutcome = StepOutcome(fast, StepOptions{});
  std::fesetround(FE_TONEAREST);
  EXPECT_FALSE(took);
  EXPECT_EQ(fastOutcome, referenceOutcome);
  ExpectSameModel(reference, fast);
}

// ---- Group sums shared between groups ----------------------------------------

// Every group with group 1's parameters, then one change.
struct ShellCase {
  const char* name;
  std::function<void(Model&)> change;
  std::array<int, 4> shells;  // StepForces::Shell of groups 1..3
};

void PrintTo(const ShellCase& c, std::ostream* os) { *os << c.name; }

// Parameter `param` one bit (one unit in the last place) above its value.
std::function<void(Model&)> OneBitUp(int param) {
  return [=](Model& m) {
    m.GroupParams[param] = std::nextafter(m.GroupParams[param], m.GroupParams[param] * 2);
  };
}

Extended NaNWithPayload(std::uint64_t payload) {
  Extended v = std::numeric_limits<Extended>::quiet_NaN();
  std::uint64_t significand;
  std::memcpy(&significand, &v, 8);
  significand |= payload;
  std::memcpy(&v, &significand, 8);
  return v;
}

const ShellCase ShellCases[] = {
    {"AllEqual", [](Model&) {}, {0, 1, 1, 1}},
    {"OnlyAApart", [](Model& m) { m.GroupParams[A2] = -m.GroupParams[A2] + 1; }, {0, 1, 1, 1}},
    {"BOneBitApart", OneBitUp(B2), {0, 1, 2, 1}},
    {"COneBitApart", OneBitUp(C3), {0, 1, 1, 3}},
    {"DOneBitApart", OneBitUp(D1), {0, 1, 2, 2}},
    {"FOneBitApart", OneBitUp(F2), {0, 1, 2, 1}},
    {"GOneBitApart", OneBitUp(G3), {0, 1, 1, 3}},
    {"SecondAndThirdAlike",
     [](Model& m) {
       OneBitUp(B2)(m);
       OneBitUp(B3)(m);
     },
     {0, 1, 2, 2}},
    {"ZeroAgainstMinusZero",
     [](Model& m) {
       m.GroupParams[F2] = 0;
       m.GroupParams[F3] = -0.0L;
     },
     {0, 1, 2, 3}},
    {"NaNPayloads",
     [](Model& m) {
       m.GroupParams[G1] = m.GroupParams[G2] = NaNWithPayload(1);
       m.GroupParams[G3] = NaNWithPayload(2);
     },
     {0, 1, 1, 3}},
};

Model AlikeGroups(const ShellCase& c) {
  Model m = RandomModel(41, {50, 30, 20});
  for (int g = 2; g <= 3; ++g) {
    for (int letter = 0; letter < ParamsPerGroup; ++letter) {
      m.GroupParams[ParamOf(g, letter)] = m.GroupParams[ParamOf(1, letter)];
    }
  }
  c.change(m);
  return m;
}

class SharedShells : public ::testing::TestWithParam<ShellCase> {};

// Only groups whose five shape parameters have the same bits share sums.
TEST_P(SharedShells, GroupsShareOnlyWithTheSameShapeBits) {
  const ShellCase& c = GetParam();
  const Model m = AlikeGroups(c);
  const auto forces = std::make_unique<StepForces>();
  PrepareStepForces(m, *forces);
  EXPECT_EQ(forces->Shell, c.shells);
  fpu::ClearFaults();
}

// A sum shared where the groups differ in a single bit would be the other
// group's; every step must still be the literal one, on 1 and 2 threads.
TEST_P(SharedShells, StepsMatchTheReference) {
  const ShellCase& c = GetParam();
  Model reference = AlikeGroups(c);
  std::vector<Model> fast = {reference, reference};
  for (int step = 1; step <= 2; ++step) {
    const std::string message = StepOutcome(reference, ReferenceOptions(false, false));
    for (int t = 0; t < 2; ++t) {
      SCOPED_TRACE("step " + std::to_string(step) + ", " + std::to_string(t + 1) + " thread(s)");
      const StepOptions options{.Cool = false, .Fv = false, .Threads = t + 1, .Reference = false};
      EXPECT_EQ(StepOutcome(fast[t], options), message);
      ExpectSameModel(reference, fast[t]);
    }
    if (!message.empty()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, SharedShells, ::testing::ValuesIn(ShellCases),
    [](const ::testing::TestParamInfo<ShellCase>& p) { return p.param.name; });

// ---- Faults and special values ---------------------------------------------

enum class Expect { FastTakesIt, LiteralTakesIt };

struct FaultCase {
  const char* name;
  std::function<void(Model&)> change;  // applied to a random cloud
  bool fv;
  int steps;
  const char* message;  // of the last step; "" for none
  Expect lastStep;      // which form the last step is left to
};

void RemoveGroup(Model& m, int first, int last) {
  for (int i = first; i <= last; ++i) m.TaonPresent[i] = 0;
}

// Removes taons first..last, then sets one parameter.
std::function<void(Model&)> RemoveAndSet(int first, int last, int param, Extended value) {
  return [=](Model& m) {
    RemoveGroup(m, first, last);
    m.GroupParams[param] = value;
  };
}

constexpr Extended QNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr const char* DivisionByZero = "Floating point division by zero";
constexpr const char* Invalid = "Invalid floating point operation";
constexpr const char* Overflow = "Floating point overflow";

const FaultCase FaultCases[] = {
    {"CoincidentTaons", [](Model& m) { PlaceTaon(m, 81, m.PosX[1], m.PosY[1], m.PosZ[1]); },
     true, 3, DivisionByZero, Expect::LiteralTakesIt},
    {"ZeroShapeParameter", [](Model& m) { m.GroupParams[D2] = 0; }, true, 3, DivisionByZero,
     Expect::LiteralTakesIt},
    {"ZeroShapeParameterOfAnEmptyGroup", RemoveAndSet(51, 80, F2, 0), false, 3, DivisionByZero,
     Expect::LiteralTakesIt},
    {"ZeroShapeParameterWithALoneTaon", RemoveAndSet(2, 100, B1, 0), false, 3, DivisionByZero,
     Expect::LiteralTakesIt},
    {"ZeroShapeParameterWithNoTaon", RemoveAndSet(1, 100, B1, 0), true, 3, "",
     Expect::LiteralTakesIt},
    {"NegativeShapeParameter", [](Model& m) { m.GroupParams[C3] = -5; }, true, 3, Invalid,
     Expect::LiteralTakesIt},
    {"NegativeShapeParameterOfAnEmptyGroup", RemoveAndSet(51, 80, C2, -5), true, 3, "",
     Expect::FastTakesIt},
    {"HugeDt", [](Model& m) { m.Dt = 1e4900L; }, false, 3, Overflow, Expect::LiteralTakesIt},
    {"TinyDistance",
     [](Model& m) {
       PlaceTaon(m, 1, 0, 0, 0);
       PlaceTaon(m, 81, 1e-2470L, 0, 0);  // r^2 still above 0, r^-2 beyond range
     },
     false, 3,
     Overflow, Expect::LiteralTakesIt},
    {"OverflowInTheSecondStep",
     [](Model& m) { m.NextVelY[81] = 1e4931L; }, false, 3, Overflow, Expect::LiteralTakesIt},
    {"QuietNaNPosition", [](Model& m) { PlaceTaon(m, 60, QNaN, 0, -QNaN); }, false, 3, "",
     Expect::FastTakesIt},
    {"QuietNaNMetByTheFvRules", [](Model& m) { PlaceTaon(m, 60, QNaN, 0, 0); }, true, 3,
     Invalid, Expect::FastTakesIt},
    {"QuietNaNParameter", [](Model& m) { m.GroupParams[A2] = -QNaN; }, false, 3, "",
     Expect::FastTakesIt},
    {"SignallingNaNPosition",
     [](Model& m) { PlaceTaon(m, 60, std::numeric_limits<Extended>::signaling_NaN(), 0, 0); },
     false, 3, Invalid, Expect::LiteralTakesIt},
    {"InfinitePosition",
     [](Model& m) { PlaceTaon(m, 60, std::numeric_limits<Extended>::infinity(), 0, 0); }, false,
     3, Invalid, Expect::LiteralTakesIt},
    {"ZeroWallRatioInTheFvRules",
     [](Model& m) {
       RemoveGroup(m, 81, 100);
       m.GroupParams[B1] = 1;
       m.GroupParams[B3] = -2;
       PlaceTaon(m, 2, 0, 0, 2.9L);
     },
     true, 3, DivisionByZero, Expect::FastTakesIt},
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FastStepFault : public ::testing::TestWithParam<std::tuple<FaultCase, int>> {};

// Whatever the fast step cannot take exactly it must leave untouched, and
// RunModelStep must then end with the reference's message and state.
TEST_P(FastStepFault, EndsLikeTheReference) {
  const auto& [c, threads] = GetParam();
  Model reference = RandomModel(31, {3, 3, 3});
  c.change(reference);
  Model fast = reference;
  std::string message;
  bool fastTook = false;
  for (int step = 1; step <= c.steps && message.empty(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    Model probe = fast;
    fastTook = TryAdvanceStepFast(probe, false, threads);
    if (!fastTook) ExpectSameModel(fast, probe);
    message = StepOutcome(reference, ReferenceOptions(c.fv, false));
    const StepOptions options{.Cool = false, .Fv = c.fv, .Threads = threads, .Reference = false};
    EXPECT_EQ(StepOutcome(fast, options), message);
    ExpectSameModel(reference, fast);
  }
  EXPECT_EQ(message, c.message);
  EXPECT_EQ(fastTook, c.lastStep == Expect::FastTakesIt);
}

INSTANTIATE_TEST_SUITE_P(
    SpecialCases, FastStepFault,
    ::testing::Combine(::testing::ValuesIn(FaultCases), ::testing::Values(1, 2)),
    [](const ::testing::TestParamInfo<std::tuple<FaultCase, int>>& p) {
      return std::string(std::get<0>(p.param).name) + "_" +
             std::to_string(std::get<1>(p.param)) + "Threads";
    });

}  // namespace
}  // namespace kelvora
