// A checkpoint or a sweep task is run by one process at a time: a second
// run of it stops at once and says who holds it; two sweeps of one plan
// share the tasks out; a lock left by a killed run stops nothing.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "cli_harness.h"
#include "kelvora/run_lock.h"

namespace kelvora::cli::testing {
namespace {

using S = std::vector<std::string>;

constexpr char ThreeTasks[] =
    "steps = 40\ncheckpoint_every = 10\n[start]\nfile = \"start.kvl\"\n"
    "[[axis]]\nname = \"dt\"\nvalues = [\"0.001\", \"0.0011\", \"0.0012\"]\n";

class OneRunnerTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    Save(EasySquare(), "start.kvl");
    Put(PathOf("grid.toml"), ThreeTasks);
    ASSERT_EQ(Cli({"run", "start.kvl", "half.kvl", "--steps", "20", "--checkpoint", "c.ckpt",
                   "--checkpoint-every", "5", "--quiet"})
                  .status,
              0);
  }

  std::string InUse(const std::string& path) const {
    return "kelvora-cli: " + path + " is in use by process " + std::to_string(::getpid()) +
           " on " + HostName() + ".\n";
  }
};

struct HeldCase {
  const char* name;
  const char* held;  // what this test process holds, in the folder
  S args;
  const char* untouched;  // a file the refused command must not make
};

class HeldByAnother : public OneRunnerTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldByAnother, StopsAtOnceSayingWhoHoldsIt) {
  const HeldCase& c = GetParam();
  std::filesystem::create_directories(PathOf("grid.d"));
  const RunLock lock = RunLock::Take(PathOf(c.held));
  ASSERT_TRUE(lock.Held());
  const std::string before = Slurp(PathOf("c.ckpt"));
  const CliResult r = Cli(c.args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, InUse(c.held));
  EXPECT_FALSE(Exists(c.untouched));
  EXPECT_EQ(Slurp(PathOf("c.ckpt")), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldByAnother,
    ::testing::Values(
        HeldCase{"Resume", "c.ckpt", S{"resume", "c.ckpt", "out.kvl", "--steps", "5"}, "out.kvl"},
        HeldCase{"RunWithItsCheckpoint", "c.ckpt",
                 S{"run", "start.kvl", "out.kvl", "--steps", "5", "--checkpoint", "c.ckpt"},
                 "out.kvl"},
        HeldCase{"SweepTask", "grid.d/task-0001", S{"sweep", "grid.toml", "--task", "1"},
                 "grid.d/task-0001"}),
    [](const auto& p) { return std::string(p.param.name); });

// The lock goes with the run: nothing is left that stops the next one.
TEST_F(OneRunnerTest, AFinishedRunLeavesNoLockBehind) {
  ASSERT_EQ(Cli({"resume", "c.ckpt", "out.kvl", "--steps", "5", "--quiet"}).status, 0);
  ASSERT_EQ(Cli({"sweep", "grid.toml", "--task", "0", "--quiet"}).status, 0);
  EXPECT_FALSE(Exists("c.ckpt.lock"));
  EXPECT_FALSE(Exists("grid.d/task-0000.lock"));
  EXPECT_FALSE(Exists("grid.d/task-0000/run.ckpt.lock"));
}

// What a killed run leaves: its lock file, with nobody holding its lock.
TEST_F(OneRunnerTest, AStaleLockFileIsTakenOver) {
  Put(PathOf("c.ckpt.lock"), "999999 elsewhere\n");
  const CliResult r = Cli({"resume", "c.ckpt", "out.kvl", "--steps", "5", "--quiet"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(Exists("c.ckpt.lock"));
}

// A task another sweep runs is left to it and is not a failure.
TEST_F(OneRunnerTest, JobsLeaveATaskAnotherProcessRuns) {
  std::filesystem::create_directories(PathOf("grid.d"));
  std::optional<RunLock> lock(RunLock::Take(PathOf("grid.d/task-0001")));
  ASSERT_TRUE(lock->Held());
  const CliResult r = Cli({"sweep", "grid.toml", "--jobs", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("task 1: running in process " + std::to_string(::getpid()) + " on host " +
                       HostName() + "\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("3 tasks: 2 done, 0 faults, 0 failed, 1 not finished"), std::string::npos)
      << r.err;
  EXPECT_TRUE(Exists("grid.d/task-0000/result.csv"));
  EXPECT_FALSE(Exists("grid.d/task-0001"));
  EXPECT_TRUE(Exists("grid.d/task-0002/result.csv"));
  lock.reset();
  const CliResult rest = Cli({"sweep", "grid.toml", "--jobs", "2"});
  EXPECT_EQ(rest.status, 0) << rest.err;
  EXPECT_TRUE(Exists("grid.d/task-0001/result.csv"));
}

// Two sweeps of one plan at once: both finish, no task fails, and every
// task has its result.
TEST_F(OneRunnerTest, TwoSweepsOfOnePlanShareTheWork) {
  pid_t sweeps[2];
  for (int k = 0; k < 2; ++k) {
    sweeps[k] = ::fork();
    ASSERT_GE(sweeps[k], 0);
    if (sweeps[k] == 0) {
      if (::chdir(folder_.c_str()) != 0) ::_exit(99);
      const std::string err = folder_.string() + ".sweep" + std::to_string(k);
      if (!std::freopen(err.c_str(), "w", stderr)) ::_exit(97);
      ::execl(KELVORA_CLI_PATH, KELVORA_CLI_PATH, "sweep", "grid.toml", "--jobs", "2",
              static_cast<char*>(nullptr));
      ::_exit(98);
    }
  }
  for (int k = 0; k < 2; ++k) {
    int raw = 0;
    ASSERT_EQ(::waitpid(sweeps[k], &raw, 0), sweeps[k]);
    const std::string errPath = folder_.string() + ".sweep" + std::to_string(k);
    const std::string err = Slurp(errPath);
    std::filesystem::remove(errPath);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << err;
    EXPECT_NE(err.find(" 0 failed"), std::string::npos) << err;
    EXPECT_EQ(err.find("in use"), std::string::npos) << err;
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Exists("grid.d/task-000" + std::to_string(i) + "/result.csv")) << i;
  }
}

}  // namespace
}  // namespace kelvora::cli::testing
