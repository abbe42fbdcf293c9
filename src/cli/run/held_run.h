#pragma once
// The run lock the tool takes on a checkpoint it runs or a sweep task it
// runs, so that a second process gives up at once instead of both writing
// the same files.

#include <string>

#include "kelvora/run_lock.h"

namespace kelvora::cli {

// Takes the run lock of `path`. Throws RunLockInUse ("<path> is in use by
// process <pid> on <host>") when another process holds it. Where the file
// system has no locks the run goes on unlocked, with one warning per
// process.
RunLock HoldRun(const std::string& path);

}  // namespace kelvora::cli
