#include "cli/sweep/sweep_jobs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/run/interrupt_guard.h"
#include "cli/run/progress_line.h"
#include "cli/standard_error.h"
#include "cli/sweep/sweep_task.h"
#include "cli/sweep/sweep_tasks.h"
#include "kelvora/model_step.h"

namespace kelvora::cli {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Poll = std::chrono::milliseconds(50);

struct Tally {
  std::int64_t total = 0, started = 0, done = 0, faults = 0, failed = 0;
};

// Starts `kelvora-cli sweep PLAN --task I --quiet --threads T` from the
// running executable itself.
pid_t StartTask(const SweepPlan& plan, std::int64_t index, int threads) {
  std::vector<std::string> words = {"kelvora-cli", "sweep",  plan.path, "--task",
                                    std::to_string(index), "--quiet", "--threads",
                                    std::to_string(threads)};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  // The task inherits the stop signals blocked, and unblocks them once it
  // notes them: a stop sent before then waits instead of killing it
  // half-way through writing a file.
  sigset_t stops, previous;
  sigemptyset(&stops);
  for (int s : InterruptGuard::Caught) sigaddset(&stops, s);
  sigprocmask(SIG_BLOCK, &stops, &previous);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execv("/proc/self/exe", argv.data());
    WriteStandardError("kelvora-cli: cannot start task " + std::to_string(index) + ".\n");
    ::_exit(ExitFileError);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (pid < 0) throw FileError("/proc/self/exe", "cannot start a task process");
  return pid;
}

class Progress {
 public:
  Progress(bool quiet, const Tally& t)
      : terminal_(!quiet && StandardErrorIsTerminal()), plain_(!quiet && !terminal_), tally_(t) {}

  void Finished(std::int64_t index, int status, std::size_t running) {
    if (plain_) {
      Line("task " + std::to_string(index) + ": " + StatusWord(status) + " (" +
           std::to_string(Ended()) + "/" + std::to_string(tally_.total) + ")\n");
    }
    Show(running);
  }
  // A task another process runs: said on a line of its own, also on a
  // terminal, since the user may wonder why it is left out.
  void Elsewhere(std::int64_t index, const LockHolder& holder, std::size_t running) {
    if (!plain_ && !terminal_) return;
    Line(std::string(terminal_ ? "\r\033[K" : "") + "task " + std::to_string(index) +
         ": running in process " + std::to_string(holder.pid) + " on host " + holder.host +
         "\n");
    Show(running);
  }
  void Show(std::size_t running) {
    if (!terminal_) return;
    char line[160];
    std::snprintf(line, sizeof line,
                  "\rtasks %lld/%lld finished, %zu running, %lld faults, %lld failed\033[K",
                  static_cast<long long>(Ended()), static_cast<long long>(tally_.total), running,
                  static_cast<long long>(tally_.faults), static_cast<long long>(tally_.failed));
    Line(line);
  }
  void Finish() {
    if (terminal_) WriteStandardError("\r\033[K");
  }

 private:
  static const char* StatusWord(int status) {
    if (status == ExitDone) return "done";
    if (status == ExitArithmeticFault) return "fault";
    if (status == ExitInterrupted) return "interrupted";
    return "failed";
  }
  std::int64_t Ended() const { return tally_.done + tally_.faults + tally_.failed; }
  // Progress stops once nobody reads standard error; the tasks go on.
  static void Line(const std::string& text) {
    if (!StandardErrorLost()) WriteStandardError(text);
  }

  bool terminal_, plain_;
  const Tally& tally_;
};

class Jobs {
 public:
  Jobs(const SweepPlan& plan, const JobsOptions& o)
      : plan_(plan), options_(o), progress_(o.quiet, tally_) {
    tally_.total = TaskCount(plan);
    // The cores this process may run on (a Slurm allocation, taskset), shared
    // among the tasks running at once.
    threads_ = o.threads ? *o.threads
                         : ThreadsPerTask(static_cast<unsigned>(StepThreadCount(0)), o.jobs);
  }

