// Writers inside a folder the program owns refuse a symbolic link at the
// file they write, instead of replacing whatever it points to.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kelvora/atomic_file.h"
#include "kelvora/errors.h"
#include "kelvora/growing_file.h"
#include "kelvora/png_file.h"
#include "temp_folder.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// Pairs a writer's name, which also names each generated test, with a call that writes to the
// given path under LinkPolicy::Refuse; the tests judge only whether that call throws, and what it
// throws.
struct RefusingWriter {
  const char* name;
  std::function<void(const std::string& path)> write;
};

// Each writer is run through the same link cases; the two GrowingFile entries also append a row,
// so the file is written and not only opened.
const RefusingWriter RefusingWriters[] = {
    {"WriteFileAtomically",
     [](const std::string& p) { WriteFileAtomically(p, "frame", LinkPolicy::Refuse); }},
    {"WritePngFile",
     [](const std::string& p) {
       // A 1 by 1 image takes exactly three RGB bytes.
       WritePngFile(p, RgbImage{1, 1, {1, 2, 3}}, LinkPolicy::Refuse);
     }},
    {"GrowingFileFresh",
     [](const std::string& p) { GrowingFile::Fresh(p, LinkPolicy::Refuse).Append("row\n"); }},
    {"GrowingFileCutBack",
     [](const std::string& p) { GrowingFile::CutBack(p, 0, 0, LinkPolicy::Refuse).Append("row\n"); }},
    {"CheckCanWrite", [](const std::string& p) { CheckCanWrite(p, LinkPolicy::Refuse); }},
};

class OwnedFolderLinks : public testing::TempFolderTest,
                         public ::testing::WithParamInterface<RefusingWriter> {
 protected:
  // The text the writer stops with; empty when it writes.
  std::string ErrorOf(const std::string& path) {
    // Any other IoError gets a prefix, so a failure of the wrong kind can never equal the expected
    // link message.
    try {
      GetParam().write(path);
    } catch (const SymbolicLinkError& e) {
      EXPECT_EQ(e.code(), IoCodeSymbolicLink);
      return e.what();
    } catch (const IoError& e) {
      return std::string("IoError: ") + e.what();
    }
    return "";
  }
};

TEST_P(OwnedFolderLinks, ALinkThereIsRefusedAndWhatItPointsToIsKept) {
  // One link points at a real file a folder up, the other at nothing; both must be refused with
  // the same text.
  Put(PathOf("IN.kvl"), "the user's file");
  fs::create_directory(folder_ / "frames");
  const std::string link = PathOf("frames/frame_000001.png");
  fs::create_symlink("../IN.kvl", link);
  fs::create_symlink("../nowhere.kvl", PathOf("frames/dangling.png"));
  for (const std::string& path : {link, PathOf("frames/dangling.png")}) {
    EXPECT_EQ(ErrorOf(path), path + " is a symbolic link; remove it");
    EXPECT_TRUE(fs::is_symlink(path));
  }
  EXPECT_EQ(Contents(PathOf("IN.kvl")), "the user's file");
  // Following the dangling link would have created this file.
  EXPECT_FALSE(fs::exists(PathOf("nowhere.kvl")));
  // Exactly the two links remain, so the refusal leaves no temporary or replacement file beside
  // them.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder_ / "frames"), {}).size(), 2u);
}

TEST_P(OwnedFolderLinks, APlainFileOrNoneThereIsWritten) {
  Put(PathOf("old.png"), "");
  EXPECT_EQ(ErrorOf(PathOf("old.png")), "");
  // For GrowingFileCutBack only the existing empty file is expected to be written.
  if (std::string(GetParam().name) != "GrowingFileCutBack") {
    EXPECT_EQ(ErrorOf(PathOf("new.png")), "");
  }
}

// Gives each instance its writer's name, for example
// EveryWriter/OwnedFolderLinks.APlainFileOrNoneThereIsWritten/WritePngFile.
INSTANTIATE_TEST_SUITE_P(EveryWriter, OwnedFolderLinks, ::testing::ValuesIn(RefusingWriters),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora
