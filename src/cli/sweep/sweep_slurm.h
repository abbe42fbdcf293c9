#pragma once
// The sbatch script that runs a sweep as a Slurm job array, one array task
// per sweep task.

#include <cstdint>
#include <optional>
#include <string>

namespace kelvora::cli {

struct SlurmOptions {
  std::string tool;  // absolute path of kelvora-cli
  std::string plan;  // absolute path of the plan
  std::int64_t tasks = 1;
  std::optional<std::string> partition;
  std::optional<std::string> time;
  std::optional<std::int64_t> maxRunning;
};

// `text` as one word for a POSIX shell: in single quotes, each single quote
// written as '\'' (quote, escaped quote, quote). Every other byte, line
// breaks included, stands for itself inside single quotes.
std::string ShellQuoted(const std::string& text);

// Throws UsageError for a partition name or time limit that Slurm would not
// take as one #SBATCH value (a word of letters, digits and "_.-"; digits
// with ':' and '-').
void CheckSlurmOptions(const SlurmOptions& options);

// The script: #SBATCH lines for the array (--array=0-(N-1)%K), requeue on
// preemption and TERM 120 s before the time limit, then the tool exec'd in
// place of the shell, so that the signal reaches it, with
// --task "$SLURM_ARRAY_TASK_ID".
std::string SlurmScript(const SlurmOptions& options);

}  // namespace kelvora::cli
