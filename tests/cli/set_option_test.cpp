// --set on the command line of every command that takes it, and the random
// command: each writes what the model with the same change written directly
// holds, bit for bit.

#include <functional>

#include "cli/convert/config_csv.h"
#include "cli_harness.h"
#include "kelvora/random_start.h"

namespace kelvora::cli::testing {
namespace {

using S = std::vector<std::string>;

// One command using --set or the random options, the input files it needs beforehand, and a
// function that builds the model its output must match.
struct SetCase {
  const char* name;
  std::function<void(const std::string& folder)> prepare;  // writes the input files
  S args;
  std::string out;                    // the file the command writes
  std::function<Model()> expected;    // the model OUT must hold
};

// Lets googletest print a case by its name instead of its raw bytes.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

Model SmallCloud() { return RandomCloud(11, 30); }

// Takes the model by value, so the change applies to a copy and the caller's model stays
// unchanged.
Model Changed(Model m, const std::function<void(Model&)>& change) {
  change(m);
  return m;
}

class SetOption : public CliTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetOption, WritesTheChangedConfiguration) {
  const SetCase& c = GetParam();
  // prepare writes its files into the test's folder before the command runs. NoInput writes
  // nothing.
  c.prepare(folder_.string());
  const CliResult r = Cli(c.args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  Model expected = c.expected();
  // Only the meaningful bytes are compared, so differences in the record's other bytes are
  // ignored.
  EXPECT_EQ(MeaningfulBytes(RecordOf(PathOf(c.out))), MeaningfulBytes(RecordBytes(expected)));
}

const auto NoInput = [](const std::string&) {};

INSTANTIATE_TEST_SUITE_P(
    Commands, SetOption,
    ::testing::Values(
        SetCase{"SquareParameterAndPositionInHex", NoInput,
                S{"square", "sq.kvl", "--set", "A1=0.5", "--set=x1=0x4000C000000000000000"},
                "sq.kvl",
                [] {
                  return Changed(EasySquare(), [](Model& m) {
                    m.GroupParams[A1] = 0.5L;
                    // Only taon 1's x changes. Its y and z are passed back as they were.
                    PlaceTaon(m, 1, 3, m.PosY[1], m.PosZ[1]);
                  });
                }},
        SetCase{"SquareAddsATaon", NoInput,
                S{"square", "sq.kvl", "--set", "present5=1", "--set", "x5=0.1", "--set", "w5=-2"},
                "sq.kvl",
                [] {
                  // present5, x5 and w5 together must give what PlaceTaon gives with every other
                  // value 0.
                  return Changed(EasySquare(),
                                 [](Model& m) { PlaceTaon(m, 5, 0.1L, 0, 0, 0, 0, -2); });
                }},
        SetCase{"ImportDtAndPresence",
                [](const std::string& folder) { Put(folder + "/in.csv", ConfigToCsv(SmallCloud())); },
                S{"import", "in.csv", "out.kvl", "--set", "dt=0.25", "--set", "present2=7"},
                "out.kvl",
                [] {
                  return Changed(SmallCloud(), [](Model& m) {
                    m.Dt = 0.25L;
                    // Presence is expected to be stored as given, 7, not turned into 1.
                    m.TaonPresent[2] = 7;
                  });
                }},
        SetCase{"RandomWithAParameter", NoInput,
                S{"random", "r.kvl", "--seed", "7", "--present", "20", "--set", "G2=40"}, "r.kvl",
                [] {
                  // The fields run in the order seed, present, box, speed. Here 3 and 0.2 are the
                  // box and speed the command uses when they are not given, and the next case
                  // shows 100 as the default present count.
                  return Changed(MakeRandomStart({7, 20, 3, 0.2L}),
                                 [](Model& m) { m.GroupParams[G2] = 40; });
                }},
        SetCase{"RandomBoxAndSpeed", NoInput,
                S{"random", "r.kvl", "--seed", "18446744073709551615", "--box", "0.5", "--speed",
                  "0x3FFF8000000000000000"},
                "r.kvl", [] { return MakeRandomStart({18446744073709551615u, 100, 0.5L, 1}); }},
        SetCase{"RunOfNoStepsKeepsTheChange",
                [](const std::string& folder) {
                  Model m = SmallCloud();
                  // The input is written with WriteConfigRecord directly, not through the CLI.
                  WriteConfigRecord(m, folder + "/in.kvl");
                },
                S{"run", "in.kvl", "out.kvl", "--steps", "0", "--quiet", "--set", "vz3=1.5"},
                "out.kvl",
                [] {
                  return Changed(SmallCloud(), [](Model& m) {
                    m.VelZ[3] = 1.5L;
                    // Changing VelZ alone is not enough. The expected model also runs
                    // SyncTaonCopies for taon 3, to match what the zero-step run writes.
                    SyncTaonCopies(m, 3);
                  });
                }}),
    [](const auto& p) { return std::string(p.param.name); });

// A change given with --set takes effect before the first step: the run
// equals the run of a file that holds the change.
TEST_F(CliTest, RunStartsFromTheChangedConfiguration) {
  const Model cloud = SmallCloud();
  Save(cloud, "in.kvl");
  // edited.kvl holds by hand what the --set list below gives: the new A2, taon 60 at (0.3, -0.2,
  // 0.1) with zero velocity, and dt 0.002.
  Save(Changed(cloud, [](Model& m) {
         m.GroupParams[A2] = -0.5L;
         PlaceTaon(m, 60, 0.3L, -0.2L, 0.1L);
         m.Dt = 0.002L;
       }),
       "edited.kvl");
  const S steps = {"--steps", "20", "--quiet"};
  S viaSet = {"run", "in.kvl", "a.kvl", "--set", "A2=-0.5", "--set", "present60=1", "--set",
              "x60=0.3", "--set", "y60=-0.2", "--set", "z60=0.1", "--set", "vx60=0", "--set",
              "vy60=0", "--set", "vz60=0", "--set", "dt=0.002"};
  viaSet.insert(viaSet.end(), steps.begin(), steps.end());
  S viaFile = {"run", "edited.kvl", "b.kvl"};
  viaFile.insert(viaFile.end(), steps.begin(), steps.end());
  S viaDt = {"run", "in.kvl", "c.kvl", "--dt", "0.002"};
  viaDt.insert(viaDt.end(), steps.begin(), steps.end());
  S viaSetDt = {"run", "in.kvl", "d.kvl", "--set", "dt=0.002"};
  viaSetDt.insert(viaSetDt.end(), steps.begin(), steps.end());
  // Four runs: the set list, the edited file, --dt, and --set dt. Runs a and b must agree, c and d
  // must agree, and a must differ from c because a also changes A2 and adds taon 60.
  for (const S& args : {viaSet, viaFile, viaDt, viaSetDt}) {
    const CliResult r = Cli(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  EXPECT_EQ(MeaningfulBytes(RecordOf(PathOf("a.kvl"))), MeaningfulBytes(RecordOf(PathOf("b.kvl"))));
  EXPECT_EQ(MeaningfulBytes(RecordOf(PathOf("c.kvl"))), MeaningfulBytes(RecordOf(PathOf("d.kvl"))));
  EXPECT_NE(MeaningfulBytes(RecordOf(PathOf("a.kvl"))), MeaningfulBytes(RecordOf(PathOf("c.kvl"))));
}

TEST_F(CliTest, RandomGivesTheSameBytesForTheSameArgumentsOnly) {
  // Slot 1 is left empty here and filled with each output name.
  const S base = {"random", "", "--seed", "12345", "--present", "40"};
  const auto write = [&](const std::string& out, const S& extra) {
    S args = base;
    args[1] = out;
    args.insert(args.end(), extra.begin(), extra.end());
    const CliResult r = Cli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return RecordOf(PathOf(out));
  };
  const std::string first = write("a.kvl", {});
  EXPECT_EQ(write("b.kvl", {}), first);
  EXPECT_NE(write("c.kvl", {"--box", "3.5"}), first);
  EXPECT_NE(write("d.kvl", {"--speed", "0.1"}), first);
  // A seed one higher must already change the bytes.
  S otherSeed = {"random", "e.kvl", "--seed", "12346", "--present", "40"};
  ASSERT_EQ(Cli(otherSeed).status, 0);
  EXPECT_NE(RecordOf(PathOf("e.kvl")), first);
  // The default run must equal MakeRandomStart with box 3 and speed 0.2, comparing the whole
  // record, not only its meaningful bytes.
  Model expected = MakeRandomStart({12345, 40, 3, 0.2L});
  EXPECT_EQ(first, RecordBytes(expected));
}

}  // namespace
}  // namespace kelvora::cli::testing
