// The start, comment and configuration readers against files no user means
// as one: NUL bytes, endless lines, pipes and devices. Each is refused or
// cut with a bounded read and never waited on.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "kelvora/comment_file.h"
#include "kelvora/config_file.h"
#include "kelvora/errors.h"
#include "kelvora/io_code.h"
#include "kelvora/start_file.h"
#include "temp_folder.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// Far past the line limit, where a scan per read chunk was quadratic.
constexpr std::size_t OneMiB = std::size_t{1} << 20;

// The line read, or the code of the IoError.
using StartOutcome = std::variant<std::string, int>;

struct StartCase {
  const char* name;
  std::string content;
  StartOutcome outcome;
};

class StartFileContents : public testing::TempFolderTest,
                          public ::testing::WithParamInterface<StartCase> {};

StartOutcome StartReadOutcome(const std::string& path) {
  try {
    const std::optional<std::string> line = ReadStartFile(path);
    return line.value_or("(no start file)");
  } catch (const IoError& e) {
    return e.code();
  }
}

TEST_P(StartFileContents, FirstLineIsCutOrRefused) {
  Put(PathOf("Start.kvs"), GetParam().content);
  EXPECT_EQ(StartReadOutcome(PathOf("Start.kvs")), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, StartFileContents,
    ::testing::Values(
        StartCase{"NulEndsTheLine", std::string("/runs/good.kvl\0abcd", 19), "/runs/good.kvl"},
        StartCase{"NulFirst", std::string("\0/runs/good.kvl", 15), ""},
        StartCase{"NulBeforeCarriageReturn", std::string("/a.kvl\0\r/b.kvl", 14), "/a.kvl"},
        StartCase{"LineAtTheLimit", std::string(MaxStartLineBytes, 'p'),
                  std::string(MaxStartLineBytes, 'p')},
        StartCase{"LineOneByteOver", std::string(MaxStartLineBytes + 1, 'p'), IoCodeTooLarge},
        StartCase{"MebibyteWithoutLineEnd", std::string(OneMiB, 'p'), IoCodeTooLarge},
        StartCase{"ShortLineBeforeAMebibyte", "/a.kvl\n" + std::string(OneMiB, 'p'), "/a.kvl"}),
    [](const auto& p) { return std::string(p.param.name); });

class StartFileKinds : public testing::TempFolderTest {};

// The comment beside a configuration named by a start file with a NUL is
// that configuration's comment, never the configuration itself.
TEST_F(StartFileKinds, CommentNameComesFromTheSameCutLine) {
  for (const char* tail : {"abcd", "kvl", "\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6"}) {
    Put(PathOf("Start.kvs"), "/runs/ring.kvl" + std::string(1, '\0') + tail);
    const std::optional<std::string> line = ReadStartFile(PathOf("Start.kvs"));
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(*line, "/runs/ring.kvl");
    EXPECT_EQ(CommentFileName(*line), "/runs/ring.txt") << tail;
  }
}

TEST_F(StartFileKinds, APipeOrDeviceIsRefusedNotReplaced) {
  ASSERT_EQ(::mkfifo(PathOf("Start.kvs").c_str(), 0600), 0);
  EXPECT_EQ(StartReadOutcome(PathOf("Start.kvs")), StartOutcome(IoCodeNotRegularFile));
  EXPECT_TRUE(fs::is_fifo(PathOf("Start.kvs")));
  fs::create_symlink("/dev/zero", PathOf("zero.kvs"));
  EXPECT_EQ(StartReadOutcome(PathOf("zero.kvs")), StartOutcome(IoCodeNotRegularFile));
}

// A comment file that is a pipe, a device or too large: the text of the
// failed load, or its contents' size when it loads.
class CommentFileKinds : public testing::TempFolderTest {
 protected:
  std::string LoadError(const std::string& path) {
    try {
      const std::optional<std::string> text = ReadCommentFile(path);
      return text ? "loaded " + std::to_string(text->size()) + " bytes" : "skipped";
    } catch (const KelvoraError& e) {
      return e.what();
    }
  }
};

TEST_F(CommentFileKinds, PipesDevicesAndHugeFilesAreRefusedWithTheReason) {
  const std::string fifo = PathOf("fifo.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", PathOf("zero.txt"));
  Put(PathOf("limit.txt"), std::string(MaxCommentBytes, 'c'));
  Put(PathOf("over.txt"), std::string(MaxCommentBytes + 1, 'c'));
  const struct {
    std::string path, result;
  } cases[] = {
      {fifo, "Cannot open file " + fifo + ": Not a regular file"},
      {PathOf("zero.txt"), "Cannot open file " + PathOf("zero.txt") + ": Not a regular file"},
      {PathOf("limit.txt"), "loaded " + std::to_string(MaxCommentBytes) + " bytes"},
      {PathOf("over.txt"),
       "Cannot open file " + PathOf("over.txt") + ": File too large (more than 4 MiB)"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.path), c.result) << c.path;
}

TEST_F(CommentFileKinds, ConfigurationPipesAndDevicesAreNotOpened) {
  ASSERT_EQ(::mkfifo(PathOf("fifo.kvl").c_str(), 0600), 0);
  for (const std::string& path : {PathOf("fifo.kvl"), std::string("/dev/zero")}) {
    Model m;
    m.ConfigRecord.fill(0x5A);
    const ConfigReadResult r = ReadConfigRecord(m, path);
    EXPECT_EQ(r.outcome, ReadOutcome::NotOpened) << path;
    EXPECT_EQ(r.openErrorCode, IoCodeNotRegularFile) << path;
    EXPECT_EQ(m.ConfigRecord[0], 0x5A) << path;
  }
}

TEST(CommentLines, SplitsAsTheMemoCountsLines) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {{"", Lines{}},
               {"one", Lines{"one"}},
               {"one\n", Lines{"one"}},
               {"\n", Lines{""}},
               {"a\n\nb", Lines{"a", "", "b"}},
               {"a\n\n", Lines{"a", ""}},
               {std::string("nul\0inside", 10), Lines{std::string("nul\0inside", 10)}}};
  for (const auto& c : cases) EXPECT_EQ(CommentLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace kelvora
