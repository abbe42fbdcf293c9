/*
 * Tests the start file, a small file that remembers one path. DefaultStartFilePath chooses its
 * location from XDG_CONFIG_HOME, then HOME, then the password database. ReadStartFile returns the
 * first line, gives nullopt when the file cannot be opened, and throws IoError when a read fails.
 * WriteStartFile and CreateEmptyStartFile make any missing folders, and StartTargetFor turns a
 * relative path into an absolute one using the current folder. EnvironmentTest puts back the
 * variables it changes, and StartFileTest works inside a fresh temporary folder.
 */
#include "kelvora/start_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "kelvora/errors.h"
#include "kelvora/io_code.h"
#include "temp_folder.h"

namespace kelvora {
namespace {

// Sets or clears environment variables for one test and restores them.
class EnvironmentTest : public ::testing::Test {
 protected:
  // Values captured when the fixture was built are put back, so later tests see the original
  // environment; a variable that was unset is unset again, not set to an empty string.
  void TearDown() override {
    Restore("HOME", home_);
    Restore("XDG_CONFIG_HOME", config_);
  }
  static std::optional<std::string> Get(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // Initialised when the fixture is constructed, before the test body touches the environment.
  std::optional<std::string> home_ = Get("HOME");
  std::optional<std::string> config_ = Get("XDG_CONFIG_HOME");
};

TEST_F(EnvironmentTest, StartFileLivesInTheUsersConfigFolder) {
  // The password database gives the home folder expected when HOME is unset or empty.
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  // XDG_CONFIG_HOME is used only when it is absolute; a relative, empty or unset value falls back
  // to HOME/.config, and an empty or unset HOME falls back to pw_dir.
  const struct {
    std::optional<std::string> config, home;
    std::string expected;
  } cases[] = {
      {"/xdg/conf", "/home/u", "/xdg/conf/kelvora/Start.kvs"},
      {"relative/conf", "/home/u", "/home/u/.config/kelvora/Start.kvs"},
      {"", "/home/u", "/home/u/.config/kelvora/Start.kvs"},
      {std::nullopt, "/home/u", "/home/u/.config/kelvora/Start.kvs"},
      {std::nullopt, std::nullopt, std::string(pw->pw_dir) + "/.config/kelvora/Start.kvs"},
      {std::nullopt, "", std::string(pw->pw_dir) + "/.config/kelvora/Start.kvs"},
  };
  for (const auto& c : cases) {
    // Restore serves as set-or-unset here: nullopt unsets the variable.
    Restore("XDG_CONFIG_HOME", c.config);
    Restore("HOME", c.home);
    EXPECT_EQ(DefaultStartFilePath(), c.expected);
  }
}

class StartFileTest : public testing::TempFolderTest {
 protected:
  std::string StartPath() const { return PathOf("Start.kvs"); }
};

TEST_F(StartFileTest, ReadsTheFirstLine) {
  // The longest first line read; longer ones are refused (reader_limits_test).
  const std::string longPath(MaxStartLineBytes, 'p');
  // The line ends at the first CR, LF or 0x1A byte, so "a\rb" gives "a". The bytes before it,
  // including UTF-8 and a line exactly MaxStartLineBytes long, come back unchanged, and an empty
  // file gives an empty string rather than nullopt.
  const struct {
    std::string content, line;
  } cases[] = {
      {"", ""},
      {"D:/runs/ring.kvl", "D:/runs/ring.kvl"},
      {"/runs/ring.kvl\r\n/second/line.kvl\r\n", "/runs/ring.kvl"},
      {"a\rb", "a"},
      {"\r\nnext", ""},
      {"a\x1a" "b", "a"},
      // A line feed ends the line too, as text editors here write it.
      {"/runs/a\nb.kvl", "/runs/a"},
      {"/runs/a.kvl\n", "/runs/a.kvl"},
      {"/d/\xC3\xA4.kvl", "/d/\xC3\xA4.kvl"},
      {longPath, longPath},
      {longPath + "\rrest", longPath},
  };
  for (const auto& c : cases) {
    Put(StartPath(), c.content);
    EXPECT_EQ(ReadStartFile(StartPath()), std::optional<std::string>(c.line)) << c.content.substr(0, 40);
  }
}

// A missing file and a directory in its place both count as no start file and raise no error.
TEST_F(StartFileTest, AFileThatCannotBeOpenedIsNoStartFile) {
  EXPECT_EQ(ReadStartFile(StartPath()), std::nullopt);
  std::filesystem::create_directory(StartPath());
  EXPECT_EQ(ReadStartFile(StartPath()), std::nullopt);
}

// The file opens but reading it fails, so the failure comes out as IoError with code 1117 instead
// of nullopt.
TEST_F(StartFileTest, AReadErrorIsAnIoError) {
  try {
    ReadStartFile("/proc/self/mem");
    ADD_FAILURE() << "read succeeded";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 1117);
  }
}

// The file holds exactly the path with no line end: 16 bytes for D:\runs\ring.kvl. A second write
// replaces the content rather than appending to it.
TEST_F(StartFileTest, WritesThePathWithoutLineEndCreatingTheFolders) {
  const std::string path = PathOf("config/kelvora/Start.kvs");
  WriteStartFile(path, "D:\\runs\\ring.kvl");
  EXPECT_EQ(Contents(path), "D:\\runs\\ring.kvl");
  EXPECT_EQ(Contents(path).size(), 16u);
  WriteStartFile(path, "/b");
  EXPECT_EQ(Contents(path), "/b");
  EXPECT_EQ(ReadStartFile(path), std::optional<std::string>("/b"));
}

// An existing file is truncated to zero bytes, and reading it back gives an empty line, not
// nullopt.
TEST_F(StartFileTest, CreatesAnEmptyStartFile) {
  const std::string path = PathOf("new/Start.kvs");
  CreateEmptyStartFile(path);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  Put(path, "/old/path.kvl");
  CreateEmptyStartFile(path);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  EXPECT_EQ(ReadStartFile(path), std::optional<std::string>(""));
}

// "plain" is a regular file, so it cannot serve as a folder, whether as a parent to create under
// or as the direct parent. Both cases report IoCodeNotDirectory with the text "Not a directory",
// and the file itself is left intact.
TEST_F(StartFileTest, AFolderThatCannotBeMadeIsAnIoError) {
  Put(PathOf("plain"), "x");
  for (const std::string& path : {PathOf("plain/sub/Start.kvs"), PathOf("plain/Start.kvs")}) {
    try {
      WriteStartFile(path, "/a");
      ADD_FAILURE() << "write succeeded: " << path;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), IoCodeNotDirectory) << path;
      EXPECT_STREQ(e.what(), "Not a directory");
    }
  }
  EXPECT_EQ(Contents(PathOf("plain")), "x");
}

