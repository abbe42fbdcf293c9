#include "core/potential_pass.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/model_fixtures.h"
#include "core/force_law.h"
#include "core/fpu_guard.h"
#include "core/mpfr_reference.h"
#include "kelvora/figures.h"
#include "kelvora/run_stats.h"

namespace kelvora {
namespace {

using testing::EmptyModel;
using testing::PlaceTaon;
using testing::SameBits;
using testing::SetAllGroups;
using testing::SetGroup;

constexpr int ShapeLetters[] = {ParamB, ParamC, ParamD, ParamF, ParamG};

// B = 1.029 makes k exactly 1, so at distance 1 the shell is x^(15) with
// x = 1: exactly 1. C..G = 100 put their shells far out; at distance 1 they
// are below 1e-4000 and vanish beside it.
Model UnitShellPair() {
  Model m = EmptyModel();
  SetGroup(m, 1, 1, 1.029L, 100, 100, 100, 100);
  PlaceTaon(m, 1, 0, 0, 0, 1, 0, 0);
  PlaceTaon(m, 2, 1, 0, 0, 0, 2, 0);
  return m;
}

TEST(PotentialEnergy, TwoTaonsOnTheUnitShellHaveMinusOne) {
  // P = A1 U(1) + A1 U(1) = 2, so the potential is -1; kinetic ½ + 2.
  fpu::ClearFaults();
  EXPECT_EQ(PotentialEnergy(UnitShellPair()), -1.0L);
  const RunStats s = ComputeRowStats(UnitShellPair(), 0);
  EXPECT_EQ(s.PotentialEnergy, -1.0L);
  EXPECT_EQ(s.TotalEnergy, 1.5L);
}

TEST(PotentialEnergy, NoPairNoEnergy) {
  Model m = UnitShellPair();
  m.TaonPresent[2] = 0;
  EXPECT_EQ(PotentialEnergy(m), 0.0L);
  EXPECT_FALSE(std::signbit(PotentialEnergy(m))) << "a lone taon has energy 0, not -0";
  EXPECT_EQ(PotentialEnergy(EmptyModel()), 0.0L);
}

// ---- Each shell is the force law's own value --------------------------------

// U at distance r as steps 1, 4, 9 and 10 of the shape term form it, through
// the force law's PowerOf.
Extended LiteralShell(Extended p, Extended r) {
  const Extended k = law::ScaleNumerator / p;
  const Extended x = k * r;
  const Extended w = law::Ceiling - PowerOf(20, x);
  const Extended s = PowerOf(-1, (law::ReciprocalFactor * k) * r) * w;
  return PowerOf(s, x);
}

struct PairShellCase {
  const char* name;
  Extended r;
  std::array<Extended, 5> shapes;  // B, C, D, F, G
};

class ShellsOfAPair : public ::testing::TestWithParam<PairShellCase> {};

// Two taons of one group with A = 1: P = 2 S and the potential is -S, so
// the pass's group sum shows bit for bit.
TEST_P(ShellsOfAPair, AreTheForceLawsValuesSummedAsItSumsThem) {
  const PairShellCase& c = GetParam();
  Model m = EmptyModel();
  SetGroup(m, 1, 1, c.shapes[0], c.shapes[1], c.shapes[2], c.shapes[3], c.shapes[4]);
  PlaceTaon(m, 3, 0.25L, -0.5L, 0.125L);
  PlaceTaon(m, 7, 0.25L + c.r, -0.5L, 0.125L);
  // The distance as the force law forms it from the two places.
  const Extended dx = m.PosX[3] - m.PosX[7];
  const Extended r = sqrtl(0 + (0 + dx * dx));
  std::array<Extended, 5> u{};
  fpu::ClearFaults();
  for (int s = 0; s < 5; ++s) u[s] = LiteralShell(c.shapes[static_cast<std::size_t>(s)], r);
  const Extended sum = u[0] + (((u[1] + u[2]) + u[3]) + u[4]);
  const Extended potential = PotentialEnergy(m, 1);
  EXPECT_TRUE(SameBits(potential, -sum)) << static_cast<double>(potential) << " vs "
                                         << static_cast<double>(-sum);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellsOfAPair,
    ::testing::Values(PairShellCase{"EasySquareSide", 0.424L, {2.718L, 5, 10, 20, 30}},
                      PairShellCase{"AtEveryShell", 2.5L, {2.5L, 2.49L, 2.51L, 2.45L, 2.6L}},
                      PairShellCase{"NearThePeak", 0.99649L, {1, 1.5L, 2, 0.5L, 3}},
                      PairShellCase{"OnlyTheOutermostReaches", 5.5L, {1, 2, 3, 4, 5}},
                      PairShellCase{"InsideTheShells", 0.05L, {0.1L, 0.2L, 0.3L, 0.4L, 0.5L}}),
    [](const ::testing::TestParamInfo<PairShellCase>& p) { return std::string(p.param.name); });

// ---- Against an independent reference ----------------------------------------

// U_P(r) = x^((2.5 - x^20) / (0.1 x)), x = (1.029 / P) r, summed over the
// ordered pairs with the partner's A and parameters, all in 256-bit MPFR
// from the same Extended inputs (the constants as the law stores them).
class MpfrPotential {
 public:
  MpfrPotential() {
    for (mpfr_t* v : {&sum_, &a_, &b_, &r_, &x_, &u_, &t_}) mpfr_init2(*v, 256);
  }
  ~MpfrPotential() {
    for (mpfr_t* v : {&sum_, &a_, &b_, &r_, &x_, &u_, &t_}) mpfr_clear(*v);
  }
  MpfrPotential(const MpfrPotential&) = delete;
  MpfrPotential& operator=(const MpfrPotential&) = delete;

