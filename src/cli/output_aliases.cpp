/*
 * Compares every pair of named files once, in list order, and throws for the first pair that
 * Conflict finds. Two inputs never conflict, and an OutputMayReplaceInput file may share a place
 * with an input. Any other pair that includes an output conflicts when SamePlace says both paths
 * reach the same file.
 */
#include "cli/output_aliases.h"

#include "cli/cli_errors.h"
#include "kelvora/file_path.h"

namespace kelvora::cli {

namespace {

bool IsOutput(const NamedFile& f) { return f.kind != NamedFile::Input; }

// Whether writing one of the two must be refused because it replaces the
// other.
bool Conflict(const NamedFile& a, const NamedFile& b) {
  if (!IsOutput(a) && !IsOutput(b)) return false;
  const bool replacesInput = (a.kind == NamedFile::OutputMayReplaceInput && !IsOutput(b)) ||
                             (b.kind == NamedFile::OutputMayReplaceInput && !IsOutput(a));
  if (replacesInput) return false;
  return SamePlace(a.path, b.path);
}

}  // namespace

void RefuseAliasedOutputs(const std::string& command, const std::vector<NamedFile>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (!Conflict(files[i], files[j])) continue;
      throw UsageError(command, files[i].role + " and " + files[j].role + " name the same file '" +
                                    files[j].path + "'");
    }
  }
}

}  // namespace kelvora::cli
