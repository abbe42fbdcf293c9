// Ctrl+C, SIGTERM or another stopping signal during a long run: the tool
// stops between two steps, writes nothing and leaves no temporary file
// behind.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "cli_harness.h"

namespace kelvora::cli::testing {
namespace {

class RunInterrupt : public CliTest, public ::testing::WithParamInterface<int> {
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

}  // namespace
}  // namespace kelvora::cli::testing
