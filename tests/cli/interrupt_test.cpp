// Ctrl+C, SIGTERM or another stopping signal during a run far too long to
// finish: the tool stops between two steps, saves OUT and whole trajectory
// frames, and leaves no temporary file behind. A run killed outright may lose its unsaved steps
// but leaves nothing a later run trips over.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "cli_harness.h"

namespace kelvora::cli::testing {
namespace {

class EndlessRunTest : public CliTest {
 protected:
  // Starts a run far too long to finish, with a trajectory, in the folder.
  pid_t StartLongRun() {
    Save(RandomCloud(7, 100), "in.kvl");
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(folder_.c_str()) != 0) ::_exit(99);
      ::execl(KELVORA_CLI_PATH, KELVORA_CLI_PATH, "run", "in.kvl", "out.kvl", "--steps",
              "2000000000", "--trajectory", "run.xyz", "--quiet", static_cast<char*>(nullptr));
      ::_exit(98);
    }
    return pid;
  }

  // Waits until the run has written its first frame.
  bool RunIsUnderWay() const {
    for (int tries = 0; tries < 500; ++tries) {
      if (Exists("run.xyz") && !Slurp(PathOf("run.xyz")).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

class RunInterrupt : public EndlessRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(RunInterrupt, SavesOutAndWholeFramesAndLeavesNothingElse) {
  const pid_t pid = StartLongRun();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(RunIsUnderWay());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(::kill(pid, GetParam()), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the run died of its signal instead of stopping";
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"in.kvl", "out.kvl", "run.xyz"}));
  // Whole frames: each is a count line, a comment line and 100 taon lines.
  const std::string xyz = Slurp(PathOf("run.xyz"));
  EXPECT_EQ(std::count(xyz.begin(), xyz.end(), '\n') % 102, 0);
  EXPECT_EQ(xyz.back(), '\n');
}

// Ctrl+C, kill, a closed terminal, Ctrl+Backslash and the user signals all
// stop a run the same way.
INSTANTIATE_TEST_SUITE_P(Signals, RunInterrupt,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2),
                         [](const ::testing::TestParamInfo<int>& p) {
                           switch (p.param) {
                             case SIGINT: return std::string("Interrupt");
                             case SIGTERM: return std::string("Terminate");
                             case SIGHUP: return std::string("Hangup");
                             case SIGQUIT: return std::string("Quit");
                             case SIGUSR1: return std::string("User1");
                             default: return std::string("User2");
                           }
                         });

TEST_F(EndlessRunTest, AKilledRunLeavesNoTemporaryAndTheNextRunStartsAfresh) {
  const pid_t pid = StartLongRun();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(RunIsUnderWay());
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The trajectory grows in place: what was written stays, nothing hidden.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"in.kvl", "run.xyz"}));

  const CliResult r =
      Cli({"run", "in.kvl", "out.kvl", "--steps", "1", "--trajectory", "run.xyz", "--quiet"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Entries(), (std::vector<std::string>{"in.kvl", "out.kvl", "run.xyz"}));
  const std::string xyz = Slurp(PathOf("run.xyz"));
  EXPECT_EQ(std::count(xyz.begin(), xyz.end(), '\n'), 2 * 102) << "steps 0 and 1 only";
}

}  // namespace
}  // namespace kelvora::cli::testing