// Relative names are kept absolute, so that a start from another folder
// finds the same file; the folder that was current is put in front as the
// system names it.
TEST_F(StartFileTest, RemembersAbsolutePaths) {
  // The working directory belongs to the whole process, so it is saved here and restored at the
  // end.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::create_directory(PathOf("work"));
  std::filesystem::current_path(PathOf("work"));
  // The folder as the system names it, which is the prefix StartTargetFor must add.
  const std::string here = std::filesystem::current_path().string();
  // "." components are dropped, ".." is kept as written, an absolute path stays as it is, and an
  // empty path stays empty.
  const struct {
    std::string given, remembered;
  } cases[] = {
      {"r100.kvl", here + "/r100.kvl"},
      {"./runs/./r100.kvl", here + "/runs/r100.kvl"},
      {"../r100.kvl", here + "/../r100.kvl"},
      {"/abs/r100.kvl", "/abs/r100.kvl"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StartTargetFor(c.given), c.remembered) << c.given;
  // Without a current folder to name, the path is kept as given.
  std::filesystem::remove(PathOf("work"));
  // Once the current folder has been removed it cannot be named, so the relative path comes back
  // unchanged.
  EXPECT_EQ(StartTargetFor("r100.kvl"), "r100.kvl");
  // Restored so that later tests do not run inside a folder that no longer exists.
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace kelvora
