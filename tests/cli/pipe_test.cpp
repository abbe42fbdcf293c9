// "-" for standard input and output in export, import and show: the same
// bytes as through files, the same bounded reading, clear refusals, and a
// reader that goes away ends the command as SIGPIPE's disposition says.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/convert/config_csv.h"
#include "cli/convert/config_json.h"
#include "cli_harness.h"

namespace kelvora::cli::testing {
namespace {

using S = std::vector<std::string>;

// Fixture for every test in this file: each test starts with in.kvl and its CSV and JSON exports
// written through files, and these are the reference that the standard-input and standard-output
// forms must match.
class PipeTest : public CliTest {
 protected:
  void SetUp() override {
    // The base fixture's SetUp runs first because the Save and Cli calls below use its folder.
    CliTest::SetUp();
    Model m = RandomCloud(5, 40);
    // Any path that kept only the decimal would lose bits here, and the byte comparisons in the
    // tests would show it.
    m.GroupParams[A1] = 1.0L / 3;  // a value only the hex keeps exactly
    Save(m, "in.kvl");
    // An ASSERT in SetUp stops the test before its body runs, so no test compares against a
    // missing reference.
    ASSERT_EQ(Cli({"export", "in.kvl", "in.csv"}).status, 0);
    ASSERT_EQ(Cli({"export", "in.kvl", "in.json"}).status, 0);
  }

  // Runs `args` and returns its standard output, requiring success with
  // nothing on standard error.
  std::string OutputOf(const S& args, const std::string& input = "/dev/null") const {
    // The third argument names the file that becomes standard input. The default /dev/null gives
    // end of file at once, so a command that reads standard input by mistake ends instead of
    // waiting.
    const CliResult r = Cli(args, "", input);
    // Printing r.err on failure shows the command's own message beside the status.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
  }
};

TEST_F(PipeTest, ExportWritesToStandardOutputWhatItWritesToAFile) {
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    const std::string file = Slurp(PathOf(std::string("in.") + format));
    // With "-" the format cannot come from a name, so --format supplies it. The bytes must equal
    // the file that SetUp wrote.
    EXPECT_EQ(OutputOf({"export", "in.kvl", "-", "--format", format}), file);
    // A name without .csv or .json takes the format from --format.
    EXPECT_EQ(OutputOf({"export", "in.kvl", "out.txt", "--format", format}), "");
    EXPECT_EQ(Slurp(PathOf("out.txt")), file);
    // The configuration itself from standard input.
    EXPECT_EQ(OutputOf({"export", "-", "-", "--format", format}, "in.kvl"), file);
  }
}

TEST_F(PipeTest, ImportReadsStandardInputAndWritesStandardOutputLikeFiles) {
  // The reference record that every import in the loop must reproduce.
  const std::string record = RecordOf(PathOf("in.kvl"));
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    const std::string in = std::string("in.") + format;
    // Reading "-" needs --format, as the refusal cases show. The record goes to out.kvl, so
    // nothing appears on standard output.
    EXPECT_EQ(OutputOf({"import", "-", "out.kvl", "--format", format}, in), "");
    // MeaningfulBytes is used because the text form does not carry the record's unused bytes.
    EXPECT_EQ(MeaningfulBytes(RecordOf(PathOf("out.kvl"))), MeaningfulBytes(record));
    // Writing the record to "-" needs no --format: the input name gives the text format, and the
    // output is always a record.
    EXPECT_EQ(MeaningfulBytes(OutputOf({"import", in, "-"})), MeaningfulBytes(record));
    // --set must apply in the same way whichever side is streamed.
    EXPECT_EQ(MeaningfulBytes(OutputOf({"import", "-", "-", "--format", format, "--set", "B2=4"},
                                       in)),
              MeaningfulBytes(OutputOf({"import", in, "-", "--set", "B2=4"})));
  }
}

TEST_F(PipeTest, ImportFromStandardInputStillNotesAnEditedValue) {
  std::string csv = Slurp(PathOf("in.csv"));
  const std::string line = "# D3,10,";
  // The ASSERT stops the test if the pattern is absent. Otherwise find would return npos, and
  // replace would throw.
  ASSERT_NE(csv.find(line), std::string::npos);
  // Only the decimal changes to 12 and its hex stays, so the decimal no longer names the stored
  // value.
  csv.replace(csv.find(line), line.size(), "# D3,12,");
  Put(PathOf("edited.csv"), csv);
  const CliResult r = Cli({"import", "-", "out.kvl", "--format", "csv"}, "", "edited.csv");
  // A replacement is a note, not a failure: the status stays 0 and the note is the whole of
  // standard error.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "D3: 12 replaces the stored 10\n");
}

