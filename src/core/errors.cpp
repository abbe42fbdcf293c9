/*
 * Message text for arithmetic faults and I/O error codes, and the IoError constructors that carry
 * that text with their code.
 */
#include "kelvora/errors.h"

#include "kelvora/io_code.h"

namespace kelvora {

const char* ArithFaultText(ArithFault fault) {
  switch (fault) {
    case ArithFault::DivisionByZero: return "Floating point division by zero";
    case ArithFault::InvalidOperation: return "Invalid floating point operation";
    case ArithFault::Overflow: return "Floating point overflow";
  }
  // A value outside the enumeration gets the invalid-operation text.
  return "Invalid floating point operation";
}

std::string IoErrorText(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    case IoCodeFileNotOpen: return "File not open";
    case IoCodeIsDirectory: return "Is a directory";
    case IoCodeNotDirectory: return "Not a directory";
    case IoCodeSymbolicLink: return "Is a symbolic link";
    case IoCodeNotRegularFile: return "Not a regular file";
    case IoCodeLinkLoop: return "Too many levels of symbolic links";
    case IoCodeBrokenPipe: return "Broken pipe";
    case IoCodeTooLarge: return "File too large";
    // Any code not listed above gets a generic text with its number.
    default: return "I/O error " + std::to_string(code);
  }
}

// The code is kept beside the message so callers can test it, as ReadCommentFile does with
// IoCodeTooLarge.
IoError::IoError(int code) : KelvoraError(IoErrorText(code)), code_(code) {}

// The message names the path and tells the user to remove the link.
SymbolicLinkError::SymbolicLinkError(const std::string& path)
    : IoError(IoCodeSymbolicLink, path + " is a symbolic link; remove it") {}

}  // namespace kelvora
