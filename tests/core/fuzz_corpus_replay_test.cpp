// The inputs the fuzzers found interesting, run again on every test run so
// that a change that breaks one of them is seen without fuzzing.

#include "replay/corpus_replay.h"
#include "targets/fuzz_targets.h"

namespace kelvora::fuzz {
namespace {

TEST_P(CorpusReplayTest, EveryKeptInputPasses) { ReplayCorpus(GetParam()); }

INSTANTIATE_TEST_SUITE_P(CoreReaders, CorpusReplayTest,
                         ::testing::Values(CorpusCase{"config_reader", FuzzConfigReader},
                                           CorpusCase{"number_text", FuzzNumberText},
                                           CorpusCase{"start_file", FuzzStartFile}),
                         [](const auto& p) { return std::string(p.param.target); });

}  // namespace
}  // namespace kelvora::fuzz
