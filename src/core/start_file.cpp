/*
 * Finds, reads and writes a one-line start file. The default path comes from XDG_CONFIG_HOME, else
 * the home folder. ReadStartFile keeps only the first line and refuses one longer than
 * MaxStartLineBytes. StartTargetFor turns a relative target into an absolute one before it is
 * stored. WriteStartFile creates any missing parent folders, then hands the text to
 * WriteFileAtomically.
 */
#include "kelvora/start_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kelvora/atomic_file.h"
#include "kelvora/file_path.h"
#include "kelvora/errors.h"
#include "kelvora/input_file.h"
#include "kelvora/io_code.h"

namespace kelvora {

namespace {

constexpr char LineFeed = 10;  // the Linux line end, so an editor-saved file works
constexpr char CarriageReturn = 13;
constexpr char EndOfFileMark = 26;
constexpr char Nul = 0;

// Where the first line of `text` ends; npos when it has no line end.
std::size_t FirstLineEnd(const std::string& text) {
  // Any of the four characters ends the line, so "a/b\r\n" gives 3 and the carriage return of a
  // CRLF line is cut along with the line feed.
  return text.find_first_of(std::string{LineFeed, CarriageReturn, EndOfFileMark, Nul});
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // HOME wins when set and non-empty; otherwise the password entry of the real user id gives the
  // folder, and "." is the last resort.
  if (home != nullptr && *home != '\0') return home;
  const passwd* pw = ::getpwuid(::getuid());
  return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : ".";
}

void CreateParentFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(FolderOf(path), ec);
  // An existing folder is not an error for create_directories, so only a real failure throws.
  if (ec) ThrowIoErrorFromErrno(ec.value());
}

}  // namespace

std::string DefaultStartFilePath() {
  // Relative values of XDG_CONFIG_HOME are to be ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME is used; unset, empty or relative all fall back to HOME's
  // .config.
  const std::string folder = config != nullptr && config[0] == '/'
                                 ? std::string(config)
                                 : HomeFolder() + "/.config";
  return folder + "/kelvora/Start.kvs";
}

std::optional<std::string> ReadStartFile(const std::string& startPath) {
  InputFile file(startPath, InputFile::Access::ReadOnly);
  if (!file.IsOpen()) {
    // Replacing a pipe or device with an empty start file would destroy it.
    if (file.OpenErrorCode() == IoCodeNotRegularFile) throw IoError(IoCodeNotRegularFile);
    // Any other open failure, such as a missing file, means no start file rather than an error.
    return std::nullopt;
  }
  // One byte past the limit tells a line of exactly the limit from a longer one: with a limit of
  // 4, "abcd" comes back as 4 bytes and is kept, "abcde" as 5 and throws.
  std::string text = file.ReadPrefix(MaxStartLineBytes + 1);
  file.Close();
  const std::size_t end = FirstLineEnd(text);
  if (end != std::string::npos) {
    text.resize(end);
  } else if (text.size() > MaxStartLineBytes) {
    throw IoError(IoCodeTooLarge, "The start file's first line is longer than " +
                                      ByteCountText(MaxStartLineBytes));
  }
  return text;
}

std::string StartTargetFor(const std::string& path) {
  // Empty and absolute paths are kept as given, as is a relative one when the current folder
  // cannot be read.
  if (path.empty() || path.front() == '/') return path;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) return path;
  std::filesystem::path joined = folder;
  for (const std::filesystem::path& part : std::filesystem::path(path)) {
    // Dropping "." parts turns "./a/./b" in /home/u into /home/u/a/b; ".." parts are kept as they
    // are.
    if (part != ".") joined /= part;
  }
  return joined.string();
}

void WriteStartFile(const std::string& startPath, const std::string& target) {
  CreateParentFolders(startPath);
  WriteFileAtomically(startPath, target);
}

// An empty file later reads back as an empty string, not as nullopt.
void CreateEmptyStartFile(const std::string& startPath) { WriteStartFile(startPath, std::string()); }

}  // namespace kelvora
