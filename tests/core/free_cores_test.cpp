/*
 * Checks how many cores are left for a run in three ways. FreeCoresBetween is tested on two
 * CPU-time samples, and ParseCpuLine on the summary line of the kernel's CPU statistics. FreeCores
 * is tested on the live machine, where only its bounds can be checked.
 */
#include "core/free_cores.h"

#include <gtest/gtest.h>

#include <thread>

namespace kelvora {
namespace {

struct FreeCase {
  const char* name;
  CoreSample before, after;
  int systemCores, cores;
  int expected;
};

void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.name; }

// 2 cores for one second at 100 ticks a second: 200 ticks in all.
const FreeCase FreeCases[] = {
    {"Quiet", {1000, 500, 0}, {1200, 698, 0}, 2, 2, 2},
    {"OnlyThisProcessBusy", {1000, 500, 10}, {1200, 500, 210}, 2, 2, 2},
    {"TwoBusyLoopsBesideUs", {1000, 500, 0}, {1200, 500, 40}, 2, 2, 1},
    {"OneBusyLoop", {1000, 500, 0}, {1200, 600, 0}, 2, 2, 1},
    {"OneBusyLoopAndUsOnOneCore", {1000, 500, 0}, {1200, 500, 100}, 2, 2, 1},
    {"UnderHalfACoreBusy", {1000, 500, 0}, {1200, 660, 0}, 2, 2, 2},
    {"OverHalfACoreBusy", {1000, 500, 0}, {1200, 640, 0}, 2, 2, 1},
    {"EightCoresThreeBusy", {0, 0, 0}, {800, 500, 0}, 8, 8, 5},
    {"FewerUsableThanInTheSystem", {0, 0, 0}, {800, 700, 0}, 8, 4, 3},
    {"NoTimePassed", {1000, 500, 0}, {1000, 500, 0}, 2, 2, 2},
    {"CounterWentBack", {1000, 500, 0}, {900, 400, 0}, 2, 2, 2},
    {"OwnTimeAboveBusyTime", {1000, 500, 0}, {1200, 600, 150}, 2, 2, 2},
};

class FreeCoresBetweenSamples : public ::testing::TestWithParam<FreeCase> {};

// Ticks per core are the growth of the total divided by systemCores. The busy ticks, less this
// process's own (the third field), are rounded to cores and taken from cores, leaving at least one
// free. For example, 800 ticks on 8 cores with idle up 700 gives 100 busy ticks, one core, so 4 −
// 1 = 3. Busy time of 0.4 core rounds to none and 0.6 core to one. Own time above the busy time,
// no elapsed time, or a counter going back all leave every core free.
TEST_P(FreeCoresBetweenSamples, CountsTheCoresOthersLeave) {
  const FreeCase& c = GetParam();
  EXPECT_EQ(FreeCoresBetween(c.before, c.after, c.systemCores, c.cores), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Samples, FreeCoresBetweenSamples, ::testing::ValuesIn(FreeCases),
                         [](const ::testing::TestParamInfo<FreeCase>& p) { return p.param.name; });

TEST(ParseCpuLine, TakesTotalAndIdleFromTheFirstLine) {
  // Total sums all ten fields, giving 468, and idle is the fourth and fifth fields, 400 + 5.
  const auto s = ParseCpuLine("cpu  10 2 30 400 5 6 7 8 0 0");
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->Total, 468u);
  EXPECT_EQ(s->Idle, 405u);
  // Old kernels give only user, nice, system and idle.
  const auto old = ParseCpuLine("cpu 1 2 3 4");
  ASSERT_TRUE(old.has_value());
  EXPECT_EQ(old->Total, 10u);
  EXPECT_EQ(old->Idle, 4u);
}

TEST(ParseCpuLine, RefusesWhatIsNotTheSumLine) {
  for (const char* text : {"", "cpu0 1 2 3 4 5", "intr 1 2 3", "cpu 1 2 3", "cpu x 2 3 4"}) {
    EXPECT_FALSE(ParseCpuLine(text).has_value()) << text;
  }
}

// Whatever the machine is doing, the default stays within 1 .. cores.
TEST(FreeCores, StaysWithinOneAndTheCores) {
  for (int cores : {1, 2, 4}) {
    const int free = FreeCores(cores);
    EXPECT_GE(free, 1);
    EXPECT_LE(free, cores);
  }
}

}  // namespace
}  // namespace kelvora
