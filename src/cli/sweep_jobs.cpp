/*
 * Runs a sweep's tasks as child processes of this same executable, at most `jobs` at once. Run
 * loops: it passes an interrupt on once, starts tasks in index order while slots are free, then
 * Reap polls for one ended child, tallies its exit status and reports it through Progress, which
 * reads the same Tally by reference. After an interrupt no task is started, but the loop goes on
 * reaping until none runs. The overall status ranks interrupted above failed above faults.
 */
#include "cli/sweep_jobs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/interrupt_guard.h"
#include "cli/progress_line.h"
#include "cli/sweep_tasks.h"

namespace kelvora::cli {

namespace {

using Clock = std::chrono::steady_clock;
// The wait between non-blocking checks for an ended child when none has ended.
constexpr auto Poll = std::chrono::milliseconds(50);

struct Tally {
  // started doubles as the index of the next task to start; total - done - faults - failed counts
  // the tasks not finished, interrupted ones included.
  std::int64_t total = 0, started = 0, done = 0, faults = 0, failed = 0;
};

// Starts `kelvora-cli sweep PLAN --task I --quiet --threads T` from the
// running executable itself.
pid_t StartTask(const SweepPlan& plan, std::int64_t index, int threads) {
  std::vector<std::string> words = {"kelvora-cli", "sweep",  plan.path, "--task",
                                    std::to_string(index), "--quiet", "--threads",
                                    std::to_string(threads)};
  std::vector<char*> argv;
  // The pointers refer into words, which outlives the execv call below.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // Flushes every output stream so that nothing buffered before the fork is written after the
  // child's output.
  std::fflush(nullptr);
  // The task inherits the stop signals blocked, and unblocks them once it
  // notes them: a stop sent before then waits instead of killing it
  // half-way through writing a file.
  sigset_t stops, previous;
  sigemptyset(&stops);
  for (int s : InterruptGuard::Caught) sigaddset(&stops, s);
  // The blocked mask is inherited by the child and kept across execv; the parent has it only for
  // the moment of the fork.
  sigprocmask(SIG_BLOCK, &stops, &previous);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execv("/proc/self/exe", argv.data());
    std::fprintf(stderr, "kelvora-cli: cannot start task %lld.\n", static_cast<long long>(index));
    ::_exit(ExitFileError);
  }
  // The parent returns to its own mask before a failed fork is reported, so an error never leaves
  // the signals blocked.
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (pid < 0) throw FileError("/proc/self/exe", "cannot start a task process");
  return pid;
}

class Progress {
 public:
  // On a terminal a line rewritten in place, otherwise one line per finished task, and with quiet
  // neither.
  Progress(bool quiet, const Tally& t)
      : terminal_(!quiet && StandardErrorIsTerminal()), plain_(!quiet && !terminal_), tally_(t) {}

  void Finished(std::int64_t index, int status, std::size_t running) {
    if (plain_) {
      std::fprintf(stderr, "task %lld: %s (%lld/%lld)\n", static_cast<long long>(index),
                   StatusWord(status), static_cast<long long>(Ended()),
                   static_cast<long long>(tally_.total));
    }
    Show(running);
  }
  void Show(std::size_t running) {
    if (!terminal_) return;
    // "\r" returns to the line's start and "\033[K" clears what is left of an earlier, longer
    // line.
    std::fprintf(stderr, "\rtasks %lld/%lld finished, %zu running, %lld faults, %lld failed\033[K",
                 static_cast<long long>(Ended()), static_cast<long long>(tally_.total), running,
                 static_cast<long long>(tally_.faults), static_cast<long long>(tally_.failed));
    std::fflush(stderr);
  }
  void Finish() {
    // Clears the progress line so that the summary starts on an empty line.
    if (terminal_) std::fprintf(stderr, "\r\033[K");
  }

