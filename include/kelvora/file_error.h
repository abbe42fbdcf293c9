#pragma once
// Stable API: kept source-compatible within a major version.
// A file step that failed, named by its path: what every front end reports
// when a configuration, checkpoint or output could not be read or written.

#include <string>
#include <utility>

#include "kelvora/errors.h"

namespace kelvora {

// A file step that failed, with the program's I/O text and the path.
class FileError : public KelvoraError {
 public:
  FileError(std::string path, const std::string& text)
      : KelvoraError(text), path_(std::move(path)) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs the file step `step` on `path`, reporting an IoError from it as the
// FileError that names the path. A refused symbolic link names its path
// itself and passes as it is.
template <class Step>
decltype(auto) NamingPath(const std::string& path, Step&& step) {
  try {
    return std::forward<Step>(step)();
  } catch (const SymbolicLinkError&) {
    throw;
  } catch (const IoError& e) {
    throw FileError(path, e.what());
  }
}

}  // namespace kelvora
