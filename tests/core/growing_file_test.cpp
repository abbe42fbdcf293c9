// The growing file's running CRC, and the check a resumed run makes of the
// file before it cuts it back.

#include "kelvora/growing_file.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <functional>

#include "core/temp_folder.h"
#include "kelvora/errors.h"

namespace kelvora {
namespace {

// This is zlib's crc32, started from 0, over the whole string. It is the value the tests expect
// from GrowingFile's running CRC and from the checks.
std::uint32_t CrcOf(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The stream is a temporary, so it is closed and its bytes are written by the end of the
// statement.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class GrowingFileTest : public testing::TempFolderTest {};

// The CRC a checkpoint records is that of the bytes on the disk, across a
// cut and the appends after it.
TEST_F(GrowingFileTest, RunningCrcIsThatOfTheCommittedBytes) {
  const std::string path = PathOf("log.csv");
  {
    GrowingFile f = GrowingFile::Fresh(path);
    f.Append("header\n");
    f.Append("row 1\n");
    EXPECT_EQ(f.Crc(), CrcOf("header\nrow 1\n"));
    // This is 7 bytes of header plus 6 bytes of the row.
    EXPECT_EQ(f.Length(), 13u);
    // This row is written to the disk but lies beyond the committed part below, so CutBack removes
    // it.
    f.Append("row 2 not committed\n");
    f.Close();
  }
  // The fields are the committed length, its optional CRC, and whether the run wrote through a
  // link; the link test below passes true.
  const CommittedPart part{13, CrcOf("header\nrow 1\n"), false};
  const std::uint32_t crc = CheckCommittedPart(path, part, Compression::Plain);
  EXPECT_EQ(crc, *part.crc);
  // CutBack shortens the file to 13 bytes and carries the CRC on from the checked value, so after
  // another append it equals the CRC of the whole file.
  GrowingFile f = GrowingFile::CutBack(path, part.length, crc);
  f.Append("row 2\n");
  f.Close();
  EXPECT_EQ(Contents(path), "header\nrow 1\nrow 2\n");
  EXPECT_EQ(f.Crc(), CrcOf(Contents(path)));
}

// A checkpoint of the first format has no CRC: the check computes it.
TEST_F(GrowingFileTest, CheckComputesAMissingCrc) {
  Put(PathOf("t.xyz"), "abcdef");
  EXPECT_EQ(CheckCommittedPart(PathOf("t.xyz"), {4, std::nullopt, false}, Compression::Plain),
            CrcOf("abcd"));
}

TEST_F(GrowingFileTest, ALinkGivenAsThePathIsMarked) {
  Put(PathOf("real.csv"), "");
  // The link's target is relative, so it resolves in the link's own folder.
  ASSERT_EQ(::symlink("real.csv", PathOf("link.csv").c_str()), 0);
  GrowingFile linked = GrowingFile::Fresh(PathOf("link.csv"));
  EXPECT_TRUE(linked.ThroughLink());
  GrowingFile plain = GrowingFile::Fresh(PathOf("plain.csv"));
  EXPECT_FALSE(plain.ThroughLink());
  // The run's own link is accepted when it goes on.
  linked.Append("abc");
  linked.Close();
  EXPECT_EQ(CheckCommittedPart(PathOf("link.csv"), {3, CrcOf("abc"), true}, Compression::Plain),
            CrcOf("abc"));
}

struct ChangedCase {
  const char* name;
  std::string written;  // what the run wrote: 6 committed bytes and more
  Compression compression;
  std::function<void(const std::string& folder)> change;
  const char* reason;
};

// The length is given because the string holds a zero byte, which would otherwise end the literal.
const std::string Gzip = std::string("\x1f\x8b\x08\x00zzzz", 8);

const ChangedCase ChangedCases[] = {
    {"Edited", "abcdefgh", Compression::Plain,
     [](const std::string& f) { Write(f + "/out", "abXdefgh"); },
     "its first 6 bytes differ from what the run wrote; it was changed since"},
    {"CutShort", "abcdefgh", Compression::Plain,
     [](const std::string& f) { ASSERT_EQ(::truncate((f + "/out").c_str(), 4), 0); },
     "it is shorter than the checkpoint records (4 of 6 bytes)"},
    {"LinkPlanted", "abcdefgh", Compression::Plain,
     [](const std::string& f) {
       ASSERT_EQ(::rename((f + "/out").c_str(), (f + "/other").c_str()), 0);
       ASSERT_EQ(::symlink("other", (f + "/out").c_str()), 0);
     },
     "it is a symbolic link to another file, not the file the run wrote"},
    {"Uncompressed", Gzip, Compression::Gzip,
     [](const std::string& f) { Write(f + "/out", "3\nplain text\n"); },
     "it is no longer gzip-compressed as the run wrote it"},
    {"Recompressed", Gzip, Compression::Gzip,
     [](const std::string& f) {
       // This has the same length and first four bytes as Gzip but different bytes after them, so
       // only the comparison of the committed bytes can tell them apart.
       Write(f + "/out", std::string("\x1f\x8b\x08\x00yyyy", 8));
     },
     "its first 6 bytes differ from what the run wrote; it was changed or compressed again "
     "since"},
    {"Compressed", "abcdefgh", Compression::Plain,
     [](const std::string& f) { Write(f + "/out", Gzip); },
     "it is gzip-compressed now; the run wrote it uncompressed"},
};

// The temporary folder and PathOf come from GrowingFileTest, and the ChangedCase parameter comes
// from the interface.
class ChangedFile : public GrowingFileTest, public ::testing::WithParamInterface<ChangedCase> {};

TEST_P(ChangedFile, IsRefusedWithTheReasonAndLeftAlone) {
  const ChangedCase& c = GetParam();
  const std::string path = PathOf("out");
  Put(path, c.written);
  // The CRC is taken from the bytes as written, before change alters the file.
  const CommittedPart part{6, CrcOf(c.written.substr(0, 6)), false};
  c.change(folder_.string());
  const std::string before = Contents(path);
  try {
    CheckCommittedPart(path, part, c.compression);
    FAIL() << "a changed file was accepted";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), c.reason);
  }
  // A refused check leaves the file byte for byte as it found it.
  EXPECT_EQ(Contents(path), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedFile, ::testing::ValuesIn(ChangedCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora
