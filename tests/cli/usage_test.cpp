// Command-line mistakes (exit status 2 with the usage line), --help, and
// file errors (exit status 1 with the program's I/O text and the path).

#include <sys/stat.h>

#include <cctype>

#include "cli/usage.h"
#include "cli_harness.h"
#include "kelvora/run_stats.h"

namespace kelvora::cli::testing {
namespace {

// One row of the mistake table: the arguments, the text expected right after "kelvora-cli: " on
// the first line of standard error, and the command whose usage line and help hint must follow. An
// empty command stands for the general usage, which names <command>.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string what;     // first line after "kelvora-cli: "
  std::string command;  // whose usage line follows
};

// Lets gtest show a failing parameter by its case name rather than as the raw bytes of the struct.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// Joins the harness fixture with a UsageCase parameter, so each table row runs as its own test.
class UsageMistake : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageMistake, GivesStatus2WithTheUsageLine) {
  const UsageCase& c = GetParam();
  // A valid in.kvl exists in every case, so each error must come from the arguments and not from a
  // missing input. The final check on the folder then shows that nothing was written beside it.
  Save(EasySquare(), "in.kvl");
  const CliResult r = Cli(c.args);
  // Status 2 and empty standard output tell a command-line mistake apart from file errors, which
  // give status 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Both texts follow c.command. For "run" the hint is "Try 'kelvora-cli run --help'.", and for an
  // empty command it is "Try 'kelvora-cli --help'." with no doubled space.
  const std::string usage = "usage: kelvora-cli " + (c.command.empty() ? "<command>" : c.command);
  const std::string tryHelp =
      "Try 'kelvora-cli " + (c.command.empty() ? "" : c.command + " ") + "--help'.\n";
  // find('\n') + 1 keeps the first line with its newline. If there is no newline, npos + 1 wraps
  // to 0 and substr gives an empty string, so the comparison fails.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "kelvora-cli: " + c.what + "\n");
  // The leading newline makes the usage line start a line of its own instead of matching inside
  // the message.
  EXPECT_NE(r.err.find("\n" + usage), std::string::npos) << r.err;
  EXPECT_TRUE(r.err.ends_with(tryHelp)) << r.err;
  // Only the input saved above may be left in the folder.
  EXPECT_EQ(Entries(), std::vector<std::string>{"in.kvl"});
}

using S = std::vector<std::string>;

