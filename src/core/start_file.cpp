#include "kelvora/start_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kelvora/atomic_file.h"
#include "kelvora/file_path.h"
#include "kelvora/input_file.h"

namespace kelvora {

namespace {

constexpr char LineFeed = 10;  // the Linux line end, so an editor-saved file works
constexpr char CarriageReturn = 13;
constexpr char EndOfFileMark = 26;

// Where the first line of `text` ends; npos when it has no line end yet.
std::size_t FirstLineEnd(const std::string& text) {
  return text.find_first_of(std::string{LineFeed, CarriageReturn, EndOfFileMark});
}

bool HasLineEnd(const std::string& text) { return FirstLineEnd(text) != std::string::npos; }

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* pw = ::getpwuid(::getuid());
  return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : ".";
}

void CreateParentFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(FolderOf(path), ec);
  if (ec) ThrowIoErrorFromErrno(ec.value());
}

}  // namespace

std::string DefaultStartFilePath() {
  // Relative values of XDG_CONFIG_HOME are to be ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string folder = config != nullptr && config[0] == '/'
                                 ? std::string(config)
                                 : HomeFolder() + "/.config";
  return folder + "/kelvora/Start.kvs";
}

std::optional<std::string> ReadStartFile(const std::string& startPath) {
  InputFile file(startPath, InputFile::Access::ReadOnly);
  if (!file.IsOpen()) return std::nullopt;
  std::string text = file.ReadUntil(HasLineEnd);
  file.Close();
  const std::size_t end = FirstLineEnd(text);
  if (end != std::string::npos) text.resize(end);
  return text;
}

void WriteStartFile(const std::string& startPath, const std::string& target) {
  CreateParentFolders(startPath);
  WriteFileAtomically(startPath, target);
}

void CreateEmptyStartFile(const std::string& startPath) { WriteStartFile(startPath, std::string()); }

}  // namespace kelvora
