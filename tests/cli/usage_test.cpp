// Command-line mistakes (exit status 2 with the usage line), --help, and
// file errors (exit status 1 with the program's I/O text and the path).

#include <sys/stat.h>

#include <cctype>

#include "cli_harness.h"

namespace kelvora::cli::testing {
namespace {

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string what;     // first line after "kelvora-cli: "
  std::string command;  // whose usage line follows
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageMistake : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageMistake, GivesStatus2WithTheUsageLine) {
  const UsageCase& c = GetParam();
  Save(EasySquare(), "in.kvl");
  const CliResult r = Cli(c.args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  const std::string usage = "usage: kelvora-cli " + (c.command.empty() ? "<command>" : c.command);
  const std::string tryHelp =
      "Try 'kelvora-cli " + (c.command.empty() ? "" : c.command + " ") + "--help'.\n";
  EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "kelvora-cli: " + c.what + "\n");
  EXPECT_NE(r.err.find("\n" + usage), std::string::npos) << r.err;
  EXPECT_TRUE(r.err.ends_with(tryHelp)) << r.err;
  EXPECT_EQ(Entries(), std::vector<std::string>{"in.kvl"});
}

using S = std::vector<std::string>;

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
        UsageCase{"SquareMissingOut", S{"square"}, "missing OUT.kvl", "square"}),
    [](const auto& p) { return std::string(p.param.name); });

class Help : public CliTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(Help, PrintsTheUsageLineOnStandardOutput) {
  const std::vector<std::string>& args = GetParam();
  const CliResult r = Cli(args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string command = args.size() > 1 ? args[0] : "<command>";
  EXPECT_TRUE(r.out.starts_with("usage: kelvora-cli " + command)) << r.out;
  EXPECT_TRUE(Entries().empty()) << "--help does nothing else";
}

INSTANTIATE_TEST_SUITE_P(Cases, Help,
                         ::testing::Values(S{"--help"}, S{"run", "--help"},
                                           S{"run", "a.kvl", "b.kvl", "--steps", "5", "-h"},
                                           S{"show", "--help"}, S{"export", "--help"},
                                           S{"import", "--help"}, S{"square", "--help"}),
                         // "run a.kvl --help" -> run_a_kvl_help
                         [](const ::testing::TestParamInfo<std::vector<std::string>>& p) {
                           std::string name;
                           for (const std::string& arg : p.param) {
                             std::string word = arg.substr(arg.find_first_not_of('-'));
                             for (char& c : word) {
                               if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             name += (name.empty() ? "" : "_") + word;
                           }
                           return name;
                         });

TEST_F(CliTest, ImportAndExportHelpDescribeTheNumberForm) {
  for (const char* command : {"import", "export"}) {
    const CliResult r = Cli({command, "--help"});
    EXPECT_NE(r.out.find("3FFF8000000000000000"), std::string::npos) << command;
    EXPECT_NE(r.out.find("hex"), std::string::npos) << command;
  }
}

struct FileCase {
  const char* name;
  std::vector<std::string> args;
  std::string err;
  std::vector<std::string> entriesAfter;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class FileFailure : public CliTest, public ::testing::WithParamInterface<FileCase> {};

// The folder holds good.kvl, short.kvl (one byte short of a record) and
// the folder dir.
TEST_P(FileFailure, GivesStatus1WithTheTextAndPath) {
  const FileCase& c = GetParam();
  Save(EasySquare(), "good.kvl");
  Put(PathOf("short.kvl"), Slurp(PathOf("good.kvl")).substr(0, ConfigRecordSize - 1));
  ASSERT_EQ(::mkdir(PathOf("dir").c_str(), 0755), 0);
  const CliResult r = Cli(c.args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.out, "");
  std::vector<std::string> expected{"dir", "good.kvl", "short.kvl"};
  expected.insert(expected.end(), c.entriesAfter.begin(), c.entriesAfter.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
}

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
                 "kelvora-cli: dir: File access denied.\n", {}},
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
  const CliResult r = Cli({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, std::string("kelvora-cli ") + KELVORA_PROJECT_VERSION + "\n");
  EXPECT_TRUE(Entries().empty()) << "--version does nothing else";
}

}  // namespace
}  // namespace kelvora::cli::testing
