#pragma once
// Refusing a command line whose outputs would overwrite one another or one
// of its inputs: two names for one file (the same path, another spelling of
// it, a symbolic or hard link) would leave only the last file written.

#include <string>
#include <vector>

namespace kelvora::cli {

struct NamedFile {
  enum Kind { Input, Output, OutputMayReplaceInput };
  std::string role;  // how the usage text calls it: "OUT.kvl", "--trajectory"
  std::string path;
  // OutputMayReplaceInput: an output that is a new version of the inputs,
  // which are read whole before it is written, so it may be one of them.
  Kind kind;
};

// Throws UsageError for `command` naming the first two files of which one
// is an output and both are the same file or place.
void RefuseAliasedOutputs(const std::string& command, const std::vector<NamedFile>& files);

}  // namespace kelvora::cli
