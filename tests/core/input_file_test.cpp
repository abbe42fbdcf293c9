// Opening and bounded reading: only regular files are opened, nothing waits
// on a pipe or device, and no read goes past its stated limit.

#include "kelvora/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "kelvora/errors.h"
#include "kelvora/io_code.h"
#include "temp_folder.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// Plain fixture for single tests. PathOf gives a path in the fixture's folder and Put writes bytes
// there, as the reads below rely on.
class InputFileTest : public testing::TempFolderTest {};

// What a path is made into before it is opened, and the code opening it
// gives (0: opened).
struct OpenCase {
  // Joined with the access mode to name each test, for example LinkLoopReadWrite.
  const char* name;
  // Receives a path in the temporary folder and may create something there. It returns the path
  // actually opened; the device cases ignore it and return a fixed path.
  std::function<std::string(const std::string&)> make;
  // The expected OpenErrorCode. Only 0 also requires IsOpen to be true.
  int code;
};

// Every kind runs under both access modes, so each refusal must hold for ReadWrite as well as
// ReadOnly.
class OpenKinds : public testing::TempFolderTest,
                  public ::testing::WithParamInterface<std::tuple<OpenCase, InputFile::Access>> {};

// The stream is a temporary, so it is flushed and closed at the end of this statement, before any
// later open reads the file.
void PutBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Whether `action` stops with the too-large refusal.
template <class F>
bool RefusedAsTooLarge(F action) {
  // Finishing normally, or an IoError with another code, both give false. An exception of any
  // other type escapes to the test.
  try {
    action();
  } catch (const IoError& e) {
    return e.code() == IoCodeTooLarge;
  }
  return false;
}

std::string Fifo(const std::string& path) {
  // EXPECT rather than ASSERT, so that the path is still returned from inside the lambdas.
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  return path;
}

// Nine kinds, combined below with two access modes, give eighteen tests.
const OpenCase OpenCases[] = {
    {"RegularFile",
     [](const std::string& p) {
       PutBytes(p, "bytes");
       return p;
     },
     0},
    {"Missing", [](const std::string& p) { return p; }, 2},
    {"Directory",
     [](const std::string& p) {
       fs::create_directory(p);
       return p;
     },
     IoCodeIsDirectory},
    {"NamedPipeWithoutWriter", [](const std::string& p) { return Fifo(p); },
     IoCodeNotRegularFile},
    {"LinkToNamedPipe",
     [](const std::string& p) {
       // The plain path is the link and the pipe sits beside it, so the kind must be judged after
       // the link is followed.
       fs::create_symlink(Fifo(p + ".fifo"), p);
       return p;
     },
     IoCodeNotRegularFile},
    {"CharacterDeviceZero", [](const std::string&) { return std::string("/dev/zero"); },
     IoCodeNotRegularFile},
    {"CharacterDeviceNull", [](const std::string&) { return std::string("/dev/null"); },
     IoCodeNotRegularFile},
    {"LinkLoop",
     [](const std::string& p) {
       // This link dangles until the next line makes its target a link back to it; following
       // either link never reaches a file.
       fs::create_symlink(p + ".b", p);
       fs::create_symlink(p, p + ".b");
       return p;
     },
     IoCodeLinkLoop},
    {"NulInsideThePath",
     [](const std::string& p) {
       PutBytes(p, "bytes");
       // A regular file exists under the text before the NUL, yet the expected result is no open,
       // so the path is not read only as far as the NUL.
       return p + std::string(1, '\0') + "more";
     },
     3},
};

