#pragma once
// Standard output as a checked output: a full disk, a closed pipe (with
// SIGPIPE ignored) or a failing close is a failure of the command, not a
// success with nothing written.

#include <string>

namespace kelvora::cli {

// The name error messages give standard output.
inline constexpr char StandardOutputName[] = "standard output";

// Writes `text` and flushes it. Throws FileError naming standard output.
void WriteStandardOutput(const std::string& text);

// Flushes and closes standard output at the end of the program. Returns
// `status`, or ExitFileError after reporting a failure on standard error
// when `status` was a success.
int CloseStandardOutput(int status);

}  // namespace kelvora::cli
