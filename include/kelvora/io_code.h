#pragma once
// Stable API: kept source-compatible within a major version.
// The run-time error code that a failed system call reports as an IoError.

namespace kelvora {

// Failures the run-time codes have no text for, numbered above every errno
// value so that they cannot be taken for one.
inline constexpr int IoCodeIsDirectory = 1201;     // "Is a directory"
inline constexpr int IoCodeNotRegularFile = 1202;  // a pipe, device or socket
inline constexpr int IoCodeLinkLoop = 1203;        // ELOOP
inline constexpr int IoCodeBrokenPipe = 1204;      // EPIPE: the reader went away
inline constexpr int IoCodeTooLarge = 1205;        // beyond a reader's stated limit
inline constexpr int IoCodeNotDirectory = 1206;    // ENOTDIR: a path through a file
inline constexpr int IoCodeSymbolicLink = 1207;    // a link where none may be
inline constexpr int IoCodeFileNotOpen = 1208;     // EBADF: as a closed standard stream

// 2 for a missing file, 3 for a bad name, 4 for too many open files, 5 for
// denied access, 101 for a full disk, 1117 for a device error (EIO); a
// directory, a path through a file, a symbolic link loop, a broken pipe and
// a descriptor that is not open have the codes above; any other errno value is its
// own code (shown as "I/O error <code>").
int IoCodeFromErrno(int err);

// Throws IoError with the code of `err`.
[[noreturn]] void ThrowIoErrorFromErrno(int err);

}  // namespace kelvora
