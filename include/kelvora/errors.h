#pragma once
// Stable API: kept source-compatible within a major version.
// The errors that end a handler: arithmetic faults of the model, file errors
// and failed number conversions. Each carries the program's own message text
// without the closing full stop, which the error box adds.

#include <stdexcept>
#include <string>

namespace kelvora {

class KelvoraError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ArithFault { DivisionByZero, InvalidOperation, Overflow };

const char* ArithFaultText(ArithFault fault);

class ArithmeticError : public KelvoraError {
 public:
  explicit ArithmeticError(ArithFault fault) : KelvoraError(ArithFaultText(fault)), fault_(fault) {}
  ArithFault fault() const { return fault_; }

 private:
  ArithFault fault_;
};

// An input/output error with its run-time error code (2 file not found,
// 5 access denied, 100 read beyond end of file, 101 disk full, ...).
class IoError : public KelvoraError {
 public:
  explicit IoError(int code);
  IoError(int code, std::string text) : KelvoraError(std::move(text)), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// A file the program would write inside a folder it owns (a run's frames,
// a sweep's task folders) is a symbolic link. The text names the path and
// what to do: "<path> is a symbolic link; remove it".
class SymbolicLinkError : public IoError {
 public:
  explicit SymbolicLinkError(const std::string& path);
};

// The text of run-time error `code`.
std::string IoErrorText(int code);

// A text that did not convert to a number.
class ConvertError : public KelvoraError {
 public:
  using KelvoraError::KelvoraError;
};

}  // namespace kelvora
