// Ctrl+C or SIGTERM during a long run: the tool stops between two steps,
// writes nothing and leaves no temporary file behind. A run killed outright
// leaves its temporary trajectory, which the next save of it removes.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "cli_harness.h"

namespace kelvora::cli::testing {
namespace {

class LongRunTest : public CliTest {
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

  // Waits until the run has created its temporary trajectory file.
  bool RunIsUnderWay() const {
    for (int tries = 0; tries < 500; ++tries) {
      if (Entries().size() > 1) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

class RunInterrupt : public LongRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(RunInterrupt, StopsCleanlyWithoutWritingAnything) {
  const pid_t pid = StartLongRun();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(RunIsUnderWay());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(::kill(pid, GetParam()), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the run died of its signal instead of stopping";
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_EQ(Entries(), std::vector<std::string>{"in.kvl"});
}

INSTANTIATE_TEST_SUITE_P(Signals, RunInterrupt, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return std::string(p.param == SIGINT ? "Interrupt" : "Terminate");
                         });

TEST_F(LongRunTest, AKilledRunsTemporaryGoesWithTheNextSaveOfItsTrajectory) {
  const pid_t pid = StartLongRun();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(RunIsUnderWay());
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  const std::vector<std::string> left = Entries();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_TRUE(left[0].starts_with(".run.xyz.kelvora-")) << left[0];

  const CliResult r = Cli({"run", "in.kvl", "out.kvl", "--steps", "1", "--trajectory", "run.xyz"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Entries(), (std::vector<std::string>{"in.kvl", "out.kvl", "run.xyz"}));
}

}  // namespace
}  // namespace kelvora::cli::testing
