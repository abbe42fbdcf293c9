// Standard error that goes away during a run (`2>&1 | head`, a tee killed
// by the same Ctrl+C): the run goes on and saves as usual, with its usual
// exit status, instead of dying of SIGPIPE; standard output keeps SIGPIPE.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cli/standard_error.h"
#include "cli_harness.h"

namespace kelvora::cli::testing {
namespace {

using S = std::vector<std::string>;

// Starts the tool in `folder` with `args`, its standard error the write end
// of the pipe `fds` and, with `closeStdout`, no standard output (`>&-`).
pid_t StartCli(const std::string& folder, const S& args, const int fds[2], bool closeStdout) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(99);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    if (closeStdout) ::close(STDOUT_FILENO);
    std::vector<char*> argv = {const_cast<char*>(KELVORA_CLI_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(KELVORA_CLI_PATH, argv.data());
    ::_exit(98);
  }
  ::close(fds[1]);
  return pid;
}

// When the reader of standard error goes away.
enum class Reader { GoneAtStart, GoneAfterFirstLine };

struct ClosedCase {
  const char* name;
  S args;
  Reader reader;
  const char* waitFor;  // a file whose making is the moment to interrupt; empty: none
  int status;
  std::vector<const char*> made;
};

class ClosedStandardError : public CliTest, public ::testing::WithParamInterface<ClosedCase> {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    Save(EasySquare(), "in.kvl");
    Put(PathOf("grid.toml"), "steps = 200\ncheckpoint_every = 50\n[start]\nfile = \"in.kvl\"\n"
                             "[[axis]]\nname = \"dt\"\nvalues = [\"0.001\", \"0.0011\", "
                             "\"0.0012\", \"0.0013\"]\n");
    ASSERT_EQ(Cli({"run", "in.kvl", "half.kvl", "--steps", "100", "--checkpoint", "c.ckpt",
                   "--quiet"})
                  .status,
              0);
  }

  // Runs the case with standard error a pipe whose reader goes away as the
  // case says; returns the wait status.
  int Run(const ClosedCase& c) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = StartCli(folder_, c.args, fds, false);
    if (c.reader == Reader::GoneAfterFirstLine) {
      char ch = 0;
      while (::read(fds[0], &ch, 1) == 1 && ch != '\n') {
      }
    }
    ::close(fds[0]);
    if (*c.waitFor != '\0') {
      for (int tries = 0; tries < 1000 && !Exists(c.waitFor); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ::kill(pid, SIGINT);
    }
    int raw = 0;
    return ::waitpid(pid, &raw, 0) == pid ? raw : -1;
  }
};

TEST_P(ClosedStandardError, TheRunGoesOnAndSaves) {
  const ClosedCase& c = GetParam();
  const int raw = Run(c);
  ASSERT_TRUE(WIFEXITED(raw)) << "died of signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
  EXPECT_EQ(WEXITSTATUS(raw), c.status);
  for (const char* name : c.made) EXPECT_TRUE(Exists(name)) << name;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder_)) {
    EXPECT_EQ(e.path().filename().string().find(".kelvora-"), std::string::npos) << e.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedStandardError,
    ::testing::Values(
        ClosedCase{"Run", S{"run", "in.kvl", "out.kvl", "--steps", "30"}, Reader::GoneAtStart, "",
                   0, {"out.kvl"}},
        ClosedCase{"Resume", S{"resume", "c.ckpt", "out.kvl", "--steps", "30"},
                   Reader::GoneAtStart, "", 0, {"out.kvl"}},
        ClosedCase{"RunInterrupted",
                   S{"run", "in.kvl", "out.kvl", "--steps", "2000000000", "--checkpoint", "r.ckpt",
                     "--checkpoint-every", "20"},
                   Reader::GoneAtStart, "r.ckpt", 130, {"out.kvl", "r.ckpt"}},
        ClosedCase{"SweepJobs", S{"sweep", "grid.toml", "--jobs", "2"}, Reader::GoneAtStart, "", 0,
                   {"grid.d/task-0000/result.csv", "grid.d/task-0003/result.csv"}},
        ClosedCase{"SweepJobsAfterTheFirstTask", S{"sweep", "grid.toml", "--jobs", "1"},
                   Reader::GoneAfterFirstLine, "", 0,
                   {"grid.d/task-0000/result.csv", "grid.d/task-0003/result.csv"}}),
    [](const auto& p) { return std::string(p.param.name); });

// A closed standard output (`>&-`) is named in the program's words.
TEST_F(CliTest, AClosedStandardOutputIsFileNotOpen) {
  Save(EasySquare(), "in.kvl");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = StartCli(folder_, {"export", "in.kvl", "-", "--format", "csv"}, fds, true);
  std::string err;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) {
    err.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int raw = 0;
  ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
  EXPECT_EQ(err, "kelvora-cli: standard output: File not open.\n");
}

// In this process: a write to a standard error nobody reads fails, is
// remembered, and leaves SIGPIPE neither pending nor ignored.
TEST(StandardError, AClosedReaderIsALostStreamNotASignal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const int saved = ::dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(::dup2(fds[1], STDERR_FILENO), STDERR_FILENO);
  ::close(fds[1]);
  ::close(fds[0]);
  const bool written = WriteStandardError("nobody reads this\n");
  const bool lost = StandardErrorLost();
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  EXPECT_FALSE(written);
  EXPECT_TRUE(lost);
  sigset_t pending;
  sigemptyset(&pending);
  ASSERT_EQ(::sigpending(&pending), 0);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL) << "standard output still ends by SIGPIPE";
}

}  // namespace
}  // namespace kelvora::cli::testing
