#pragma once
// The comment file beside a configuration, read and written with it by
// kelvora.Configuration as the window's comment page reads and writes it.

#include <string>

#include "configuration.h"

namespace kelvora::python {

// The comment file of the configuration at `path`: its text and encoding
// into `c`, or an empty comment when there is none. Raises FileError naming
// the comment file when it is there but cannot be read.
void ReadComment(Configuration& c, const std::string& path);

// Writes the comment of `c` beside the configuration at `path`, in the
// encoding it was read in. An empty comment writes no file, but empties
// one that is already there, so that no stale text is left beside the new
// configuration. Raises FileError naming the comment file.
void WriteComment(const Configuration& c, const std::string& path);

}  // namespace kelvora::python