TEST_P(OpenKinds, OpensOnlyRegularFilesAndNeverWaits) {
  const auto& [c, access] = GetParam();
  const std::string path = c.make(PathOf("target"));
  // /dev/null and /dev/zero may be written by anyone, so ReadWrite would open
  // them too if the kind were not looked at.
  InputFile file(path, access);
  // IsOpen and OpenErrorCode must agree: any nonzero code means the file stayed closed.
  EXPECT_EQ(file.IsOpen(), c.code == 0);
  EXPECT_EQ(file.OpenErrorCode(), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OpenKinds,
    ::testing::Combine(::testing::ValuesIn(OpenCases),
                       ::testing::Values(InputFile::Access::ReadOnly, InputFile::Access::ReadWrite)),
    [](const auto& p) {
      return std::string(std::get<0>(p.param).name) +
             (std::get<1>(p.param) == InputFile::Access::ReadOnly ? "ReadOnly" : "ReadWrite");
    });

TEST(IoErrorText, NamesTheNewRefusals) {
  const struct {
    int code;
    const char* text;
  } cases[] = {{IoCodeIsDirectory, "Is a directory"},
               {IoCodeNotRegularFile, "Not a regular file"},
               {IoCodeLinkLoop, "Too many levels of symbolic links"},
               {IoCodeBrokenPipe, "Broken pipe"},
               {IoCodeTooLarge, "File too large"}};
  for (const auto& c : cases) EXPECT_EQ(IoErrorText(c.code), c.text) << c.code;
}

// A file of `size` bytes read with a limit of Limit bytes.
class ReadAtMostSizes : public testing::TempFolderTest,
                        public ::testing::WithParamInterface<std::size_t> {
 protected:
  static constexpr std::size_t Limit = 100000;  // spans two read chunks
};

TEST_P(ReadAtMostSizes, ReadsUpToTheLimitAndRefusesMore) {
  const std::size_t size = GetParam();
  std::string bytes(size, 'x');
  // The multiplier makes neighbouring bytes differ, so a chunk read twice or out of place fails
  // the comparison. For example, k=37 gives 259, stored as byte 3.
  for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<char>(k * 7);
  Put(PathOf("f"), bytes);
  InputFile file(PathOf("f"), InputFile::Access::ReadOnly);
  ASSERT_TRUE(file.IsOpen());
  if (size <= Limit) {
    // A size equal to the limit still reads, e.g. 100000 bytes with Limit 100000.
    EXPECT_EQ(file.ReadAtMost(Limit), bytes);
  } else {
    EXPECT_TRUE(RefusedAsTooLarge([&] { file.ReadAtMost(Limit); }));
  }
}

// Zero is an empty file, and 99999, 100000 and 100001 sit on each side of the limit.
INSTANTIATE_TEST_SUITE_P(Sizes, ReadAtMostSizes,
                         ::testing::Values(0, 1, 65536, 99999, 100000, 100001, 300000),
                         [](const auto& p) { return "Bytes" + std::to_string(p.param); });

TEST_F(InputFileTest, TooLargeStatesTheLimit) {
  Put(PathOf("f"), std::string(3u << 20, 'a'));
  InputFile file(PathOf("f"), InputFile::Access::ReadOnly);
  try {
    // The file is 3u<<20 bytes (3 MiB) and the limit 2u<<20 bytes (2 MiB). The message states the
    // limit as ByteCountText writes whole mebibytes.
    file.ReadAtMost(2u << 20);
    FAIL() << "a file over the limit was read";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), IoCodeTooLarge);
    EXPECT_STREQ(e.what(), "File too large (more than 2 MiB)");
  }
}

TEST_F(InputFileTest, ALargerRegularFileIsRefusedUnread) {
  // Sparse: a gigabyte that takes no disk space.
  const std::string path = PathOf("big");
  Put(path, "");
  // Grows the empty file to 2^30 bytes, well past the 4096-byte limit below.
  fs::resize_file(path, std::uintmax_t{1} << 30);
  // Opened here and lent to InputFile so that the offset can still be checked after the InputFile
  // is gone.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    InputFile file = InputFile::Borrowing(fd);
    EXPECT_TRUE(RefusedAsTooLarge([&] { file.ReadAtMost(4096); }));
  }
  // An offset still at 0 shows the refusal came from the size alone, not from reading up to the
  // limit.
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0) << "bytes were read before the refusal";
  ::close(fd);
}

