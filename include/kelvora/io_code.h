#pragma once
// The run-time error code that a failed system call reports as an IoError.

namespace kelvora {

// 2 for a missing file, 3 for a bad name, 4 for too many open files, 5 for
// denied access, 101 for a full disk, 1117 for a device error (EIO); any
// other errno value is its own code (shown as "I/O error <code>").
int IoCodeFromErrno(int err);

// Throws IoError with the code of `err`.
[[noreturn]] void ThrowIoErrorFromErrno(int err);

}  // namespace kelvora