// The last lambda turns each row's name into the test name, so names must be unique and valid
// gtest identifiers. The table covers parsing (non-numbers, values out of range either way,
// options given twice) and the rules checked after parsing (required options, bounds, options that
// need each other).
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageMistake,
    ::testing::Values(
        UsageCase{"NoCommand", S{}, "no command given", ""},
        UsageCase{"UnknownCommand", S{"walk"}, "unknown command 'walk'", ""},
        UsageCase{"RunWithoutSteps", S{"run", "in.kvl", "out.kvl"}, "--steps N is required", "run"},
        UsageCase{"RunStepsNotANumber", S{"run", "in.kvl", "out.kvl", "--steps", "ten"},
                  "--steps: 'ten' is not a valid integer value", "run"},
        UsageCase{"RunNegativeSteps", S{"run", "in.kvl", "out.kvl", "--steps=-1"},
                  "--steps must be at least 0", "run"},
        UsageCase{"RunStepsWithoutValue", S{"run", "in.kvl", "out.kvl", "--steps"},
                  "option '--steps' needs a value", "run"},
        UsageCase{"RunStepsTwice", S{"run", "in.kvl", "out.kvl", "--steps", "1", "--steps", "2"},
                  "option '--steps' given twice", "run"},
        UsageCase{"RunDtNotANumber", S{"run", "in.kvl", "out.kvl", "--steps", "1", "--dt", "0,5"},
                  "--dt: '0,5' is not a valid floating point value", "run"},
        UsageCase{"RunDtOverflows", S{"run", "in.kvl", "out.kvl", "--steps", "1", "--dt", "1e5000"},
                  "--dt: '1e5000' is out of range", "run"},
        UsageCase{"RunDtRoundsToZero",
                  S{"run", "in.kvl", "out.kvl", "--steps", "1", "--dt", "1e-5000"},
                  "--dt: '1e-5000' is out of range", "run"},
        UsageCase{"RunEveryWithoutTrajectory",
                  S{"run", "in.kvl", "out.kvl", "--steps", "1", "--every", "2"},
                  "--every needs --trajectory", "run"},
        UsageCase{"RunEveryZero",
                  S{"run", "in.kvl", "out.kvl", "--steps", "1", "--trajectory", "t.xyz",
                    "--every", "0"},
                  "--every must be at least 1", "run"},
        UsageCase{"RunNegativeThreads", S{"run", "in.kvl", "out.kvl", "--steps", "1", "--threads", "-2"},
                  "--threads must be at least 0", "run"},
        UsageCase{"RunUnknownOption", S{"run", "in.kvl", "out.kvl", "--steps", "1", "--fast"},
                  "unknown option '--fast'", "run"},
        UsageCase{"RunFlagWithValue", S{"run", "in.kvl", "out.kvl", "--steps", "1", "--cool=yes"},
                  "option '--cool' takes no value", "run"},
        UsageCase{"RunMissingOut", S{"run", "in.kvl", "--steps", "1"}, "missing OUT.kvl", "run"},
        UsageCase{"ShowExtraArgument", S{"show", "in.kvl", "more"}, "unexpected argument 'more'",
                  "show"},
        UsageCase{"ShowShortOption", S{"show", "-v", "in.kvl"}, "unknown option '-v'", "show"},
        UsageCase{"ExportUnknownFormat", S{"export", "in.kvl", "out.txt"},
                  "'out.txt' does not end in .csv or .json", "export"},
        UsageCase{"ImportUnknownFormat", S{"import", "in.xml", "out.kvl"},
                  "'in.xml' does not end in .csv or .json", "import"},
        UsageCase{"ImportMissingOut", S{"import", "in.csv"}, "missing OUT.kvl", "import"},
        UsageCase{"SquareMissingOut", S{"square"}, "missing OUT.kvl", "square"},
        UsageCase{"RunDtTwice",
                  S{"run", "in.kvl", "out.kvl", "--steps", "1", "--dt", "0.1", "--set", "dt=0.2"},
                  "--dt and --set dt= cannot be given together", "run"},
        UsageCase{"RunSetUnknownName",
                  S{"run", "in.kvl", "out.kvl", "--steps", "1", "--set", "E1=1"},
                  "--set 'E1': unknown name (dt, A1..G3, or x, y, z, vx, vy, vz or present with a "
                  "slot number, e.g. x12)",
                  "run"},
        UsageCase{"SquareSetBadValue", S{"square", "sq.kvl", "--set", "B2=two"},
                  "--set 'B2': 'two' is not a valid floating point value", "square"},
        UsageCase{"SquareSetWithoutValue", S{"square", "sq.kvl", "--set"},
                  "option '--set' needs a value", "square"},
        UsageCase{"ImportSetNoEquals", S{"import", "in.csv", "out.kvl", "--set", "A1"},
                  "--set 'A1' is not NAME=VALUE", "import"},
        UsageCase{"ImportSetTwiceUnderTwoNames",
                  S{"import", "in.csv", "out.kvl", "--set", "u3=1", "--set", "vx3=2"},
                  "--set 'vx3' given twice", "import"},
        UsageCase{"ResumeSet", S{"resume", "cp", "out.kvl", "--set", "A1=1", "--set", "A2=1"},
                  "--set cannot be used with resume: the checkpoint fixes the run's settings and "
                  "outputs",
                  "resume"},
        UsageCase{"RandomWithoutSeed", S{"random", "r.kvl"}, "--seed S is required", "random"},
        UsageCase{"RandomSeedNegative", S{"random", "r.kvl", "--seed=-1"},
                  "--seed: '-1' is not a whole number from 0 to 18446744073709551615", "random"},
        UsageCase{"RandomSeedBeyond64Bits", S{"random", "r.kvl", "--seed", "18446744073709551616"},
                  "--seed: '18446744073709551616' is not a whole number from 0 to "
                  "18446744073709551615",
                  "random"},
        UsageCase{"RandomSeedWithSpace", S{"random", "r.kvl", "--seed", " 1"},
                  "--seed: ' 1' is not a whole number from 0 to 18446744073709551615", "random"},
        UsageCase{"RandomTooManyPresent", S{"random", "r.kvl", "--seed", "1", "--present", "101"},
                  "--present must be at most 100", "random"},
        UsageCase{"RandomNegativeBox", S{"random", "r.kvl", "--seed", "1", "--box", "-1"},
                  "--box must be a finite number, 0 or more", "random"},
        UsageCase{"RandomInfiniteSpeed", S{"random", "r.kvl", "--seed", "1", "--speed", "inf"},
                  "--speed must be a finite number, 0 or more", "random"},
        UsageCase{"RandomNanBoxInHex",
                  S{"random", "r.kvl", "--seed", "1", "--box", "0x7FFFC000000000000000"},
                  "--box must be a finite number, 0 or more", "random"},
        UsageCase{"RandomShortHexSpeed", S{"random", "r.kvl", "--seed", "1", "--speed", "0x3FFF"},
                  "--speed: '0x3FFF' is not 20 hexadecimal digits after 0x", "random"},
        UsageCase{"RandomMissingOut", S{"random", "--seed", "1"}, "missing OUT.kvl", "random"}),
    [](const auto& p) { return std::string(p.param.name); });

