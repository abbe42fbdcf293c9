/*
 * Builds the shell command that resumes a run; each path is written bare when all its characters
 * are plain, and otherwise goes through ShellQuoted.
 */
#include "cli/run/resume_hint.h"

#include <algorithm>
#include <string_view>

#include "cli/sweep/sweep_slurm.h"

namespace kelvora::cli {

namespace {

bool Plain(char c) {
  constexpr std::string_view Marks = "_-./+,:=@%";
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         Marks.find(c) != std::string_view::npos;
}

std::string ShellWord(const std::string& path) {
  const std::string word = path.starts_with('-') ? "./" + path : path;
  // An empty path is never written bare, which would drop the argument; it goes through
  // ShellQuoted.
  if (!word.empty() && std::all_of(word.begin(), word.end(), Plain)) return word;
  return ShellQuoted(word);
}

}  // namespace

std::string ResumeCommandLine(const std::string& checkpoint, const std::string& out) {
  return "kelvora-cli resume " + ShellWord(checkpoint) + " " + ShellWord(out);
}

}  // namespace kelvora::cli