TEST_F(PipeTest, ShowReadsTheConfigurationFromStandardInput) {
  for (const S& options : {S{}, S{"--velocities"}, S{"--stats"}}) {
    S fromFile = {"show", "in.kvl"}, fromStdin = {"show", "-"};
    fromFile.insert(fromFile.end(), options.begin(), options.end());
    fromStdin.insert(fromStdin.end(), options.begin(), options.end());
    // The file form runs with /dev/null on standard input, so the two outputs differ only in where
    // the record came from.
    EXPECT_EQ(OutputOf(fromStdin, "in.kvl"), OutputOf(fromFile));
  }
}

TEST_F(PipeTest, ACommandLinePipeGivesBackTheConfiguration) {
  // jq or Python stand between export and import in real use; here the
  // shell's pipes alone do.
  const std::string shell = "cd " + Quoted(folder_.string()) + " && " + Quoted(KELVORA_CLI_PATH) +
                            " export in.kvl - --format csv | " + Quoted(KELVORA_CLI_PATH) +
                            " import - - --format csv | " + Quoted(KELVORA_CLI_PATH) +
                            " show - --velocities > piped.txt";
  // std::system hands back the status of the shell, and a plain shell pipeline reports only its
  // last command. An earlier stage's failure therefore shows up in the compared output, not here.
  ASSERT_EQ(std::system(shell.c_str()), 0);
  EXPECT_EQ(Slurp(PathOf("piped.txt")), OutputOf({"show", "in.kvl", "--velocities"}));
}

struct PipeRefusal {
  const char* name;
  S args;
  std::string input;  // standard input: a file in the folder or a device
  // Expected exit status. In the cases below, refusals of the options are 2 and failures while
  // reading are 1.
  int status;
  std::string err;    // the first line
};

// Gives each case its name in failure messages instead of a dump of its bytes.
void PrintTo(const PipeRefusal& c, std::ostream* os) { *os << c.name; }

class RefusedStream : public PipeTest, public ::testing::WithParamInterface<PipeRefusal> {};

TEST_P(RefusedStream, IsReportedAndWritesNothing) {
  const PipeRefusal& c = GetParam();
  // The first 100 bytes of a real record: too short to be read whole.
  Put(PathOf("short.kvl"), RecordOf(PathOf("in.kvl")).substr(0, 100));
  Put(PathOf("empty"), "");
  // (4 << 20) + 1 = 4194305 bytes, one past 4 MiB. They are all spaces, so only the size can be at
  // fault.
  Put(PathOf("big.json"), std::string((std::size_t{4} << 20) + 1, ' '));
  // The folder's entries are listed after the inputs are written, so any file the command creates,
  // even a partial one, fails the last check.
  const std::vector<std::string> before = Entries();
  const CliResult r = Cli(c.args, "", c.input);
  EXPECT_EQ(r.status, c.status);
  // Only the first line is compared. If there is no newline, find returns npos, npos + 1 wraps to
  // 0, and the empty result cannot match.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err + "\n");
  EXPECT_EQ(r.out, "");
  // A refused command must leave out.kvl and out.csv uncreated.
  EXPECT_EQ(Entries(), before);
}

// /dev/zero never ends, so its case passes only if reading stops at the 4 MiB limit. A JSON file
// read as CSV fails at the dt field.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedStream,
    ::testing::Values(
        PipeRefusal{"ImportWithoutFormat", S{"import", "-", "out.kvl"}, "in.csv", 2,
                    "kelvora-cli: '-' needs --format csv or --format json"},
        PipeRefusal{"ExportWithoutFormat", S{"export", "in.kvl", "-"}, "/dev/null", 2,
                    "kelvora-cli: '-' needs --format csv or --format json"},
        PipeRefusal{"UnknownFormat", S{"export", "in.kvl", "-", "--format", "xml"}, "/dev/null",
                    2, "kelvora-cli: --format must be csv or json, not 'xml'"},
        PipeRefusal{"FormatContradictsTheName",
                    S{"export", "in.kvl", "out.csv", "--format", "json"}, "/dev/null", 2,
                    "kelvora-cli: --format json contradicts the name 'out.csv'"},
        PipeRefusal{"ImportOfNothing", S{"import", "-", "out.kvl", "--format", "json"}, "empty",
                    1, "kelvora-cli: standard input, line 1: unexpected end of the file."},
        PipeRefusal{"ImportOfTheWrongFormat", S{"import", "-", "out.kvl", "--format", "csv"},
                    "in.json", 1, "kelvora-cli: standard input, line 1, field 'dt': missing."},
        PipeRefusal{"ImportBeyondTheLimit", S{"import", "-", "out.kvl", "--format", "json"},
                    "big.json", 1,
                    "kelvora-cli: standard input: File too large (more than 4 MiB)."},
        PipeRefusal{"ImportOfEndlessInput", S{"import", "-", "out.kvl", "--format", "csv"},
                    "/dev/zero", 1,
                    "kelvora-cli: standard input: File too large (more than 4 MiB)."},
        PipeRefusal{"ShowOfAShortRecord", S{"show", "-"}, "short.kvl", 1,
                    "kelvora-cli: standard input: Read beyond end of file."},
        PipeRefusal{"ExportOfNoRecord", S{"export", "-", "out.csv"}, "/dev/null", 1,
                    "kelvora-cli: standard input: Read beyond end of file."}),
    [](const auto& p) { return std::string(p.param.name); });

