#include "cli/sweep/sweep_collect_target.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "cli/cli_errors.h"
#include "cli/output_aliases.h"
#include "cli/standard_streams.h"
#include "cli/sweep/sweep_help.h"
#include "kelvora/errors.h"
#include "kelvora/file_path.h"
#include "kelvora/growing_file.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

namespace {

namespace fs = std::filesystem;

// Whether `folder` is `root` or inside it, through any links on the way.
bool IsWithin(const std::string& folder, const std::string& root) {
  std::error_code error;
  const fs::path r = fs::canonical(root, error);
  if (error) return false;  // no sweep folder yet: nothing in it to replace
  const fs::path f = fs::weakly_canonical(folder, error);
  if (error) return false;
  const fs::path relative = f.lexically_relative(r);
  return !relative.empty() && *relative.begin() != "..";
}

// A file under `root` that is the same file as `out` (a hard link to it).
std::optional<std::string> TwinIn(const std::string& root, const std::string& out) {
  struct stat target {};
  // A file with one name has no other; nothing to look for.
  if (::stat(out.c_str(), &target) != 0 || !S_ISREG(target.st_mode) || target.st_nlink < 2) {
    return std::nullopt;
  }
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    struct stat st {};
    const std::string path = it->path().string();
    if (::lstat(path.c_str(), &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino) {
      return path;
    }
  }
  return std::nullopt;
}

void RefuseSweepFiles(const SweepPlan& plan, const std::string& out) {
  std::string resolved;
  try {
    resolved = ResolveLinks(out);
  } catch (const IoError&) {
    return;  // a loop of links: the write check names it
  }
  if (IsWithin(FolderOf(resolved), plan.folder)) {
    throw UsageError(SweepCommandName, "--collect " + QuotedValue(out) + " is inside the sweep's folder " +
                               QuotedValue(plan.folder) + ", whose files belong to its tasks");
  }
  if (const std::optional<std::string> twin = TwinIn(plan.folder, out)) {
    throw UsageError(SweepCommandName, "--collect " + QuotedValue(out) + " is another name of the task file " +
                               QuotedValue(*twin));
  }
}

}  // namespace

void CheckCollectTarget(const SweepPlan& plan, const std::string& out) {
  if (IsStandardStream(out)) return;
  std::vector<NamedFile> files = {{"PLAN.toml", plan.path, NamedFile::Input}};
  if (plan.start.kind == SweepStart::File) {
    files.push_back({"the plan's start file", plan.start.file, NamedFile::Input});
  }
  files.push_back({"--collect", out, NamedFile::Output});
  RefuseAliasedOutputs(SweepCommandName, files);
  RefuseSweepFiles(plan, out);
  NamingPath(out, [&] { CheckCanWrite(out); });
}

}  // namespace kelvora::cli