// The parameter is the whole argument list given to the tool.
class Help : public CliTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(Help, PrintsTheUsageLineOnStandardOutput) {
  const std::vector<std::string>& args = GetParam();
  // Help is not an error: it gives status 0 with nothing on standard error.
  const CliResult r = Cli(args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // A lone "--help" expects the general usage with <command>. With more arguments, args[0] is the
  // command, so "run a.kvl b.kvl --steps 5 -h" must still print run's usage even though other
  // arguments come first.
  const std::string command = args.size() > 1 ? args[0] : "<command>";
  EXPECT_TRUE(r.out.starts_with("usage: kelvora-cli " + command)) << r.out;
  // An empty folder shows that help is printed before any input is read or any output created.
  EXPECT_TRUE(Entries().empty()) << "--help does nothing else";
}

// Names are built from the arguments by the lambda below, for example "run a.kvl --help" becomes
// run_a_kvl_help.
INSTANTIATE_TEST_SUITE_P(Cases, Help,
                         ::testing::Values(S{"--help"}, S{"run", "--help"},
                                           S{"run", "a.kvl", "b.kvl", "--steps", "5", "-h"},
                                           S{"show", "--help"}, S{"export", "--help"},
                                           S{"import", "--help"}, S{"square", "--help"},
                                           S{"random", "--help"}),
                         // "run a.kvl --help" -> run_a_kvl_help
                         [](const ::testing::TestParamInfo<std::vector<std::string>>& p) {
                           std::string name;
                           for (const std::string& arg : p.param) {
                             // Leading dashes are dropped. An argument made only of dashes would
                             // make find_first_not_of return npos, and substr then throws, so
                             // every argument in the table needs some other character.
                             std::string word = arg.substr(arg.find_first_not_of('-'));
                             for (char& c : word) {
                               // The cast to unsigned char is needed because isalnum is undefined
                               // for negative char values. Dots and other signs become '_', so
                               // "a.kvl" gives "a_kvl".
                               if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             // Joins the words with '_'. For example, S{"run", "--help"} gives
                             // "run_help" and S{"--help"} gives "help".
                             name += (name.empty() ? "" : "_") + word;
                           }
                           return name;
                         });

// Both converters' help must show the literal sample number and mention "hex", since their files
// use that number form.
TEST_F(CliTest, ImportAndExportHelpDescribeTheNumberForm) {
  for (const char* command : {"import", "export"}) {
    const CliResult r = Cli({command, "--help"});
    EXPECT_NE(r.out.find("3FFF8000000000000000"), std::string::npos) << command;
    EXPECT_NE(r.out.find("hex"), std::string::npos) << command;
  }
}

// Every command that accepts --set must document it and list the example name present12. Resume
// refuses --set, so its help must not list that example.
TEST_F(CliTest, HelpOfEveryCommandTakingSetDescribesItsNames) {
  for (const char* command : {"run", "import", "square", "random"}) {
    const CliResult r = Cli({command, "--help"});
    EXPECT_NE(r.out.find("--set NAME=VALUE"), std::string::npos) << command;
    EXPECT_NE(r.out.find("present12"), std::string::npos) << command;
  }
  EXPECT_EQ(Cli({"resume", "--help"}).out.find("present12"), std::string::npos);
}

// Fixed phrases of random's help must appear word for word. The top-level help must list random as
// an entry indented by two spaces.
TEST_F(CliTest, RandomHelpNamesTheGeneratorAndTheDefaults) {
  const CliResult r = Cli({"random", "--help"});
  for (const char* text : {"std::mt19937_64", "r / 2^64", "(default 100)", "(default 3)",
                           "(default 0.2)", "dt is 0.001", "A 1, B 2.718"}) {
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  }
  EXPECT_NE(Cli({"--help"}).out.find("  random "), std::string::npos);
}

// One row of the file-error table: the arguments, the whole expected standard error, and any names
// the folder should gain beside the three prepared entries.
struct FileCase {
  const char* name;
  std::vector<std::string> args;
  std::string err;
  std::vector<std::string> entriesAfter;
};

// Prints the row by name, as for UsageCase.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class FileFailure : public CliTest, public ::testing::WithParamInterface<FileCase> {};

// The folder holds good.kvl, short.kvl (one byte short of a record) and
// the folder dir.
TEST_P(FileFailure, GivesStatus1WithTheTextAndPath) {
  const FileCase& c = GetParam();
  Save(EasySquare(), "good.kvl");
  // short.kvl is good.kvl cut to ConfigRecordSize - 1 bytes, so reading one record runs past its
  // end.
  Put(PathOf("short.kvl"), Slurp(PathOf("good.kvl")).substr(0, ConfigRecordSize - 1));
  // dir serves as both an input and an output target in the rows. If it cannot be made, the case
  // stops here, because its checks would mean nothing.
  ASSERT_EQ(::mkdir(PathOf("dir").c_str(), 0755), 0);
  const CliResult r = Cli(c.args);
  // Status 1 with the exact text and an empty standard output separates a file error from a usage
  // mistake.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.out, "");
  // Every row leaves entriesAfter empty, so a failed command may create nothing, not even a
  // partial out.kvl. Sorting keeps the expected list independent of the order of the names.
  std::vector<std::string> expected{"dir", "good.kvl", "short.kvl"};
  expected.insert(expected.end(), c.entriesAfter.begin(), c.entriesAfter.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
}

// Each message has the form "kelvora-cli: PATH: TEXT.\n", with the path exactly as given. For
// example, "none/out.json" appears as typed, and a missing parent folder reads as "File not
// found".
INSTANTIATE_TEST_SUITE_P(
    Cases, FileFailure,
    ::testing::Values(
        FileCase{"RunMissingIn", S{"run", "none.kvl", "out.kvl", "--steps", "1"},
                 "kelvora-cli: none.kvl: File not found.\n", {}},
        FileCase{"RunShortIn", S{"run", "short.kvl", "out.kvl", "--steps", "1"},
                 "kelvora-cli: short.kvl: Read beyond end of file.\n", {}},
        FileCase{"RunInIsAFolder", S{"run", "dir", "out.kvl", "--steps", "1"},
                 "kelvora-cli: dir: Is a directory.\n", {}},
        FileCase{"RunOutIsAFolder", S{"run", "good.kvl", "dir", "--steps", "1"},
                 "kelvora-cli: dir: Is a directory.\n", {}},
        FileCase{"ShowShortIn", S{"show", "short.kvl"},
                 "kelvora-cli: short.kvl: Read beyond end of file.\n", {}},
        FileCase{"ExportShortIn", S{"export", "short.kvl", "out.csv"},
                 "kelvora-cli: short.kvl: Read beyond end of file.\n", {}},
        FileCase{"ExportIntoMissingFolder", S{"export", "good.kvl", "none/out.json"},
                 "kelvora-cli: none/out.json: File not found.\n", {}},
        FileCase{"ImportMissingIn", S{"import", "none.csv", "out.kvl"},
                 "kelvora-cli: none.csv: File not found.\n", {}},
        FileCase{"SquareIntoMissingFolder", S{"square", "none/sq.kvl"},
                 "kelvora-cli: none/sq.kvl: File not found.\n", {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CliTest, VersionNamesTheProjectVersion) {
  // --version takes no command and, like help, exits with 0.
  const CliResult r = Cli({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The output is a single line: the program name, one space, the KELVORA_PROJECT_VERSION string,
  // then a newline.
  EXPECT_EQ(r.out, std::string("kelvora-cli ") + KELVORA_PROJECT_VERSION + "\n");
  EXPECT_TRUE(Entries().empty()) << "--version does nothing else";
}

}  // namespace
}  // namespace kelvora::cli::testing

namespace kelvora::cli {
namespace {

// Every column of the run log has its own line in run's help (and so in
// the man page made from it), and the runaway warning is described there.
TEST(RunHelp, ListsEveryLogColumnAndTheRunawayWarning) {
  // Reads the help text through HelpText directly, without starting the tool.
  const std::string help = HelpText("run");
  std::string header = RunStatsHeader;
  // The loop runs while at <= size, so the column after the last comma is still checked. find
  // returns npos there, and min clamps it to size. With "step,E": at 0 gives comma 4 and "step";
  // at 5 gives comma 6 and "E"; at becomes 7 and the loop ends.
  for (std::size_t at = 0; at <= header.size();) {
    const std::size_t comma = std::min(header.find(',', at), header.size());
    const std::string column = header.substr(at, comma - at);
    // Each column must begin its own help line, indented two spaces and followed by a space. A
    // name that only appears inside another line's text does not count.
    EXPECT_NE(help.find("\n  " + column + " "), std::string::npos) << column;
    at = comma + 1;
  }
  // The runaway threshold, its --quiet behaviour, the warning's wording and its two optional
  // endings must all appear verbatim.
  for (const char* words : {"10^6 x max(E0, 1)", "even with --quiet",
                            "warning: step K: kinetic energy has grown from E0 to E",
                            "'; the FV rules are on'",
                            "'; the groups' parameters differ, so the forces are not reciprocal'"}) {
    EXPECT_NE(help.find(words), std::string::npos) << words;
  }
}

}  // namespace
}  // namespace kelvora::cli