  Extended Of(const Model& m) {
    mpfr_set_zero(sum_, 1);
    for (int i = 1; i <= m.TaonCount; ++i) {
      for (int j = 1; j <= m.TaonCount; ++j) {
        if (i == j || !m.TaonPresent[i] || !m.TaonPresent[j]) continue;
        Distance(m, i, j);
        const int g = GroupOf(m, j);
        for (int letter : ShapeLetters) {
          Shell(GroupParam(m, g, letter));
          mpfr_set_ld(t_, GroupParam(m, g, ParamA), MPFR_RNDN);
          mpfr_mul(u_, u_, t_, MPFR_RNDN);
          mpfr_add(sum_, sum_, u_, MPFR_RNDN);
        }
      }
    }
    mpfr_mul_d(sum_, sum_, -0.5, MPFR_RNDN);
    return mpfr_get_ld(sum_, MPFR_RNDN);
  }

 private:
  void Difference(Extended p, Extended q) {
    mpfr_set_ld(a_, p, MPFR_RNDN);
    mpfr_set_ld(t_, q, MPFR_RNDN);
    mpfr_sub(a_, a_, t_, MPFR_RNDN);
    mpfr_sqr(a_, a_, MPFR_RNDN);
    mpfr_add(r_, r_, a_, MPFR_RNDN);
  }
  void Distance(const Model& m, int i, int j) {
    mpfr_set_zero(r_, 1);
    Difference(m.PosX[i], m.PosX[j]);
    Difference(m.PosY[i], m.PosY[j]);
    Difference(m.PosZ[i], m.PosZ[j]);
    mpfr_sqrt(r_, r_, MPFR_RNDN);
  }
  // u = x^((2.5 - x^20) / (0.1 x)) at the current r.
  void Shell(Extended p) {
    mpfr_set_ld(x_, law::ScaleNumerator, MPFR_RNDN);
    mpfr_set_ld(t_, p, MPFR_RNDN);
    mpfr_div(x_, x_, t_, MPFR_RNDN);
    mpfr_mul(x_, x_, r_, MPFR_RNDN);
    mpfr_pow_ui(b_, x_, 20, MPFR_RNDN);
    mpfr_set_ld(t_, law::Ceiling, MPFR_RNDN);
    mpfr_sub(b_, t_, b_, MPFR_RNDN);
    mpfr_set_ld(t_, law::ReciprocalFactor, MPFR_RNDN);
    mpfr_mul(t_, t_, x_, MPFR_RNDN);
    mpfr_div(b_, b_, t_, MPFR_RNDN);
    mpfr_pow(u_, x_, b_, MPFR_RNDN);
  }

