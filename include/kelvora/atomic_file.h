#pragma once
// Writing a whole file so that it is either replaced completely or left as
// it was: the bytes go to a temporary file beside it, which is renamed over
// the target only after it has been written and synced.

#include <string>
#include <string_view>

#include "kelvora/io_code.h"

namespace kelvora {

// Replaces the file at `path` with `bytes`. A symbolic link is followed and
// the file it points to is replaced; an existing file keeps its permission
// bits. Throws IoError (with the code of IoCodeFromErrno) and leaves any old
// file unchanged and no temporary file behind when a step fails. A target
// that is a directory or any other non-regular file is refused with code 5
// ("File access denied").
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// Test seam: the steps of WriteFileAtomically at which a test can make it
// fail, since running as root defeats permission-based faults.
enum class WriteStage { CreateTemp, Write, Sync, Close, Rename };

// Called before each stage; a non-zero result is the errno that stage then
// fails with. Process-wide; pass nullptr to remove it. Only tests set it.
using WriteFaultHook = int (*)(WriteStage stage);
void SetWriteFaultHook(WriteFaultHook hook);

}  // namespace kelvora
