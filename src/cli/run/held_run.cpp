#include "cli/run/held_run.h"

#include "cli/standard_error.h"
#include "kelvora/file_path.h"

namespace kelvora::cli {

RunLock HoldRun(const std::string& path) {
  RunLock lock = RunLock::Take(path);
  // Other failures to make the lock file (a folder that cannot be written)
  // stop the run anyway, when it saves there.
  if (lock.NoLocks()) {
    static bool warned = false;
    WarnOnce(warned, "the file system of " + FolderOf(path) +
                         " has no file locks; nothing stops another process from running " +
                         path + " at the same time");
  }
  return lock;
}

}  // namespace kelvora::cli
