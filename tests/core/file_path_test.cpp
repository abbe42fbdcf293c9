/*
 * Checks the path helpers in two parts: string splitting and joining, then comparisons that look
 * at the file system. SameFileTest's SetUp fills the temporary folder with two files, a hard link,
 * a symlink and a chain of two, a dangling link, a link to a subfolder and a two-link cycle, all
 * with relative targets, so every test sees the same layout. Each comparison is checked in both
 * argument orders.
 */
#include "kelvora/file_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kelvora/errors.h"
#include "temp_folder.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// In these cases the extension is what follows the last dot of the file name, and it is empty when
// the name ends in a dot or has none. A path without a slash has the folder ".", and a trailing
// slash leaves an empty name.
TEST(FilePath, SplitsIntoFolderNameAndExtension) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  } cases[] = {
      {"out.kvl", ".", "out.kvl", "kvl"},
      {"runs/out.kvl", "runs", "out.kvl", "kvl"},
      {"/out.kvl", "/", "out.kvl", "kvl"},
      {"/home/u/runs/ring.KVL", "/home/u/runs", "ring.KVL", "KVL"},
      {"a.b/c", "a.b", "c", ""},
      {"a.b/c.tar.gz", "a.b", "c.tar.gz", "gz"},
      {".hidden", ".", ".hidden", "hidden"},
      {"name.", ".", "name.", ""},
      {"runs/", "runs", "", ""},
      {"", ".", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
    EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
  }
}

TEST(FilePath, JoinsAFolderAndAName) {
  EXPECT_EQ(JoinPath("runs", "out.kvl"), "runs/out.kvl");
  EXPECT_EQ(JoinPath("runs/", "out.kvl"), "runs/out.kvl");
  EXPECT_EQ(JoinPath("/", "out.kvl"), "/out.kvl");
  EXPECT_EQ(JoinPath("", "out.kvl"), "out.kvl");
  // For these paths, which each contain a slash, splitting and joining again gives the path back
  // unchanged, including the root folder "/".
  for (const std::string path : {"runs/out.kvl", "/out.kvl", "/a/b/c"}) {
    EXPECT_EQ(JoinPath(FolderOf(path), FileNameOf(path)), path);
  }
}

class SameFileTest : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    testing::TempFolderTest::SetUp();
    fs::create_directory(folder_ / "sub");
    Put(PathOf("a.kvl"), "a");
    Put(PathOf("b.kvl"), "b");
    fs::create_hard_link(folder_ / "a.kvl", folder_ / "hard.kvl");
    fs::create_symlink("a.kvl", folder_ / "soft.kvl");
    fs::create_symlink("soft.kvl", folder_ / "chain.kvl");
    fs::create_symlink("new.kvl", folder_ / "dangling.kvl");
    fs::create_symlink("sub", folder_ / "subLink");
    fs::create_symlink("loop2", folder_ / "loop1");
    fs::create_symlink("loop1", folder_ / "loop2");
  }
};

// SameFile holds only when both paths reach one existing file, whether through ".", "..", a hard
// link or symlinks. SamePlace also holds for names not yet existing that resolve to the same
// entry, after following a folder link or a dangling link. A missing folder or a link cycle makes
// both false.
TEST_F(SameFileTest, ComparesFilesAndPlaces) {
  const struct {
    const char* a;
    const char* b;
    bool sameFile;
    bool samePlace;
  } cases[] = {
      {"a.kvl", "a.kvl", true, true},
      {"a.kvl", "./a.kvl", true, true},
      {"a.kvl", "sub/../a.kvl", true, true},
      {"a.kvl", "hard.kvl", true, true},
      {"a.kvl", "soft.kvl", true, true},
      {"chain.kvl", "a.kvl", true, true},
      {"a.kvl", "b.kvl", false, false},
      // Files that do not exist yet: the same name in the same folder.
      {"new.kvl", "new.kvl", false, true},
      {"new.kvl", "./new.kvl", false, true},
      {"sub/new.kvl", "subLink/new.kvl", false, true},
      {"dangling.kvl", "new.kvl", false, true},
      {"new.kvl", "other.kvl", false, false},
      {"new.kvl", "sub/new.kvl", false, false},
      {"no/such/folder/x", "no/such/folder/x", false, false},
      {"a.kvl", "new.kvl", false, false},
      {"loop1", "loop1", false, false},
  };
  for (const auto& c : cases) {
    const std::string a = PathOf(c.a);
    const std::string b = PathOf(c.b);
    EXPECT_EQ(SameFile(a, b), c.sameFile) << c.a << " vs " << c.b;
    EXPECT_EQ(SameFile(b, a), c.sameFile) << c.b << " vs " << c.a;
    EXPECT_EQ(SamePlace(a, b), c.samePlace) << c.a << " vs " << c.b;
    EXPECT_EQ(SamePlace(b, a), c.samePlace) << c.b << " vs " << c.a;
  }
}

// Links are followed to the last path even when that path does not exist, and a plain file comes
// back unchanged. The loop1–loop2 cycle ends in IoError.
TEST_F(SameFileTest, ResolvesLinkChainsToTheLastPath) {
  EXPECT_EQ(ResolveLinks(PathOf("chain.kvl")), PathOf("a.kvl"));
  EXPECT_EQ(ResolveLinks(PathOf("dangling.kvl")), PathOf("new.kvl"));
  EXPECT_EQ(ResolveLinks(PathOf("a.kvl")), PathOf("a.kvl"));
  EXPECT_THROW(ResolveLinks(PathOf("loop1")), IoError);
}

TEST_F(SameFileTest, RelativePathsAreTakenFromTheWorkingFolder) {
  // The working folder is process-wide, so it is saved here and set back at the end for the tests
  // that follow.
  const fs::path saved = fs::current_path();
  fs::current_path(folder_);
  EXPECT_TRUE(SameFile("a.kvl", PathOf("soft.kvl")));
  EXPECT_TRUE(SamePlace("new.kvl", PathOf("new.kvl")));
  EXPECT_TRUE(SamePlace("sub/x", "subLink/x"));
  fs::current_path(saved);
}

}  // namespace
}  // namespace kelvora
