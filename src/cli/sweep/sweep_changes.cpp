#include "cli/sweep/sweep_changes.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "cli/cli_errors.h"
#include "cli/standard_error.h"
#include "cli/sweep/sweep_task.h"
#include "kelvora/config_io.h"
#include "kelvora/io_code.h"

namespace kelvora::cli {

namespace {

// Whether anything has the name `path`, a link to nothing included.
bool NameInUse(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// What to do about a folder that must not be reused, in words for a user
// who has not read this code.
std::string Refusal(std::int64_t index, const TaskFolderCheck& c) {
  const std::string task = "task " + std::to_string(index);
  const std::string advice =
      "; nothing was run. Give --rerun-changed to move such task folders aside (to "
      "task-NNNN.old-N, kept) and run those tasks again";
  switch (c.state) {
    case TaskFolderCheck::Changed:
      return task + " was run with other settings than the plan gives: " + c.why +
             advice + ", or restore the plan";
    case TaskFolderCheck::Unrecorded:
      return task + " has no record of the settings it was run with (it was started by an "
                    "earlier version of kelvora-cli)" + advice;
    default:
      return task + ": " + c.why + advice;
  }
}

// Renames without replacing: RENAME_NOREPLACE where the file system has it,
// else a look first (two sweeps setting one folder aside at the same moment
// are then the only way to lose the race, and both keep their folders).
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) NamingPath(from, [] { ThrowIoErrorFromErrno(errno); });
  if (NameInUse(to)) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) NamingPath(from, [] { ThrowIoErrorFromErrno(errno); });
  return true;
}

}  // namespace

bool TaskHasRunFiles(const SweepPlan& plan, std::int64_t index) {
  const TaskFiles f = TaskFilesOf(plan, index);
  return NameInUse(f.out) || NameInUse(f.log) || NameInUse(f.checkpoint) || NameInUse(f.result);
}

TaskFolderCheck CheckTaskFolder(const SweepPlan& plan, std::int64_t index, const TaskRecord& start) {
  const TaskFiles files = TaskFilesOf(plan, index);
  const bool runFiles = TaskHasRunFiles(plan, index);
  if (!NameInUse(files.record)) {
    return {runFiles ? TaskFolderCheck::Unrecorded : TaskFolderCheck::Unstarted, ""};
  }
  // A record alone keeps nothing: the task starts afresh and writes it again.
  if (!runFiles) return {TaskFolderCheck::Unstarted, ""};
  std::optional<TaskRecord> record;
  try {
    record = ParseTaskRecord(ReadTextFile(files.record));
  } catch (const FileError& e) {
    return {TaskFolderCheck::Damaged, files.record + ": " + e.what()};
  }
  if (!record) return {TaskFolderCheck::Damaged, files.record + " is not a task settings record"};
  if (std::optional<std::string> why = FirstDifference(*record, ExpectedRecord(plan, index, start))) {
    return {TaskFolderCheck::Changed, *why};
  }
  return {TaskFolderCheck::Same, ""};
}

void SetAsideChangedTasks(const SweepPlan& plan, std::int64_t first, std::int64_t last,
                          bool rerunChanged, bool quiet) {
  // Read only when a task has something to compare, so that finished tasks
  // are not held up by a start file they no longer need.
  std::optional<TaskRecord> start;
  for (std::int64_t i = first; i <= last; ++i) {
    if (!TaskHasRunFiles(plan, i)) continue;
    if (!start) start = StartRecord(plan);
    const TaskFolderCheck c = CheckTaskFolder(plan, i, *start);
    if (c.state == TaskFolderCheck::Same || c.state == TaskFolderCheck::Unstarted) continue;
    const std::string folder = TaskFilesOf(plan, i).folder;
    if (!rerunChanged) throw FileError(folder, Refusal(i, c));
    const std::string aside = MoveAside(folder);
    if (!quiet) {
      const std::string why = c.state == TaskFolderCheck::Unrecorded ? "no settings record" : c.why;
      WriteStandardError("task " + std::to_string(i) + ": moved aside to " + aside + " (" + why +
                         ")\n");
    }
  }
}

std::string MoveAside(const std::string& folder) {
  for (long n = 1;; ++n) {
    const std::string aside = folder + ".old-" + std::to_string(n);
    if (RenameNoReplace(folder, aside)) return aside;
  }
}

}  // namespace kelvora::cli