  int Run() {
    const auto started = Clock::now();
    progress_.Show(0);
    while (true) {
      if (interrupt_.Interrupted()) PassOnInterrupt();
      while (!interrupt_.Interrupted() && static_cast<int>(running_.size()) < options_.jobs &&
             tally_.started < tally_.total) {
        Start(tally_.started);
        ++tally_.started;
      }
      if (running_.empty()) break;
      Reap();
    }
    progress_.Finish();
    Summary(started);
    if (interrupt_.Interrupted() || interrupted_) return ExitInterrupted;
    if (tally_.failed > 0) return ExitFileError;
    return tally_.faults > 0 ? ExitArithmeticFault : ExitDone;
  }

 private:
  // Ctrl+C on a terminal reaches the tasks too; TERM also reaches them
  // when only this process was signalled.
  void PassOnInterrupt() {
    if (passedOn_) return;
    passedOn_ = true;
    for (const auto& [pid, task] : running_) ::kill(pid, SIGTERM);
  }

  // The task's lock is taken here and held until its process is reaped, so
  // that two sweeps of one plan share the tasks out; a task another process
  // runs is left to it.
  void Start(std::int64_t index) {
    std::optional<RunLock> lock;
    try {
      lock.emplace(HoldTask(plan_, index));
    } catch (const RunLockInUse& e) {
      progress_.Elsewhere(index, e.holder(), running_.size());
      return;
    }
    const pid_t pid = StartTask(plan_, index, threads_);
    running_.emplace(pid, Running{index, std::move(*lock)});
    progress_.Show(running_.size());
  }

  void Reap() {
    int raw = 0;
    const pid_t pid = ::waitpid(-1, &raw, WNOHANG);
    if (pid <= 0) {
      std::this_thread::sleep_for(Poll);
      return;
    }
    const auto it = running_.find(pid);
    if (it == running_.end()) return;
    const std::int64_t index = it->second.index;
    running_.erase(it);
    const int status = TaskExitStatus(raw);
    if (status == ExitDone) ++tally_.done;
    else if (status == ExitArithmeticFault) ++tally_.faults;
    else if (status == ExitInterrupted) interrupted_ = true;
    else ++tally_.failed;
    progress_.Finished(index, status, running_.size());
  }

  void Summary(Clock::time_point started) const {
    if (options_.quiet) return;
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    char line[200];
    std::snprintf(line, sizeof line,
                  "%lld tasks: %lld done, %lld faults, %lld failed, %lld not finished, in %s\n",
                  static_cast<long long>(tally_.total), static_cast<long long>(tally_.done),
                  static_cast<long long>(tally_.faults), static_cast<long long>(tally_.failed),
                  static_cast<long long>(tally_.total - tally_.done - tally_.faults - tally_.failed),
                  DurationText(seconds).c_str());
    // The last line is tried even after progress stopped.
    WriteStandardError(line);
  }

  const InterruptGuard interrupt_;
  const SweepPlan& plan_;
  JobsOptions options_;
  Tally tally_;
  Progress progress_;
  int threads_ = 1;
  struct Running {
    std::int64_t index;
    RunLock lock;
  };
  std::map<pid_t, Running> running_;
  bool passedOn_ = false;
  bool interrupted_ = false;
};

}  // namespace

int TaskExitStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (!WIFSIGNALED(waitStatus)) return ExitFileError;
  for (int s : InterruptGuard::Caught) {
    if (WTERMSIG(waitStatus) == s) return ExitInterrupted;
  }
  return ExitFileError;
}

int ThreadsPerTask(unsigned cores, int jobs) {
  return std::max(1, static_cast<int>(cores) / std::max(1, jobs));
}

int RunSweepJobs(const SweepPlan& plan, const JobsOptions& options) {
  return Jobs(plan, options).Run();
}

}  // namespace kelvora::cli
