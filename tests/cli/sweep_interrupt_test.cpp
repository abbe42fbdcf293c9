// A sweep task asked to stop outside its run (before it begins, while it
// writes its result, before its guard is in place) ends "interrupted",
// never "failed", and leaves no temporary file behind.

#include <fcntl.h>

#include "cli/sweep/sweep_jobs.h"
#include "sweep_harness.h"

namespace kelvora::cli::testing {
namespace {

// The wait status of a child that ends by `signal`, or exits with `code`
// when `signal` is 0.
int WaitStatusOf(int signal, int code) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (signal != 0) {
      ::signal(signal, SIG_DFL);
      ::raise(signal);
    }
    ::_exit(code);
  }
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  return raw;
}

struct Ending {
  int signal;
  int code;
  int status;
};

TEST(SweepTaskEndings, StopSignalsCountAsInterruptedAndCrashesAsFailed) {
  for (const Ending& e : {Ending{0, 0, 0}, Ending{0, 3, 3}, Ending{0, 130, 130}, Ending{0, 1, 1},
                          Ending{SIGTERM, 0, 130}, Ending{SIGINT, 0, 130}, Ending{SIGHUP, 0, 130},
                          Ending{SIGKILL, 0, 1}, Ending{SIGALRM, 0, 1}}) {
    EXPECT_EQ(TaskExitStatus(WaitStatusOf(e.signal, e.code)), e.status)
        << "signal " << e.signal << ", exit " << e.code;
  }
}

constexpr char InterruptPlan[] =
    "steps = 300\ncheckpoint_every = 50\n[start]\nfile = \"start.kvl\"\n"
    "[[axis]]\nname = \"A1\"\nvalues = [\"0.5\"]\n";

class SweepStopTest : public SweepTest {
 protected:
  // Names under the sweep folder that a writer uses for its temporaries.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    if (!Exists("grid.d")) return found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(PathOf("grid.d"))) {
      if (e.path().filename().string().find(".kelvora-") != std::string::npos) {
        found.push_back(e.path().string());
      }
    }
    return found;
  }

  // Runs `kelvora-cli sweep grid.toml <words>` with standard error in
  // `err` and returns the child's pid; with `stopFirst`, TERM is already
  // pending (blocked) when the program starts, as when --jobs stops a task
  // it has just started.
  pid_t Start(const std::vector<std::string>& words, const std::string& err, bool stopFirst) const {
    std::vector<const char*> argv = {KELVORA_CLI_PATH, "sweep", "grid.toml"};
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::dup2(fd, 2) < 0 || ::chdir(folder_.c_str()) != 0) ::_exit(99);
    if (stopFirst) {
      sigset_t term;
      sigemptyset(&term);
      sigaddset(&term, SIGTERM);
      sigprocmask(SIG_BLOCK, &term, nullptr);
      ::raise(SIGTERM);
    }
    ::execv(KELVORA_CLI_PATH, const_cast<char* const*>(argv.data()));
    ::_exit(98);
  }

  static int ExitOf(pid_t pid) {
    int raw = 0;
    if (::waitpid(pid, &raw, 0) != pid) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
  }
};

TEST_F(SweepStopTest, AStopBeforeTheRunEndsTheTaskInterruptedWithNothingWritten) {
  WritePlan("grid.toml", InterruptPlan);
  const std::string err = folder_.string() + ".stderr";
  EXPECT_EQ(ExitOf(Start({"--task", "0"}, err, true)), 130);
  EXPECT_EQ(Slurp(err), "task 0: interrupted before its run began\n");
  std::filesystem::remove(err);
  for (const char* file : {"out.kvl", "run.csv", "run.ckpt", "result.csv"}) {
    EXPECT_FALSE(std::filesystem::exists(Task(0, file))) << file;
  }
  EXPECT_EQ(Temporaries(), std::vector<std::string>());
  const CliResult again = Cli({"sweep", "grid.toml", "--task", "0", "--quiet"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(std::filesystem::exists(Task(0, "result.csv")));
}

// Tasks of one step from a plan padded with 3 MB of comments spend nearly
// all their time outside their run, reading the plan: a TERM to the sweep
// meets them there.
TEST_F(SweepStopTest, JobsStoppedBetweenRunsCountNoTaskAsFailed) {
  std::string padding;
  for (int line = 0; line < 3000; ++line) padding += "# " + std::string(1000, 'x') + "\n";
  WritePlan("grid.toml",
            padding + "steps = 1\n[start]\nfile = \"start.kvl\"\n"
                      "[[axis]]\nname = \"dt\"\nfrom = \"0.001\"\nto = \"0.002\"\ncount = 40\n");
  const std::string err = folder_.string() + ".stderr";
  const pid_t pid = Start({"--jobs", "2"}, err, false);
  for (int tries = 0; tries < 1000 && !std::filesystem::exists(Task(2, "result.csv")); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(ExitOf(pid), 130) << "the sweep finished before it was stopped";
  const std::string messages = Slurp(err);
  std::filesystem::remove(err);
  EXPECT_NE(messages.find("40 tasks: "), std::string::npos) << messages;
  EXPECT_NE(messages.find(" faults, 0 failed, "), std::string::npos) << messages;
  EXPECT_EQ(messages.find("failed ("), std::string::npos) << messages;
  EXPECT_EQ(Temporaries(), std::vector<std::string>());
  const std::string table = CollectedWithoutWallTime("grid.toml");
  EXPECT_EQ(table.find("damaged"), std::string::npos) << table;
  const CliResult rest = Cli({"sweep", "grid.toml", "--jobs", "2", "--quiet"});
  EXPECT_EQ(rest.status, 0) << rest.err;
}

}  // namespace
}  // namespace kelvora::cli::testing