 private:
  static const char* StatusWord(int status) {
    if (status == ExitDone) return "done";
    if (status == ExitArithmeticFault) return "fault";
    if (status == ExitInterrupted) return "interrupted";
    // Any other status, any exit code not named above included, counts as failed.
    return "failed";
  }
  // Interrupted tasks are not among the ended ones.
  std::int64_t Ended() const { return tally_.done + tally_.faults + tally_.failed; }

  bool terminal_, plain_;
  const Tally& tally_;
};

class Jobs {
 public:
  Jobs(const SweepPlan& plan, const JobsOptions& o)
      : plan_(plan), options_(o), progress_(o.quiet, tally_) {
    tally_.total = TaskCount(plan);
    // An explicit thread count wins; otherwise the cores are shared among the jobs.
    threads_ = o.threads ? *o.threads
                         : ThreadsPerTask(std::thread::hardware_concurrency(), o.jobs);
  }

  int Run() {
    const auto started = Clock::now();
    progress_.Show(0);
    while (true) {
      // Checked before starting, so once interrupted the inner loop starts nothing and only
      // running tasks are waited for.
      if (interrupt_.Interrupted()) PassOnInterrupt();
      while (!interrupt_.Interrupted() && static_cast<int>(running_.size()) < options_.jobs &&
             tally_.started < tally_.total) {
        // Maps the child's pid to its task index for Reap.
        running_[StartTask(plan_, tally_.started, threads_)] = tally_.started;
        ++tally_.started;
        progress_.Show(running_.size());
      }
      if (running_.empty()) break;
      Reap();
    }
    progress_.Finish();
    Summary(started);
    // Either this process was signalled or some task ended interrupted.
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
    // Sent once per run, to each running task only.
    for (const auto& [pid, index] : running_) ::kill(pid, SIGTERM);
  }

  void Reap() {
    int raw = 0;
    // Reaps any child without blocking; 0 or an error means none ended yet, so the loop sleeps for
    // Poll.
    const pid_t pid = ::waitpid(-1, &raw, WNOHANG);
    if (pid <= 0) {
      std::this_thread::sleep_for(Poll);
      return;
    }
    const auto it = running_.find(pid);
    // A child this process did not start here is ignored.
    if (it == running_.end()) return;
    const std::int64_t index = it->second;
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
    std::fprintf(stderr, "%lld tasks: %lld done, %lld faults, %lld failed, %lld not finished, in %s\n",
                 static_cast<long long>(tally_.total), static_cast<long long>(tally_.done),
                 static_cast<long long>(tally_.faults), static_cast<long long>(tally_.failed),
                 static_cast<long long>(tally_.total - tally_.done - tally_.faults - tally_.failed),
                 DurationText(seconds).c_str());
  }

  // Declared first, so the guard is in place before any task starts and outlasts every other
  // member.
  const InterruptGuard interrupt_;
  const SweepPlan& plan_;
  JobsOptions options_;
  Tally tally_;
  Progress progress_;
  int threads_ = 1;
  std::map<pid_t, std::int64_t> running_;
  bool passedOn_ = false;
  bool interrupted_ = false;
};

}  // namespace

int TaskExitStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  // A child that neither exited nor died of a signal counts as a file error.
  if (!WIFSIGNALED(waitStatus)) return ExitFileError;
  // Death by one of the stop signals the guard catches counts as an interrupt; any other signal as
  // a file error.
  for (int s : InterruptGuard::Caught) {
    if (WTERMSIG(waitStatus) == s) return ExitInterrupted;
  }
  return ExitFileError;
}

int ThreadsPerTask(unsigned cores, int jobs) {
  // Example: 16 cores and 3 jobs give 5 threads per task, 2 cores and 8 jobs give 1; jobs of 0
  // counts as 1 and the result is never below 1.
  return std::max(1, static_cast<int>(cores) / std::max(1, jobs));
}

int RunSweepJobs(const SweepPlan& plan, const JobsOptions& options) {
  return Jobs(plan, options).Run();
}

}  // namespace kelvora::cli
