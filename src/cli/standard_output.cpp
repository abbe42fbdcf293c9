#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>

#include "cli/cli_errors.h"
#include "cli/standard_error.h"
#include "kelvora/errors.h"
#include "kelvora/io_code.h"

namespace kelvora::cli {

namespace {

std::string ErrnoText(int err) { return IoErrorText(IoCodeFromErrno(err)); }

}  // namespace

void WriteStandardOutput(const std::string& text) {
  errno = 0;
  const std::size_t written = std::fwrite(text.data(), 1, text.size(), stdout);
  if (written == text.size() && std::fflush(stdout) == 0) return;
  const int err = errno;
  throw FileError(StandardOutputName, err != 0 ? ErrnoText(err) : IoErrorText(101));
}

int CloseStandardOutput(int status) {
  // Anything still buffered is written by the flush; the close reports what
  // only the file system can tell at that point. A command that wrote
  // nothing may run with standard output closed (EBADF): that is no failure.
  errno = 0;
  const bool flushFailed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  int err = errno;
  bool failed = flushFailed;
  if (std::fclose(stdout) != 0 && !flushFailed && errno != EBADF) {
    failed = true;
    err = errno;
  }
  if (!failed || status != ExitDone) return status;
  WriteStandardError(std::string("kelvora-cli: ") + StandardOutputName + ": " +
                     (err != 0 ? ErrnoText(err) : IoErrorText(101)) + ".\n");
  return ExitFileError;
}

}  // namespace kelvora::cli