// Runs the tool with standard output a pipe whose reader is already gone,
// SIGPIPE at its default or ignored.
struct Ended {
  bool bySignal = false;
  int code = 0;  // the signal or the exit status
  // Everything the child wrote to standard error.
  std::string err;
};

struct ClosedPipeCase {
  const char* name;
  S args;
};

void PrintTo(const ClosedPipeCase& c, std::ostream* os) { *os << c.name; }

class ClosedPipe : public PipeTest, public ::testing::WithParamInterface<ClosedPipeCase> {
 protected:
  // The read end is closed before the fork, so the child's first write to standard output meets a
  // pipe with no reader.
  Ended RunInto(bool ignorePipeSignal) const {
    int ends[2];
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const std::string errPath = PathOf("closed.err");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::signal(SIGPIPE, ignorePipeSignal ? SIG_IGN : SIG_DFL);
      // Standard error goes to a file, so the message can be read after the child has ended.
      const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int null = ::open("/dev/null", O_RDONLY);
      // Exit codes 99 and 98 mark a failure in the child's own setup or in execv. Either would
      // fail the tests' checks on the exit code. _exit keeps the child from running the parent's
      // exit handlers or flushing its copied stdio buffers.
      if (err < 0 || null < 0 || ::chdir(folder_.c_str()) != 0) ::_exit(99);
      ::dup2(ends[1], STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      ::dup2(null, STDIN_FILENO);
      // execv takes non-const char pointers. The strings stay alive in GetParam() until exec
      // replaces the process.
      std::vector<char*> argv = {const_cast<char*>(KELVORA_CLI_PATH)};
      for (const std::string& a : GetParam().args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(KELVORA_CLI_PATH, argv.data());
      ::_exit(98);
    }
    ::close(ends[1]);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    Ended e;
    e.bySignal = WIFSIGNALED(status);
    // WTERMSIG is only meaningful after WIFSIGNALED, and WEXITSTATUS only after a normal exit,
    // hence the choice.
    e.code = e.bySignal ? WTERMSIG(status) : WEXITSTATUS(status);
    e.err = Slurp(errPath);
    std::filesystem::remove(errPath);
    return e;
  }
};

// At its default, SIGPIPE kills the tool at the failing write, before it can print anything.
TEST_P(ClosedPipe, EndsByTheSignalSilentlyWhenItIsAtItsDefault) {
  const Ended e = RunInto(false);
  EXPECT_TRUE(e.bySignal);
  EXPECT_EQ(e.code, SIGPIPE);
  EXPECT_EQ(e.err, "");
}

// Ignored, the write fails with EPIPE instead, and the tool reports it and exits with 1.
TEST_P(ClosedPipe, FailsWithAMessageWhenTheSignalIsIgnored) {
  const Ended e = RunInto(true);
  EXPECT_FALSE(e.bySignal);
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.err, "kelvora-cli: standard output: Broken pipe.\n");
}

// Each of these commands writes to standard output. ImportRecord writes a binary record rather
// than text.
INSTANTIATE_TEST_SUITE_P(
    Commands, ClosedPipe,
    ::testing::Values(ClosedPipeCase{"ExportCsv", S{"export", "in.kvl", "-", "--format", "csv"}},
                      ClosedPipeCase{"ExportJson", S{"export", "in.kvl", "-", "--format", "json"}},
                      ClosedPipeCase{"ImportRecord", S{"import", "in.json", "-"}},
                      ClosedPipeCase{"Show", S{"show", "in.kvl", "--velocities"}},
                      ClosedPipeCase{"ShowStats", S{"show", "in.kvl", "--stats"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora::cli::testing
