/*
 * Builds the sbatch script that runs a sweep as a Slurm job array, and checks the partition and
 * time values before they go into it. SlurmScript calls CheckSlurmOptions first, so a bad value
 * throws before any text is made. It then writes the #SBATCH lines and an exec line whose paths
 * pass through ShellQuoted.
 */
#include "cli/sweep/sweep_slurm.h"

#include <cctype>

#include "cli/cli_errors.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

namespace {

bool AllOf(const std::string& text, const std::string& allowed, bool alnum) {
  // Empty text is refused, so an empty --partition or --time fails the check.
  if (text.empty()) return false;
  for (unsigned char c : text) {
    // Digits are always allowed and `alnum` adds letters: "1-12:00:00" passes as a time and "1h"
    // does not.
    const bool ok = (alnum && std::isalnum(c)) || (std::isdigit(c)) ||
                    allowed.find(static_cast<char>(c)) != std::string::npos;
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // For example, it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void CheckSlurmOptions(const SlurmOptions& o) {
  if (o.partition && !AllOf(*o.partition, "_.-", true)) {
    throw UsageError("sweep", "--partition " + QuotedValue(*o.partition) +
                                  " is not a partition name (letters, digits, '_', '.', '-')");
  }
  if (o.time && !AllOf(*o.time, ":-", false)) {
    throw UsageError("sweep", "--time " + QuotedValue(*o.time) +
                                  " is not a time limit (minutes, or D-HH:MM:SS and its shorter forms)");
  }
}

std::string SlurmScript(const SlurmOptions& o) {
  CheckSlurmOptions(o);
  std::string s = "#!/bin/sh\n";
  s += "# A sweep of " + std::to_string(o.tasks) +
       " tasks, one array task each. A task stopped by TERM (preemption,\n"
       "# the time limit, scancel) saves a checkpoint and goes on from it when it\n"
       "# runs again; a finished task is not run again.\n";
  s += "#SBATCH --job-name=kelvora-sweep\n";
  // With 10 tasks and maxRunning 4 this line reads "--array=0-9%4".
  s += "#SBATCH --array=0-" + std::to_string(o.tasks - 1);
  if (o.maxRunning) s += "%" + std::to_string(*o.maxRunning);
  s += "\n";
  s += "#SBATCH --requeue\n";
  s += "#SBATCH --signal=B:TERM@120\n";
  s += "#SBATCH --open-mode=append\n";
  s += "#SBATCH --cpus-per-task=1\n";
  if (o.partition) s += "#SBATCH --partition=" + *o.partition + "\n";
  if (o.time) s += "#SBATCH --time=" + *o.time + "\n";
  // The variables are left in double quotes for the shell to expand when each array task runs; the
  // thread count falls back to 1 when SLURM_CPUS_PER_TASK is unset or empty.
  s += "exec " + ShellQuoted(o.tool) + " sweep " + ShellQuoted(o.plan) +
       " --task \"$SLURM_ARRAY_TASK_ID\" --threads \"${SLURM_CPUS_PER_TASK:-1}\"\n";
  return s;
}

}  // namespace kelvora::cli
