// The CSV and JSON inputs the fuzzers found interesting, imported again on
// every test run.

#include "replay/corpus_replay.h"
#include "targets/fuzz_targets.h"

namespace kelvora::fuzz {
namespace {

TEST_P(CorpusReplayTest, EveryKeptInputPasses) { ReplayCorpus(GetParam()); }

INSTANTIATE_TEST_SUITE_P(CliImport, CorpusReplayTest,
                         ::testing::Values(CorpusCase{"csv_import", FuzzCsvImport},
                                           CorpusCase{"json_import", FuzzJsonImport}),
                         [](const auto& p) { return std::string(p.param.target); });

}  // namespace
}  // namespace kelvora::fuzz