// A pipe, as standard input may be: read through the same bounded reader,
// which takes no more than the limit and one byte from it.
class BorrowedPipe : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe2(ends_, O_CLOEXEC), 0); }
  // The read end is always closed here because InputFile only borrows it. The write end is closed
  // only if WriteAndClose has not already done so.
  void TearDown() override {
    ::close(ends_[0]);
    if (ends_[1] >= 0) ::close(ends_[1]);
  }
  void WriteAndClose(const std::string& bytes) {
    ASSERT_EQ(::write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(ends_[1]);
    // The -1 keeps TearDown from closing this descriptor a second time.
    ends_[1] = -1;
  }
  int ends_[2] = {-1, -1};
};

TEST_F(BorrowedPipe, ReadsAllOfAShortStreamAndLeavesTheDescriptorOpen) {
  WriteAndClose("line one\nline two\n");
  InputFile in = InputFile::Borrowing(ends_[0]);
  EXPECT_EQ(in.ReadAtMost(1000), "line one\nline two\n");
  // Close on a borrowed InputFile must leave the descriptor valid. F_GETFD returns -1 only for a
  // descriptor that is not open.
  in.Close();
  EXPECT_NE(::fcntl(ends_[0], F_GETFD), -1) << "a borrowed descriptor was closed";
}

TEST_F(BorrowedPipe, StopsOneBytePastTheLimit) {
  WriteAndClose(std::string(5000, 'z'));
  {
    InputFile in = InputFile::Borrowing(ends_[0]);
    // With a limit of 1000 and 5000 bytes waiting, the reader takes 1001 bytes, one past the
    // limit, to learn that there is more.
    EXPECT_TRUE(RefusedAsTooLarge([&] { in.ReadAtMost(1000); }));
  }
  char rest[5000];
  // 5000 - 1001 = 3999 bytes remain, so exactly one byte past the limit was consumed.
  EXPECT_EQ(::read(ends_[0], rest, sizeof rest), 5000 - 1001);
}

TEST_F(BorrowedPipe, WaitsForDataOnANonBlockingDescriptor) {
  ::fcntl(ends_[0], F_SETFL, ::fcntl(ends_[0], F_GETFL) | O_NONBLOCK);
  // The delay makes the first read find the non-blocking pipe empty. ReadAtMost must then wait,
  // not take the empty read for the end of data or for an error.
  std::thread writer([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    WriteAndClose("late");
  });
  InputFile in = InputFile::Borrowing(ends_[0]);
  const std::string text = in.ReadAtMost(100);
  // Joined before the check, so the writer has finished even when the comparison fails.
  writer.join();
  EXPECT_EQ(text, "late");
}

TEST_F(InputFileTest, ReadPrefixStopsAtItsSizeOrTheEnd) {
  Put(PathOf("f"), "abcdef");
  InputFile a(PathOf("f"), InputFile::Access::ReadOnly);
  // A fresh InputFile for each call, so both reads start at the beginning. Size 4 of 6 bytes stops
  // at the size; size 100 stops at the end with all 6 bytes.
  EXPECT_EQ(a.ReadPrefix(4), "abcd");
  InputFile b(PathOf("f"), InputFile::Access::ReadOnly);
  EXPECT_EQ(b.ReadPrefix(100), "abcdef");
}

TEST(ByteCountText, WholeMebibytesOrBytes) {
  const struct {
    std::size_t bytes;
    const char* text;
  } cases[] = {{0, "0 bytes"},
               {4096, "4096 bytes"},
               {std::size_t{1} << 20, "1 MiB"},
               {std::size_t{4} << 20, "4 MiB"},
               {(std::size_t{4} << 20) + 1, "4194305 bytes"}};
  // Only whole multiples of 1<<20 are written as MiB. Anything else, 0 included and 4 MiB plus one
  // byte, is written in bytes.
  for (const auto& c : cases) EXPECT_EQ(ByteCountText(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace kelvora
