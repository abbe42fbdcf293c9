// The runaway warning of run and resume: once, at the first step whose
// kinetic energy passes the threshold, even with --quiet, and at the same
// step with the same words when the run is split by a checkpoint.

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "cli/convert/csv_cells.h"
#include "cli_harness.h"
#include "common/version_one_checkpoint.h"
#include "kelvora/checkpoint.h"
#include "kelvora/config_file.h"
#include "kelvora/config_record.h"
#include "kelvora/extended_text.h"
#include "kelvora/run_stats.h"
#include "kelvora/runaway_watch.h"

namespace kelvora::cli::testing {
namespace {

using S = std::vector<std::string>;

// A random start of seed 42 with the FV rules on passes 10^6 times its
// start energy at step 43, with or without A3=1.25. Fifty steps hold that
// step and the splits up to 5 steps past it; each step of 100 taons costs,
// most of all under the sanitizers.
constexpr char Steps[] = "50";

class RunawayWarningTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    ASSERT_EQ(Cli({"random", "in.kvl", "--seed", "42"}).status, 0);
  }

  CliResult Run(const S& extra) const {
    S args = {"run", "in.kvl", "out.kvl", "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Cli(args);
  }

  // The warning the log of every step says is due: the first step whose
  // kinetic energy exceeds 10^6 times that of step 0 (or 10^6), in the
  // words of the core's text for the configuration in.kvl.
  std::string ExpectedFromLog(const std::string& log, bool fv) const {
    const std::vector<CsvLine> lines = SplitCsvLines(Slurp(PathOf(log)));
    EXPECT_GT(lines.size(), 2u);
    if (lines.size() < 2) return "";
    const Extended initial = KineticOf(lines[1]);
    const Extended threshold = RunawayFactor * (initial > 1 ? initial : Extended(1));
    for (std::size_t row = 2; row < lines.size(); ++row) {
      const Extended kinetic = KineticOf(lines[row]);
      if (kinetic > threshold) {
        const std::int64_t step = std::stoll(SplitCsvCells(lines[row].text)[0]);
        return RunawayWarningText(step, initial, kinetic, LoadedModel("in.kvl"), fv) + "\n";
      }
    }
    return "";
  }

  static Extended KineticOf(const CsvLine& line) {
    return ExtendedFromDecimal(SplitCsvCells(line.text).at(2));
  }

  Model LoadedModel(const std::string& name) const {
    Model m = StartupModel();
    EXPECT_EQ(ReadConfigRecord(m, PathOf(name)).outcome, ReadOutcome::Loaded);
    UnpackConfigRecord(m);
    return m;
  }
};

// One line, in the documented shape, at the step the log shows the
// threshold passed; the run goes on to its end and exits 0.
TEST_F(RunawayWarningTest, WarnsOnceAtTheStepTheLogShows) {
  const CliResult r = Run({"--steps", Steps, "--log", "l.csv", "--log-every", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string expected = ExpectedFromLog("l.csv", true);
  ASSERT_NE(expected, "") << "the run did not run away";
  EXPECT_EQ(r.err, expected);
  EXPECT_TRUE(std::regex_match(
      r.err, std::regex("warning: step [1-9][0-9]*: kinetic energy has grown from [0-9.e+-]+ to "
                        "[0-9.e+-]+; the FV rules are on \\(see the guide\\)\\.\n")))
      << r.err;
  // Every step was done: the log's last row is the target step.
  const std::vector<CsvLine> lines = SplitCsvLines(Slurp(PathOf("l.csv")));
  EXPECT_EQ(SplitCsvCells(lines.back().text)[0], Steps);
}

// Without --quiet the closing line follows the warning; the warning is the
// same either way.
TEST_F(RunawayWarningTest, QuietDoesNotSilenceIt) {
  const CliResult quiet = Run({"--steps", Steps});
  const CliResult loud = Cli({"run", "in.kvl", "loud.kvl", "--steps", Steps});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  ASSERT_EQ(loud.status, 0) << loud.err;
  ASSERT_NE(quiet.err, "");
  EXPECT_EQ(loud.err.rfind(quiet.err, 0), 0u) << loud.err;
  EXPECT_NE(loud.err.find(" steps in "), std::string::npos) << loud.err;
}

// The causes named are those in effect: unequal groups add theirs.
TEST_F(RunawayWarningTest, NamesUnequalGroupsAsACause) {
  const CliResult r = Run({"--steps", Steps, "--set", "A3=1.25", "--log", "l.csv", "--log-every", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_NE(r.err, "") << "the run did not run away";
  EXPECT_NE(r.err.find("; the FV rules are on; the groups' parameters differ, so the forces are "
                       "not reciprocal (see the guide).\n"),
            std::string::npos)
      << r.err;
}

// Runs that stay calm say nothing: the same start without the FV rules,
// and the easy square.
TEST_F(RunawayWarningTest, CalmRunsSayNothing) {
  const CliResult noFv = Run({"--steps", Steps, "--no-fv"});
  EXPECT_EQ(noFv.status, 0);
  EXPECT_EQ(noFv.err, "");
  Save(EasySquare(), "square.kvl");
  const CliResult square = Cli({"run", "square.kvl", "out.kvl", "--steps", Steps, "--quiet"});
  EXPECT_EQ(square.status, 0);
  EXPECT_EQ(square.err, "");
}

// Split before the warning step, the resume gives the unbroken run's line;
// split after it, the resume says nothing more. Either way the result is
// the unbroken run's.
TEST_F(RunawayWarningTest, AResumedRunWarnsAsTheUnbrokenOne) {
  const CliResult whole = Run({"--steps", Steps, "--log", "l.csv", "--log-every", "1"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string err = whole.err;
  std::smatch step;
  ASSERT_TRUE(std::regex_search(err, step, std::regex("step ([0-9]+):")));
  const long long warned = std::stoll(step[1]);
  ASSERT_GT(warned, 2);
  const struct {
    const char* name;
    long long first;  // steps before the split
    std::string resumedErr;
  } cases[] = {{"BeforeTheWarning", warned - 1, whole.err},
               {"JustAfterIt", warned, ""},
               {"LongAfterIt", warned + 5, ""}};
  for (const auto& c : cases) {
    std::filesystem::remove(PathOf("c.ckpt"));
    const CliResult first = Cli({"run", "in.kvl", "part.kvl", "--steps", std::to_string(c.first),
                                 "--checkpoint", "c.ckpt", "--quiet"});
    ASSERT_EQ(first.status, 0) << c.name << ": " << first.err;
    EXPECT_EQ(first.err, c.first >= warned ? whole.err : "") << c.name;
    const CliResult rest = Cli({"resume", "c.ckpt", "part.kvl", "--steps",
                                std::to_string(std::stoll(Steps) - c.first), "--quiet"});
    ASSERT_EQ(rest.status, 0) << c.name << ": " << rest.err;
    EXPECT_EQ(rest.err, c.resumedErr) << c.name;
    EXPECT_EQ(Slurp(PathOf("part.kvl")), Slurp(PathOf("out.kvl"))) << c.name;
  }
}

// A checkpoint of the second format knows no start energy: the resumed run
// measures the growth from the step it goes on from, as its help says.
TEST_F(RunawayWarningTest, AnOlderCheckpointMeasuresFromItsOwnStep) {
  ASSERT_EQ(Cli({"run", "in.kvl", "part.kvl", "--steps", "1", "--checkpoint", "c.ckpt", "--quiet"})
                .status,
            0);
  std::string bytes = Slurp(PathOf("c.ckpt"));
  constexpr std::size_t RunawayBytes = 1 + ExtendedBytes + 8;
  bytes.erase(bytes.size() - 4 - RunawayBytes, RunawayBytes);
  bytes[8] = 2;
  const auto crc = static_cast<std::uint32_t>(crc32(
      0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size() - 4)));
  bytes.replace(bytes.size() - 4, 4, kelvora::testing::LittleEndianBytes(crc, 4));
  Put(PathOf("c.ckpt"), bytes);
  const Checkpoint old = DecodeCheckpoint(bytes);
  ASSERT_EQ(old.Version, 2u);
  // Six significant digits, as the help says the warning writes them.
  char atOne[64];
  std::snprintf(atOne, sizeof atOne, "%.6Lg", ComputeRunStats(old.State, 1).KineticEnergy);
  // Measured from step 1 the run still passes the threshold at step 43.
  const CliResult resumed = Cli({"resume", "c.ckpt", "part.kvl", "--steps", Steps, "--quiet"});
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  std::smatch from;
  const std::string err = resumed.err;
  ASSERT_TRUE(std::regex_search(err, from, std::regex("grown from (\\S+) to "))) << err;
  EXPECT_EQ(from[1], atOne);
}

}  // namespace
}  // namespace kelvora::cli::testing
