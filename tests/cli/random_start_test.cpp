// The seeded random start: pinned values, computed outside the program with
// exact rational arithmetic from mt19937_64's draws (its first draw for the
// seed 5489 is the 14514284786278117030 the generator is known by), so a
// change of generator, conversion or draw order fails here; and the layout
// the help describes.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "kelvora/extended_text.h"
#include "kelvora/random_start.h"
#include "kelvora/run_stats.h"

namespace kelvora::cli::testing {
namespace {

// One seed and the bits of slot 1 that MakeRandomStart must produce from it, all other options
// left at their defaults.
struct KnownAnswer {
  const char* name;
  std::uint64_t seed;
  // Slot 1's x, y, z, vx, vy, vz with the default box 3 and speed 0.2.
  std::array<const char*, 6> hex;
};

// Gives each case its name in failure messages.
void PrintTo(const KnownAnswer& c, std::ostream* os) { *os << c.name; }

class RandomKnownAnswer : public ::testing::TestWithParam<KnownAnswer> {};

// Any change in how draws become values shows up here as different hex, even when the values are
// close.
TEST_P(RandomKnownAnswer, FirstSlotHasThePinnedBits) {
  const KnownAnswer& c = GetParam();
  // Only the seed is set, so the box and speed are the defaults named in the hex comment.
  RandomStartOptions o;
  o.seed = c.seed;
  const Model m = MakeRandomStart(o);
  const std::array<Extended, 6> got = {m.PosX[1], m.PosY[1], m.PosZ[1],
                                       m.VelX[1], m.VelY[1], m.VelZ[1]};
  for (std::size_t k = 0; k < got.size(); ++k) {
    // The index k tells which of x, y, z, vx, vy, vz is wrong.
    EXPECT_EQ(ExtendedToHex(got[k]), c.hex[k]) << "value " << k;
  }
}

// The seeds cover the generator's well-known default, zero, and the largest 64-bit seed, so the
// ends of the seed range are pinned too.
INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomKnownAnswer,
    ::testing::Values(
        KnownAnswer{"Seed5489", 5489,
                    {"3FFEDC474B56E4E40BF2", "BFFEBFA18FA95CA7D2AC", "3FFEA1CBA62403AD07E8",
                     "3FFCB6F4837BAF8E85B7", "BFFCC4E8154543729853", "BFFA9BCEEE72C7905440"}},
        KnownAnswer{"Seed0", 0,
                    {"BFFF82A3AC574F1D35A3", "3FFFBCFBD7BA5D617650", "BFFFB0CE34DC17B3A2EA",
                     "3FFA9FBC39B1F8E652C0", "3FF98A8F342959F51567", "BFFCB5632954D1002350"}},
        KnownAnswer{"LargestSeed", 18446744073709551615u,
                    {"BFFFB60C9048CA06536A", "3FFEA75B33132897CFCC", "BFFFB13C6E655A2FF99E",
                     "3FF7B7E679B84C176133", "3FFCB2DF7DEC57F2EFBD", "3FF89FEEF7A2F229451A"}}),
    [](const auto& p) { return std::string(p.param.name); });

// A count of present taons and, where listed, the exact slots RandomStartSlots must choose.
struct SlotCase {
  int present;
  std::vector<int> slots;  // empty: checked by count and spacing only
};

// Cases are told apart in messages by their count.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.present; }

class RandomSlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(RandomSlots, AreSpreadEvenlyOverTheGroups) {
  const SlotCase& c = GetParam();
  // The slots chosen for the requested count of present taons.
  const std::vector<int> slots = RandomStartSlots(c.present);
  if (!c.slots.empty()) {
    EXPECT_EQ(slots, c.slots);
  }
  // The size is checked with ASSERT before indexing, and it is also checked for cases with no
  // listed slots.
  ASSERT_EQ(slots.size(), static_cast<std::size_t>(c.present));
  std::array<int, 4> perGroup{};
  // The startup model serves only to map each slot to its group through GroupOf.
  Model shape = StartupModel();
  for (std::size_t k = 0; k < slots.size(); ++k) {
    // Slots run from 1 to MaxTaons; every loop in this file starts at 1.
    ASSERT_GE(slots[k], 1);
    ASSERT_LE(slots[k], MaxTaons);
    if (k > 0) {
      // Strictly increasing, so no slot is chosen twice.
      EXPECT_GT(slots[k], slots[k - 1]);
    }
    // GroupOf returns 1 to 3 here, and index 0 of perGroup stays unused, matching the zero in
    // share.
    ++perGroup[GroupOf(shape, slots[k])];
  }
  // Group shares 50 : 30 : 20 of the 100 slots, each within one taon.
  const std::array<int, 4> share = {0, 50, 30, 20};
  for (int g = 1; g <= 3; ++g) {
    // For 33 present, the expected counts are 16.5, 9.9 and 6.6, and each group's count may differ
    // from these by at most 1.
    EXPECT_NEAR(perGroup[g], c.present * share[g] / 100.0, 1.0) << "group " << g;
  }
}

// Cases with empty slot lists are checked only by count, order and group share. Counts 0 and 100
// cover the ends.
INSTANTIATE_TEST_SUITE_P(Counts, RandomSlots,
                         ::testing::Values(SlotCase{0, {}}, SlotCase{1, {1}},
                                           SlotCase{3, {1, 34, 67}},
                                           SlotCase{10, {1, 11, 21, 31, 41, 51, 61, 71, 81, 91}},
                                           SlotCase{7, {}}, SlotCase{33, {}}, SlotCase{50, {}},
                                           SlotCase{99, {}}, SlotCase{100, {}}),
                         [](const auto& p) { return "Present" + std::to_string(p.param.present); });

// Fifty gives every other slot from 1, and 100 gives all MaxTaons slots in order.
TEST(RandomStart, FiftyPresentAreTheOddSlotsAndHundredAreAll) {
  std::vector<int> odd, all;
  for (int i = 1; i <= MaxTaons; ++i) {
    all.push_back(i);
    if (i % 2 == 1) odd.push_back(i);
  }
  EXPECT_EQ(RandomStartSlots(50), odd);
  EXPECT_EQ(RandomStartSlots(100), all);
}

struct BoundsCase {
  std::uint64_t seed;
  int present;
  Extended box, speed;
};

TEST(RandomStart, TaonsLieInTheBoxWithBoundedVelocitiesAndAbsentSlotsAreZero) {
  const std::vector<BoundsCase> cases = {
      {1, 100, 3, 0.2L}, {2, 37, 10, 5}, {3, 64, 0.001L, 1e-6L}, {4, 100, 0, 0}};
  for (const BoundsCase& c : cases) {
    // Positional initialisation of RandomStartOptions: seed, present, box, speed.
    const Model m = MakeRandomStart({c.seed, c.present, c.box, c.speed});
    const std::vector<int> slots = RandomStartSlots(c.present);
    int present = 0;
    for (int i = 1; i <= MaxTaons; ++i) {
      const bool wanted = std::find(slots.begin(), slots.end(), i) != slots.end();
      ASSERT_EQ(m.TaonPresent[i], wanted ? 1 : 0) << "slot " << i;
      present += wanted;
      for (const TaonField& f : TaonFields) {
        // f.values points at one array member of Model, so this reads that field's value for slot
        // i.
        const Extended v = (m.*f.values)[i];
        // Positions are told from velocities by comparing member pointers, because they have
        // different limits.
        const bool position = f.values == &Model::PosX || f.values == &Model::PosY ||
                              f.values == &Model::PosZ;
        if (!wanted) {
          // An absent slot must hold zero in every field, checked with SameBits rather than ==.
          EXPECT_TRUE(SameBits(v, 0)) << f.name << i;
        } else if (position) {
          // Inclusive limits: a box of 3 allows -1.5 to 1.5.
          EXPECT_TRUE(-c.box / 2 <= v && v <= c.box / 2) << f.name << i << " = " << double(v);
        } else {
          // Each velocity component, not the speed of the whole vector, must lie within the limit:
          // -0.2 to 0.2 for the default.
          EXPECT_TRUE(-c.speed <= v && v <= c.speed) << f.name << i << " = " << double(v);
        }
      }
    }
    // The count of present slots must match the one requested.
    EXPECT_EQ(present, c.present);
  }
}

TEST(RandomStart, HasTheEasySquaresParametersDtAndReadyCopies) {
  // Positional options again: seed 9, all 100 present, box 3, speed 0.2.
  const Model m = MakeRandomStart({9, 100, 3, 0.2L});
  const Model square = EasySquare();
  for (int p = 0; p < ParamCount; ++p) {
    EXPECT_TRUE(SameBits(m.GroupParams[p], square.GroupParams[p])) << ParamName(p);
  }
  EXPECT_TRUE(SameBits(m.Dt, 0.001L));
  // TaonCount is MaxTaons, as these tests expect.
  EXPECT_EQ(m.TaonCount, MaxTaons);
  for (int i = 1; i <= MaxTaons; ++i) {
    // NextPosX, SceneZ and NextVelY are checked as samples of the copies, which must equal the
    // values they copy.
    EXPECT_TRUE(SameBits(m.NextPosX[i], m.PosX[i]) && SameBits(m.SceneZ[i], m.PosZ[i]) &&
                SameBits(m.NextVelY[i], m.VelY[i]))
        << "slot " << i;
  }
}

TEST(RandomStart, UsesTheWholeDrawSoNeighbouringSeedsAndSlotsDiffer) {
  // Distinct values everywhere: a draw reused or a conversion that drops
  // bits would make some equal.
  const Model a = MakeRandomStart({41, 100, 3, 0.2L});
  // Seeds 41 and 42 are neighbours. All 100 slots are present, so no absent slot adds a shared
  // zero.
  const Model b = MakeRandomStart({42, 100, 3, 0.2L});
  std::vector<std::string> seen;
  for (int i = 1; i <= MaxTaons; ++i) {
    for (const TaonField& f : TaonFields) {
      seen.push_back(ExtendedToHex((a.*f.values)[i]));
      seen.push_back(ExtendedToHex((b.*f.values)[i]));
    }
  }
  // After sorting, any repeated value sits beside its twin, so adjacent_find returning end means
  // every value is distinct.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

}  // namespace
}  // namespace kelvora::cli::testing

