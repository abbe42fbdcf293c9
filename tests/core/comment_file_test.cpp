/*
 * Checks the comment-file helpers. CommentFileName replaces a name's last four characters with
 * ".txt". ReadCommentFile turns each CR, LF or CRLF into LF, drops one final line end, and returns
 * nullopt when the file cannot be opened. WriteCommentFile writes each line with CRLF and throws
 * IoError when the file cannot be written.
 */
#include "kelvora/comment_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kelvora/errors.h"
#include "temp_folder.h"

namespace kelvora {
namespace {

// Names of four characters or fewer shrink: "abc" gets ".txt" added, while "abcd" becomes just
// ".txt". Slashes are not special, so "/runs/ring" loses "ring". In "abcd\xC3" the lone lead byte
// counts as one character, so "\xC3", "d", "c" and "b" go, leaving "a". In "xab\xC3\xA4\xA4" the
// pair is one letter and the stray byte another, leaving "x".
TEST(CommentFileName, ReplacesTheLastFourCharacters) {
  const struct {
    std::string name, comment;
  } cases[] = {
      {"D:/runs/ring.kvl", "D:/runs/ring.txt"},
      {"D:\\runs\\ring.kvl", "D:\\runs\\ring.txt"},
      {"ThetraSpiral", "ThetraSp.txt"},
      {"/runs/ring", "/runs/.txt"},
      {"abcd", ".txt"},
      {"abc", "abc.txt"},
      {"", ".txt"},
      {"/runs/ring.kvl.bak", "/runs/ring.kvl.txt"},
      // Characters, not bytes: multi-byte letters are kept or dropped whole.
      {"/data/K\xC3\xA4se.kvl", "/data/K\xC3\xA4se.txt"},
      {"/d/\xC3\xA4.kvl", "/d/\xC3\xA4.txt"},
      {"/d/x\xC3\xA4\xC3\xB6\xC3\xBC\xE2\x82\xAC", "/d/x.txt"},
      {"a\xF0\x9F\x98\x80" "bcd", "a.txt"},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
       "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80.txt"},
      // Bytes that are not UTF-8 count one character each.
      {"ab\xFF\xFE", ".txt"},
      {"abc\x80\x80", "a.txt"},
      {"abcd\xC3", "a.txt"},
      {"xab\xC3\xA4\xA4", "x.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(CommentFileName(c.name), c.comment) << c.name;
}

class CommentFileTest : public testing::TempFolderTest {};

// "x\n\r" holds two line ends, LF then CR; only the last is dropped, leaving "x\n". A NUL byte is
// kept as text.
TEST_F(CommentFileTest, ReadsTheTextWithLineEndsAsTheMemoShowsThem) {
  const struct {
    std::string content, text;
  } cases[] = {
      {"", ""},
      {"one", "one"},
      {"line1\r\nline2\r\n", "line1\nline2"},
      {"line1\nline2\n", "line1\nline2"},
      {"a\rb\nc\r\nd", "a\nb\nc\nd"},
      {"two\r\n\r\n", "two\n"},
      {"\r\n", ""},
      {"x\n\r", "x\n"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"K\xC3\xA4se\r\n", "K\xC3\xA4se"},
  };
  for (const auto& c : cases) {
    // One file is rewritten for every case, so each read sees only that case's content.
    Put(PathOf("ring.txt"), c.content);
    EXPECT_EQ(ReadCommentFile(PathOf("ring.txt")), std::optional<std::string>(c.text)) << c.content;
  }
}

TEST_F(CommentFileTest, AFileThatCannotBeOpenedIsSkipped) {
  EXPECT_EQ(ReadCommentFile(PathOf("missing.txt")), std::nullopt);
  // A directory opens no better than a missing file: both give nullopt rather than an error.
  std::filesystem::create_directory(folder_ / "folder.txt");
  EXPECT_EQ(ReadCommentFile(PathOf("folder.txt")), std::nullopt);
}

TEST_F(CommentFileTest, AReadErrorAfterOpeningNamesTheFile) {
  try {
    ReadCommentFile("/proc/self/mem");
    ADD_FAILURE() << "read succeeded";
  } catch (const KelvoraError& e) {
    // Opening succeeds but reading from the start of the process's memory fails, and the error
    // carries this exact text.
    EXPECT_STREQ(e.what(), "Cannot open file /proc/self/mem");
  }
}

TEST_F(CommentFileTest, WritesEachLineWithCarriageReturnAndLineFeed) {
  const std::string path = PathOf("ring.txt");
  Put(path, "an older and longer comment\r\n");
  // The older, longer content must be replaced entirely, with nothing of it left after the shorter
  // new text.
  WriteCommentFile(path, {"first", "", "K\xC3\xA4se third"});
  EXPECT_EQ(Contents(path), "first\r\n\r\nK\xC3\xA4se third\r\n");
  EXPECT_EQ(ReadCommentFile(path), std::optional<std::string>("first\n\nK\xC3\xA4se third"));
  // An empty list leaves an empty file, not a single line end.
  WriteCommentFile(path, {});
  EXPECT_EQ(Contents(path), "");
}

TEST_F(CommentFileTest, AFileThatCannotBeWrittenIsAnIoError) {
  try {
    WriteCommentFile(PathOf("missing/ring.txt"), {"x"});
    ADD_FAILURE() << "write succeeded";
  } catch (const IoError& e) {
    // A missing folder in the path maps to code 2 with the text "File not found".
    EXPECT_EQ(e.code(), 2);
    EXPECT_STREQ(e.what(), "File not found");
  }
}

}  // namespace
}  // namespace kelvora
