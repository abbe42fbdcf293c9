#pragma once
// The failures that end a subcommand, each mapped to its exit status by
// main: a wrong command line and a data file whose contents are wrong; a
// file that could not be read or written is the core's FileError.

#include <string>
#include <utility>

#include "kelvora/errors.h"
#include "kelvora/file_error.h"

namespace kelvora::cli {

enum ExitStatus : int {
  ExitDone = 0,
  ExitFileError = 1,
  ExitUsageError = 2,
  ExitArithmeticFault = 3,
  ExitInterrupted = 130,  // 128 + SIGINT, as shells report an interrupted command
};

// What was wrong with the command line; main adds the usage line of
// `command` (empty: the top-level usage).
class UsageError : public KelvoraError {
 public:
  UsageError(std::string command, const std::string& what)
      : KelvoraError(what), command_(std::move(command)) {}
  const std::string& command() const { return command_; }

 private:
  std::string command_;
};

// Wrong contents of a CSV or JSON configuration. The codecs know the line
// and the field; the command that read the file fills in its path.
class DataError : public KelvoraError {
 public:
  DataError(int line, std::string field, const std::string& what)
      : KelvoraError(what), line_(line), field_(std::move(field)) {}
  int line() const { return line_; }
  const std::string& field() const { return field_; }
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

 private:
  int line_;
  std::string field_;
  std::string path_;
};

}  // namespace kelvora::cli