namespace kelvora::cli::testing {
namespace {

// --zero-momentum, pinned with the same exact arithmetic outside the
// program: each velocity of the plain start, the sums in slot order each
// rounded to 64 significant bits, one rounded division, one rounded
// subtraction; the momentum is the run log's sum of the results.
struct ZeroMomentumCase {
  const char* name;
  std::uint64_t seed;
  int present;
  // Three sampled slots whose velocities are pinned.
  std::array<int, 3> slots;
  std::array<std::array<const char*, 3>, 3> velocities;  // vx, vy, vz of each slot
  // The expected momentum sums from ComputeRunStats, compared bit for bit.
  std::array<const char*, 3> momentum;
};

void PrintTo(const ZeroMomentumCase& c, std::ostream* os) { *os << c.name; }

class ZeroMomentum : public ::testing::TestWithParam<ZeroMomentumCase> {};

TEST_P(ZeroMomentum, TakesAwayTheMeanVelocityToThePinnedBits) {
  const ZeroMomentumCase& c = GetParam();
  RandomStartOptions o;
  o.seed = c.seed;
  o.present = c.present;
  // The same seed without the option: the start from which only the velocities may differ.
  const Model plain = MakeRandomStart(o);
  o.zeroMomentum = true;
  const Model m = MakeRandomStart(o);
  for (std::size_t k = 0; k < c.slots.size(); ++k) {
    const int i = c.slots[k];
    EXPECT_EQ(ExtendedToHex(m.VelX[i]), c.velocities[k][0]) << "vx" << i;
    EXPECT_EQ(ExtendedToHex(m.VelY[i]), c.velocities[k][1]) << "vy" << i;
    EXPECT_EQ(ExtendedToHex(m.VelZ[i]), c.velocities[k][2]) << "vz" << i;
    // The step starts from the copies: they follow.
    EXPECT_EQ(ExtendedToHex(m.NextVelX[i]), c.velocities[k][0]) << "next vx" << i;
  }
  // The momentum is compared as the run statistics report it, not recomputed here.
  const RunStats s = ComputeRunStats(m, 0);
  EXPECT_EQ(ExtendedToHex(s.MomentumX), c.momentum[0]);
  EXPECT_EQ(ExtendedToHex(s.MomentumY), c.momentum[1]);
  EXPECT_EQ(ExtendedToHex(s.MomentumZ), c.momentum[2]);
  // Only the velocities change.
  for (int i = 1; i <= MaxTaons; ++i) {
    EXPECT_EQ(ExtendedToHex(m.PosX[i]), ExtendedToHex(plain.PosX[i])) << i;
    EXPECT_EQ(m.TaonPresent[i], plain.TaonPresent[i]) << i;
  }
}

// With one present taon, slot 1 is the only slot chosen (as SlotCase{1, {1}} shows), so the sample
// repeats it.
INSTANTIATE_TEST_SUITE_P(
    Seeds, ZeroMomentum,
    ::testing::Values(
        ZeroMomentumCase{"Seed42AllPresent", 42, 100, {1, 51, 100},
                         {{{"BFFC895305F69622BCA2", "3FFC9D5B9FD6880C95C9", "BFFCA6C123309B3C9A00"},
                           {"3FFCAAE0457C68846E17", "BFFC966DED96FB6AAF79", "BFFBD3A305120B6CEF7D"},
                           {"3FF9C79D63357C4FD6C3", "BFF9A64AB8C220D9BBEE", "3FF9FD8C06B002D9049A"}}},
                         {"BFC1A500000000000000", "BFBCC000000000000000", "3FBED000000000000000"}},
        ZeroMomentumCase{"Seed7ThirtyPresent", 7, 30, {1, 51, 97},
                         {{{"3FFCBE9D4E32F55BBC26", "BFFC85FA562D93BF090D", "BFFCB45A0F9455538040"},
                           {"BFFC82A857DFCCCE7E41", "3FFBB4E33BF2DAF6C87F", "3FFCB340330FDE46A8E3"},
                           {"3FFCCD558F0F228CC008", "3FF9C488BCE5F63F943C", "3FFCCB0047B80AD0BCD3"}}},
                         {"BFBEC000000000000000", "3FC08000000000000000", "3FBD8000000000000000"}},
        // One taon is its own mean: it comes to rest at +0.
        ZeroMomentumCase{"OneTaonComesToRest", 0, 1, {1, 1, 1},
                         {{{"00000000000000000000", "00000000000000000000", "00000000000000000000"},
                           {"00000000000000000000", "00000000000000000000", "00000000000000000000"},
                           {"00000000000000000000", "00000000000000000000", "00000000000000000000"}}},
                         {"00000000000000000000", "00000000000000000000", "00000000000000000000"}}),
    [](const auto& p) { return std::string(p.param.name); });

// No taon present: nothing to average, and nothing goes wrong.
TEST(ZeroMomentumStart, WithNoTaonPresentIsThePlainStart) {
  // With no taon present there is no count to divide by. The test requires velocities identical to
  // the plain start, which rules out any NaN from the average.
  RandomStartOptions o;
  o.seed = 3;
  o.present = 0;
  const Model plain = MakeRandomStart(o);
  o.zeroMomentum = true;
  const Model m = MakeRandomStart(o);
  for (int i = 1; i <= MaxTaons; ++i) EXPECT_EQ(ExtendedToHex(m.VelX[i]), ExtendedToHex(plain.VelX[i]));
}

// The option of the command gives the start above, and --set comes after it.
TEST_F(CliTest, RandomZeroMomentumOptionWritesThatStart) {
  // --set is applied after --zero-momentum, so vx3 ends up at exactly 0.5 rather than 0.5 less the
  // mean.
  const CliResult r = Cli({"random", "z.kvl", "--seed", "42", "--zero-momentum", "--set", "vx3=0.5"});
  ASSERT_EQ(r.status, 0) << r.err;
  RandomStartOptions o;
  o.seed = 42;
  o.zeroMomentum = true;
  Model expected = MakeRandomStart(o);
  expected.VelX[3] = 0.5L;
  // The copies must follow the edited value, as they do in the record the command writes.
  SyncTaonCopies(expected, 3);
  EXPECT_EQ(MeaningfulBytes(RecordOf(PathOf("z.kvl"))), MeaningfulBytes(RecordBytes(expected)));
}

}  // namespace
}  // namespace kelvora::cli::testing
