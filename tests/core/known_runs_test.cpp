/*
 * Recomputes each known run and compares every resulting value's 80-bit pattern, as hex, with the
 * stored one, so a change in any single bit fails. A run with nothing stored fails before it is
 * computed. A count that differs from the stored one stops the run before any value is compared.
 */
#include "core/known_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvora::testing {
namespace {

class KnownRunTest : public ::testing::TestWithParam<KnownRun> {};

TEST_P(KnownRunTest, GivesTheStoredBits) {
  const KnownRun& run = GetParam();
  const std::vector<std::string> stored = StoredRun(run.Name);
  ASSERT_FALSE(stored.empty()) << "no stored values for " << run.Name;
  const std::vector<Extended> outcome = run.Outcome();
  ASSERT_EQ(outcome.size(), stored.size());
  for (std::size_t i = 0; i < outcome.size(); ++i) {
    // The index and decimal value go beside the hex so that a mismatch can be read and located.
    EXPECT_EQ(Hex(outcome[i]), stored[i]) << "value " << i << " (" << outcome[i] << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, KnownRunTest, ::testing::ValuesIn(KnownRuns()),
                         [](const ::testing::TestParamInfo<KnownRun>& p) {
                           return std::string(p.param.Name);
                         });

}  // namespace
}  // namespace kelvora::testing
