#pragma once
// Standard error as a stream that may go away: progress and messages there
// must never end a run. Its reader may be a pipe that closes (`2>&1 | head`,
// a tee killed by the same Ctrl+C), which would raise SIGPIPE and kill the
// process before it saves. So SIGPIPE is held back for exactly these writes
// (standard output keeps the default, which ends `export -` quietly when
// its reader goes), and a failed write marks standard error as lost: from
// then on progress is not shown, and final lines are tried and their
// failure ignored.

#include <cstdio>
#include <string_view>

namespace kelvora::cli {

// Writes all of `text` to standard error. False when it could not, which
// marks standard error as lost.
bool WriteStandardError(std::string_view text);

// Whether a write to standard error has failed: nobody reads it any more.
bool StandardErrorLost();

// Writes `text` to `out` and flushes it; standard error as above. False
// when the write failed.
bool WriteMessage(std::FILE* out, std::string_view text);

// "kelvora-cli: warning: <text>" once per process for each distinct use.
void WarnOnce(bool& warned, std::string_view text);

}  // namespace kelvora::cli
