#pragma once
// All tasks of a sweep on this machine, a number of processes at a time.

#include <cstdint>
#include <optional>
#include <string>

#include "cli/sweep/sweep_plan.h"

namespace kelvora::cli {

struct JobsOptions {
  int jobs = 1;
  std::optional<int> threads;  // per task; default: the cores shared out
  bool quiet = false;
};

// The status a task process ended with, from waitpid: its exit status;
// ExitInterrupted when a stop signal ended it (one that came before it could
// note it); ExitFileError for any other signal (a crash).
int TaskExitStatus(int waitStatus);

// Threads per task so that `jobs` tasks at a time do not ask for more
// threads than the machine has cores: cores / jobs, at least 1.
int ThreadsPerTask(unsigned cores, int jobs);

// Runs every task not finished yet, each as `kelvora-cli sweep PLAN --task
// I` in a process of its own, with one progress line for the sweep. An
// interrupt stops starting tasks and passes TERM to the running ones, which
// save their checkpoints. Returns 130 when interrupted, else 0 when every
// task is done, 3 when some ended in a fault and none failed otherwise,
// and 1 when some failed.
int RunSweepJobs(const SweepPlan& plan, const JobsOptions& options);

}  // namespace kelvora::cli