  mpfr_t sum_, a_, b_, r_, x_, u_, t_;
};

// The program keeps about 18 digits; the exponent s ln x of a shell far
// below its peak runs to some hundreds, which costs two or three of them.
void ExpectNearReference(const Model& m) {
  const Extended reference = MpfrPotential().Of(m);
  ASSERT_TRUE(std::isfinite(reference));
  ASSERT_NE(reference, 0);
  fpu::ClearFaults();
  const Extended potential = PotentialEnergy(m);
  EXPECT_LE(fabsl(potential - reference), 1e-15L * fabsl(reference))
      << static_cast<double>(potential) << " vs " << static_cast<double>(reference);
}

TEST(PotentialEnergy, OfTheEasySquareMatchesTheReference) {
  Model m = StartupModel();
  m.SpiralMode = false;
  BuildFigure(m);
  // Hand check of the scale: sides 0.424, diagonals 0.5996, and only the B
  // shell (k = 0.3786, x = 0.16 on a side) gives anything: about
  // 0.16^156 ≈ 1e-124 per ordered side pair.
  ExpectNearReference(m);
  EXPECT_LT(PotentialEnergy(m), 0);
}

// Unequal groups whose shells all reach the pairs of a small cloud, so every
// letter and every group counts.
Model MixedCloud(unsigned seed, int count) {
  Model m = EmptyModel();
  SetGroup(m, 1, 1, 1, 1.5L, 2, 2.5L, 3);
  SetGroup(m, 2, 0.75L, 1.25L, 1.75L, 0.8L, 2.2L, 2.9L);
  SetGroup(m, 3, 2, 0.9L, 1.1L, 1.3L, 1.7L, 2.1L);
  std::mt19937_64 random(seed);
  for (int n = 0; n < count; ++n) {
    const int i = 1 + n * MaxTaons / count;
    PlaceTaon(m, i, testing::Uniform(random, -1.5L, 1.5L), testing::Uniform(random, -1.5L, 1.5L),
              testing::Uniform(random, -1.5L, 1.5L));
  }
  return m;
}

TEST(PotentialEnergy, OfACloudWithUnequalGroupsMatchesTheReference) {
  ExpectNearReference(MixedCloud(5, 12));
  ExpectNearReference(MixedCloud(6, 25));
}

TEST(PotentialEnergy, IsTheSameForAnyThreadCount) {
  const Model m = MixedCloud(7, 100);
  const Extended one = PotentialEnergy(m, 1);
  for (int threads : {2, 3, 8, 0}) {
    EXPECT_TRUE(SameBits(PotentialEnergy(m, threads), one)) << threads << " threads";
  }
}

// ---- The partner's parameters ------------------------------------------------

// Mathematically the sum is the same whichever taon's group is taken, so
// only the order of the terms tells: taons 1 and 2 (group 1) lie 4 apart,
// out of each other's reach; taon 90 (group 3) lies 1 from taon 1, on both
// groups' unit shell, and 3 from taon 2. Group 3 is group 1 with A = -1.
// In the order of i then j the terms are
//   (1,2) tiny, (1,90) A3 U = -1, (2,1) tiny, (2,90) A3 U(3) = -u,
//   (90,1) A1 U = +1, (90,2) A1 U(3) = +u,
// where u = U(3) ≈ 1e-1222 is far below an ulp of 1: the -u vanishes in -1,
// the -1 and +1 cancel and +u is left, so the potential is -u/2 < 0. With
// each taon's own group the +u would vanish in +1 and -u be left instead.
TEST(PotentialEnergy, TakesThePartnersGroupParameters) {
  Model m = EmptyModel();
  SetGroup(m, 1, 1, 1.029L, 100, 100, 100, 100);
  SetGroup(m, 3, -1, 1.029L, 100, 100, 100, 100);
  PlaceTaon(m, 1, 0, 0, 0);
  PlaceTaon(m, 2, 4, 0, 0);
  PlaceTaon(m, 90, 1, 0, 0);
  fpu::ClearFaults();
  Extended u = 0;
  for (int letter : ShapeLetters) u = u + LiteralShell(GroupParam(m, 1, letter), 3);
  ASSERT_GT(u, 0);
  ASSERT_LT(u, 1e-1000L);
  const Extended potential = PotentialEnergy(m);
  EXPECT_LT(potential, 0) << "the own group's parameters leave +u/2";
  EXPECT_LE(fabsl(potential + u / 2), 1e-15L * u) << static_cast<double>(potential / u);
}

// ---- Never a fault --------------------------------------------------------------

struct OddCase {
  const char* name;
  void (*arrange)(Model&);
  bool finite;  // the potential is a number (else NaN or infinite)
};

class OddStates : public ::testing::TestWithParam<OddCase> {};

// The pass runs between steps; a fault there would end a run that the step
// itself would not end, and a flag left raised would be taken for the next
// step's fault.
TEST_P(OddStates, GiveAValueAndLeaveNoFlag) {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  PlaceTaon(m, 1, 0, 0, 0);
  PlaceTaon(m, 60, 0.5L, 0, 0);
  PlaceTaon(m, 90, 0, 0.5L, 0);
  GetParam().arrange(m);
  fpu::ClearFaults();
  Extended potential = 0;
  ASSERT_NO_THROW(potential = PotentialEnergy(m));
  EXPECT_EQ(std::isfinite(potential), GetParam().finite) << static_cast<double>(potential);
  EXPECT_EQ(fpu::StatusWord() & fpu::FaultBits, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddStates,
    ::testing::Values(
        // x^(2.5 / 0.1x) tends to 0 as x does: coincident taons add nothing.
        OddCase{"CoincidentTaons", [](Model& m) { m.PosX[60] = 0; }, true},
        OddCase{"ShapeParameterZero", [](Model& m) { m.GroupParams[C2] = 0; }, false},
        OddCase{"ShapeParameterNegative", [](Model& m) { m.GroupParams[B3] = -1; }, false},
        // Far beyond every shell the powers overflow and the shells are 0.
        OddCase{"OverflowFarApart", [](Model& m) { m.PosX[90] = 1e300L; }, true},
        OddCase{"InfinitePosition",
                [](Model& m) { m.PosY[1] = std::numeric_limits<Extended>::infinity(); }, false},
        OddCase{"NanPosition",
                [](Model& m) { m.PosZ[60] = std::numeric_limits<Extended>::quiet_NaN(); }, false},
        OddCase{"TaonCountOutOfRange", [](Model& m) { m.TaonCount = MaxTaons + 1; }, false}),
    [](const ::testing::TestParamInfo<OddCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora
