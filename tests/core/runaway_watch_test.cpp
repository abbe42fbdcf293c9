/*
 * Tests the runaway kinetic-energy watch, GroupParametersDiffer and the warning text. The watch
 * takes its threshold from the starting energy, fires once and only when an energy is strictly
 * above that threshold, and can be built as already fired. GroupParametersDiffer compares the
 * three groups' parameters exactly, down to the sign of zero. The warning text names each cause in
 * effect. Every test builds its own watch or model, so no state carries between them.
 */
#include "kelvora/runaway_watch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/model_fixtures.h"

namespace kelvora {
namespace {

using testing::EmptyModel;
using testing::SetGroup;

// One row per starting energy, with the threshold that start must give.
struct ThresholdCase {
  const char* name;
  Extended initial;
  Extended threshold;
};

// Below an initial kinetic energy of 1 the threshold stays at 10^6, so a
// cloud at rest still warns; above it, it scales.
TEST(RunawayWatch, ThresholdIsAMillionTimesTheStartOrOne) {
  // The threshold is 1e6 times the larger of the start and 1: 2.5 gives 2.5e6, while 0, 0.25, 1
  // and a NaN start all give 1e6.
  const ThresholdCase cases[] = {
      {"at rest", 0, 1e6L},
      {"below one", 0.25L, 1e6L},
      {"exactly one", 1, 1e6L},
      {"above one", 2.5L, 2.5e6L},
      {"NaN start", std::numeric_limits<Extended>::quiet_NaN(), 1e6L},
  };
  for (const ThresholdCase& c : cases) {
    // Puts the row's name into any failure message from this iteration.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunawayWatch(c.initial).Threshold(), c.threshold);
  }
}

TEST(RunawayWatch, FiresOnceWhenStrictlyAboveTheThreshold) {
  // A start of 2 gives a threshold of 2e6.
  RunawayWatch watch(2);
  EXPECT_FALSE(watch.Check(2e6L)) << "equal to the threshold is not above it";
  // A NaN energy compares false against the threshold, so it never fires.
  EXPECT_FALSE(watch.Check(std::numeric_limits<Extended>::quiet_NaN()));
  EXPECT_FALSE(watch.Fired());
  // nextafter gives the smallest Extended above 2e6, the first energy that fires.
  EXPECT_TRUE(watch.Check(std::nextafter(2e6L, 3e6L)));
  EXPECT_TRUE(watch.Fired());
  // Once fired, the watch stays silent even for a far larger energy.
  EXPECT_FALSE(watch.Check(1e80L)) << "a second warning";
}

TEST(RunawayWatch, AResumedRunThatHadWarnedStaysQuiet) {
  // Built with fired set, the watch warns no more, and Initial still reports the start it was
  // given.
  RunawayWatch watch(1, /*fired=*/true);
  EXPECT_FALSE(watch.Check(1e300L));
  EXPECT_EQ(watch.Initial(), 1);
}

TEST(RunawayWatch, InfiniteStartNeverWarns) {
  // An infinite start makes the threshold infinite, and infinity is not strictly above infinity,
  // so this check does not fire.
  RunawayWatch watch(std::numeric_limits<Extended>::infinity());
  EXPECT_FALSE(watch.Check(std::numeric_limits<Extended>::infinity()));
}

Model EqualGroups() {
  Model m = EmptyModel();
  // All three groups get the same six parameters, the baseline that must not count as differing.
  for (int g = 1; g <= 3; ++g) SetGroup(m, g, 1, 2, 3, 4, 5, 6);
  return m;
}

TEST(GroupParametersDiffer, OneBitInAnyParameterOfAnyGroupCounts) {
  EXPECT_FALSE(GroupParametersDiffer(EqualGroups()));
  // Each of the 3 × ParamsPerGroup parameters is raised by one ulp on a fresh copy, so each single
  // change must be seen on its own.
  for (int group = 1; group <= 3; ++group)
    for (int letter = 0; letter < ParamsPerGroup; ++letter) {
      Model m = EqualGroups();
      Extended& p = m.GroupParams[ParamOf(group, letter)];
      p = std::nextafter(p, Extended(100));
      EXPECT_TRUE(GroupParametersDiffer(m)) << "group " << group << " letter " << letter;
    }
}

TEST(GroupParametersDiffer, ZeroAndMinusZeroDiffer) {
  Model m = EqualGroups();
  // 0.0 and -0.0 compare equal as numbers, so reporting a difference here means the parameters are
  // compared by their bits.
  m.GroupParams[ParamOf(1, 0)] = 0.0L;
  m.GroupParams[ParamOf(2, 0)] = -0.0L;
  m.GroupParams[ParamOf(3, 0)] = 0.0L;
  EXPECT_TRUE(GroupParametersDiffer(m));
}

struct TextCase {
  const char* name;
  bool fv;
  bool unequal;
  const char* text;
};

TEST(RunawayWarningText, NamesTheCausesInEffect) {
  // All four combinations of the two causes. The FV clause comes before the groups clause, and
  // both sit between the energies and "(see the guide)".
  const TextCase cases[] = {
      {"none", false, false,
       "warning: step 12: kinetic energy has grown from 1.5 to 2.5e+07 (see the guide)."},
      {"FV", true, false,
       "warning: step 12: kinetic energy has grown from 1.5 to 2.5e+07; the FV rules are on "
       "(see the guide)."},
      {"both", true, true,
       "warning: step 12: kinetic energy has grown from 1.5 to 2.5e+07; the FV rules are on; "
       "the groups' parameters differ, so the forces are not reciprocal (see the guide)."},
      {"groups", false, true,
       "warning: step 12: kinetic energy has grown from 1.5 to 2.5e+07; the groups' parameters "
       "differ, so the forces are not reciprocal (see the guide)."},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    Model m = EqualGroups();
    // Changing one parameter of group 3 is enough to make the groups unequal.
    if (c.unequal) m.GroupParams[ParamOf(3, 1)] = 2.719L;
    EXPECT_EQ(RunawayWarningText(12, 1.5L, 2.5e7L, m, c.fv), c.text);
  }
}

}  // namespace
}  // namespace kelvora
