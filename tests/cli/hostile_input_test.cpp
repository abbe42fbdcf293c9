// kelvora-cli against ordinary Linux files a hostile user hands it: pipes,
// devices, folders, link loops, huge files and values, failed output, every
// stopping signal. Each ends with a clear message and nothing written.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "cli_harness.h"

namespace kelvora::cli::testing {
namespace {

namespace fs = std::filesystem;
using S = std::vector<std::string>;

class HostileInput : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    Save(RandomCloud(3, 20), "good.kvl");
    ASSERT_EQ(::mkfifo(PathOf("fifo.kvl").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(PathOf("fifo.csv").c_str(), 0600), 0);
    fs::create_directory(PathOf("dir.kvl"));
    fs::create_symlink("/dev/zero", PathOf("zero.kvl"));
    fs::create_symlink("/dev/zero", PathOf("zero.json"));
    fs::create_symlink("loop2.kvl", PathOf("loop1.kvl"));
    fs::create_symlink("loop1.kvl", PathOf("loop2.kvl"));
  }
  // Runs `shell` (a command line naming the tool as $K) in the folder;
  // standard error is captured, standard output goes where `shell` says.
  CliResult Shell(const std::string& shell) const {
    const std::string errPath = folder_.string() + ".err";
    const std::string command = "cd " + Quoted(folder_.string()) + " && K=" +
                                Quoted(KELVORA_CLI_PATH) + " && (" + shell + ") 2>" +
                                Quoted(errPath);
    const int raw = std::system(command.c_str());
    CliResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = Slurp(errPath);
    fs::remove(errPath);
    return r;
  }
  static const std::vector<std::string>& Fixtures() {
    static const std::vector<std::string> names{"dir.kvl", "fifo.csv", "fifo.kvl", "good.kvl",
                                                "loop1.kvl", "loop2.kvl", "zero.json", "zero.kvl"};
    return names;
  }
};

struct RefusalCase {
  const char* name;
  S args;
  std::string err;
};

class RefusedInput : public HostileInput, public ::testing::WithParamInterface<RefusalCase> {};

// Nothing blocks (a hang fails the test by its time-out), nothing is
// written, and the message says what the input is.
TEST_P(RefusedInput, EndsWithAClearErrorAndWritesNothing) {
  const CliResult r = Cli(GetParam().args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, GetParam().err);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Entries(), Fixtures());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedInput,
    ::testing::Values(
        RefusalCase{"ShowNamedPipe", S{"show", "fifo.kvl"},
                    "kelvora-cli: fifo.kvl: Not a regular file.\n"},
        RefusalCase{"RunNamedPipe", S{"run", "fifo.kvl", "out.kvl", "--steps", "1"},
                    "kelvora-cli: fifo.kvl: Not a regular file.\n"},
        RefusalCase{"ExportNamedPipe", S{"export", "fifo.kvl", "out.csv"},
                    "kelvora-cli: fifo.kvl: Not a regular file.\n"},
        RefusalCase{"ImportNamedPipe", S{"import", "fifo.csv", "out.kvl"},
                    "kelvora-cli: fifo.csv: Not a regular file.\n"},
        RefusalCase{"ShowDeviceZero", S{"show", "zero.kvl"},
                    "kelvora-cli: zero.kvl: Not a regular file.\n"},
        RefusalCase{"ImportDeviceZero", S{"import", "zero.json", "out.kvl"},
                    "kelvora-cli: zero.json: Not a regular file.\n"},
        RefusalCase{"ShowFolder", S{"show", "dir.kvl"}, "kelvora-cli: dir.kvl: Is a directory.\n"},
        RefusalCase{"ShowLinkLoop", S{"show", "loop1.kvl"},
                    "kelvora-cli: loop1.kvl: Too many levels of symbolic links.\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HostileInput, AGigabyteCsvIsRefusedUnread) {
  Put(PathOf("big.csv"), "name,value,hex\n");
  fs::resize_file(PathOf("big.csv"), std::uintmax_t{1} << 30);  // sparse
  const CliResult r = Cli({"import", "big.csv", "out.kvl"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: big.csv: File too large (more than 4 MiB).\n");
  EXPECT_FALSE(Exists("out.kvl"));
}

// Bad values of any size or content are quoted short and escaped, so the
// message is whole and readable.
struct ValueCase {
  const char* name;
  std::string csvDt;  // the dt row of an otherwise empty CSV
  std::string err;
};

class BadValues : public HostileInput, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(BadValues, AreQuotedShortAndEscaped) {
  Put(PathOf("in.csv"), "name,value,hex\n" + GetParam().csvDt + "\n");
  const CliResult r = Cli({"import", "in.csv", "out.kvl"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, GetParam().err);
  EXPECT_FALSE(Exists("out.kvl"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadValues,
    ::testing::Values(
        ValueCase{"NulInsideACell", std::string("dt,1\0" "2,", 7),
                  "kelvora-cli: in.csv, line 2, field 'dt': '1\\x002' is not a valid floating "
                  "point value.\n"},
        ValueCase{"FourMebibyteCell", "dt," + std::string(4000000, '5') + "x,",
                  "kelvora-cli: in.csv, line 2, field 'dt': '" + std::string(80, '5') +
                      "...' is not a valid floating point value.\n"},
        ValueCase{"EscapeSequence", "\x1B[2J,1,",
                  "kelvora-cli: in.csv, line 2, field 'name': '\\x1B[2J' is not dt or a "
                  "parameter A1 .. G3.\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HostileInput, AHugeCommandLineValueIsQuotedShort) {
  // As long as one word of a command line may be.
  const std::string steps = std::string(100000, '9');
  const CliResult r = Cli({"run", "good.kvl", "out.kvl", "--steps", steps});
  EXPECT_EQ(r.status, 2);
  EXPECT_LT(r.err.size(), 600u);
  EXPECT_NE(r.err.find("'" + std::string(80, '9') + "...' is not a valid integer value"),
            std::string::npos)
      << r.err.substr(0, 300);
}

// A JSON object of 200,000 distinct names, the last one given twice: the
// check finds it (the old one compared every pair and took minutes).
TEST_F(HostileInput, DuplicateNamesInAHugeObjectAreFound) {
  std::string json = "{\"dt\": {";
  for (int k = 0; k < 200000; ++k) json += "\"k" + std::to_string(k) + "\":0,";
  json += "\"k7\":0}}";
  Put(PathOf("in.json"), json);
  const CliResult r = Cli({"import", "in.json", "out.kvl"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: in.json, line 1, field 'k7': given twice.\n");
}

// Standard output that cannot take the text: exit 1 with the reason.
struct OutputCase {
  const char* name;
  std::string shell;
  std::string err;
};

class FailedOutput : public HostileInput, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(FailedOutput, IsAFailureWithItsReason) {
  const CliResult r = Shell(GetParam().shell);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FailedOutput,
    ::testing::Values(
        OutputCase{"ShowToFullDisk", "\"$K\" show good.kvl >/dev/full",
                   "kelvora-cli: standard output: Disk full.\n"},
        OutputCase{"HelpToFullDisk", "\"$K\" --help >/dev/full",
                   "kelvora-cli: standard output: Disk full.\n"},
        OutputCase{"CommandHelpToFullDisk", "\"$K\" run --help >/dev/full",
                   "kelvora-cli: standard output: Disk full.\n"},
        // The reader is gone before the tool writes; with SIGPIPE ignored
        // the write fails instead of ending the process.
        OutputCase{"ShowToClosedPipe",
                   "trap '' PIPE; "
                   "{ sleep 0.3; \"$K\" show good.kvl; echo $? >status; } | true; "
                   "exit $(cat status)",
                   "kelvora-cli: standard output: Broken pipe.\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HostileInput, OutputThatFitsStillSucceeds) {
  const CliResult r = Shell("\"$K\" show good.kvl >shown.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Slurp(PathOf("shown.txt")).rfind("dt ", 0), 0u);
  // A command that writes nothing to standard output does not need it.
  const CliResult closed = Shell("\"$K\" square sq.kvl >&-");
  EXPECT_EQ(closed.status, 0);
  EXPECT_EQ(closed.err, "");
}

// Large counts: --every beyond 32 bits is one frame per 2^32 + 1 steps, not
// one per step as a truncated counter would make it.
TEST_F(HostileInput, CountsBeyond32BitsAreKeptWhole) {
  const CliResult r = Cli({"run", "good.kvl", "out.kvl", "--steps", "3", "--trajectory", "t.xyz",
                           "--every", "4294967297", "--quiet"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string xyz = Slurp(PathOf("t.xyz"));
  EXPECT_NE(xyz.find(" step=0 "), std::string::npos) << xyz.substr(0, 200);
  EXPECT_EQ(xyz.find(" step=1 "), std::string::npos);
  const CliResult tooMany =
      Cli({"run", "good.kvl", "out.kvl", "--steps", "9223372036854775808", "--quiet"});
  EXPECT_EQ(tooMany.status, 2);
}

// A run started with SIGHUP ignored, as nohup starts it, outlives a closed
// terminal; a termination request still stops it cleanly.
TEST_F(HostileInput, AnIgnoredHangupStaysIgnored) {
  Save(RandomCloud(7, 100), "in.kvl");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGHUP, SIG_IGN);
    if (::chdir(folder_.c_str()) != 0) ::_exit(99);
    ::execl(KELVORA_CLI_PATH, KELVORA_CLI_PATH, "run", "in.kvl", "out.kvl", "--steps",
            "9000000000", "--trajectory", "run.xyz", "--quiet", static_cast<char*>(nullptr));
    ::_exit(98);
  }
  // Under way once the trajectory is there.
  for (int tries = 0; tries < 500 && Entries().size() <= Fixtures().size() + 1; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(::kill(pid, SIGHUP), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the hangup stopped the run";
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  // The terminating signal saved the run; nothing else was left.
  std::vector<std::string> expected = Fixtures();
  expected.insert(expected.end(), {"in.kvl", "out.kvl", "run.xyz"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
}

}  // namespace
}  // namespace kelvora::cli::testing
