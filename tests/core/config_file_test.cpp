/*
 * Checks configuration records. WriteConfigRecord packs a Model into its ConfigRecord buffer and
 * writes exactly ConfigRecordSize bytes. ReadConfigRecord fills only that buffer; it returns
 * Loaded, or NotOpened with an open error code, or throws IoError when reading fails after
 * opening. UnpackConfigRecord must run before the Model's fields reflect the file. Write failures
 * come from a fault hook, and the test checks that the old file survives.
 */
#include "kelvora/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "kelvora/config_record.h"
#include "kelvora/errors.h"
#include "kelvora/io_code.h"
#include "kelvora/testing/write_faults.h"
#include "distinct_model.h"
#include "io_code_of.h"
#include "temp_folder.h"

namespace kelvora {
namespace {

using testing::BitsOf;
using testing::DistinctModel;

// Turns the buffer into text for direct comparison with a file's contents.
std::string RecordText(const Model& m) {
  return std::string(reinterpret_cast<const char*>(m.ConfigRecord.data()), m.ConfigRecord.size());
}

// Every value a configuration file holds, compared bit for bit.
void ExpectSameStoredState(const Model& a, const Model& b) {
  EXPECT_EQ(BitsOf(a.Dt), BitsOf(b.Dt));
  for (int p = 0; p < ParamCount; ++p) EXPECT_EQ(BitsOf(a.GroupParams[p]), BitsOf(b.GroupParams[p])) << p;
  // Taons are numbered from 1 to MaxTaons; element 0 is not compared.
  for (int i = 1; i <= MaxTaons; ++i) {
    EXPECT_EQ(a.TaonPresent[i], b.TaonPresent[i]) << i;
    EXPECT_EQ(BitsOf(a.PosX[i]), BitsOf(b.PosX[i])) << i;
    EXPECT_EQ(BitsOf(a.PosY[i]), BitsOf(b.PosY[i])) << i;
    EXPECT_EQ(BitsOf(a.PosZ[i]), BitsOf(b.PosZ[i])) << i;
    EXPECT_EQ(BitsOf(a.VelX[i]), BitsOf(b.VelX[i])) << i;
    EXPECT_EQ(BitsOf(a.VelY[i]), BitsOf(b.VelY[i])) << i;
    EXPECT_EQ(BitsOf(a.VelZ[i]), BitsOf(b.VelZ[i])) << i;
  }
}

// Reads `path` into `m` and returns the code of the IoError (-1 if none).
int ReadErrorCode(Model& m, const std::string& path) {
  // IoCodeOf runs the read and returns the code of any IoError it throws, or -1 if none.
  return testing::IoCodeOf([&] { ReadConfigRecord(m, path); });
}

class ConfigFileTest : public testing::TempFolderTest {};

TEST_F(ConfigFileTest, WrittenConfigurationReadsBackBitForBit) {
  Model saved = DistinctModel();
  // Negative zero, NaN, a denormal and negative infinity can only be told apart bit for bit, so
  // each must be kept by packing and unpacking.
  saved.Dt = -0.0L;
  saved.GroupParams[C2] = std::numeric_limits<Extended>::quiet_NaN();
  saved.VelY[50] = std::numeric_limits<Extended>::denorm_min();
  saved.PosZ[100] = -std::numeric_limits<Extended>::infinity();
  const std::string path = PathOf("ring.kvl");
  WriteConfigRecord(saved, path);
  // Writing has packed the fields into saved.ConfigRecord, and the file equals that buffer byte
  // for byte.
  EXPECT_EQ(Contents(path), RecordText(saved));

  Model loaded;
  loaded.TaonCount = MaxTaons;
  const ConfigReadResult result = ReadConfigRecord(loaded, path);
  EXPECT_EQ(result.outcome, ReadOutcome::Loaded);
  EXPECT_EQ(result.openErrorCode, 0);
  EXPECT_EQ(RecordText(loaded), RecordText(saved));
  // The read filled only the buffer; the fields match saved only after unpacking.
  UnpackConfigRecord(loaded);
  ExpectSameStoredState(loaded, saved);
}

TEST_F(ConfigFileTest, UnusedBytesOfTheBufferGoIntoTheFile) {
  Model m = DistinctModel();
  // Bytes that packing does not set are written as the buffer holds them; they are not cleared.
  m.ConfigRecord[190] = 0xAB;
  m.ConfigRecord[6295] = 0xCD;
  const std::string path = PathOf("a.kvl");
  WriteConfigRecord(m, path);
  const std::string bytes = Contents(path);
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(ConfigRecordSize));
  EXPECT_EQ(static_cast<unsigned char>(bytes[190]), 0xAB);
  EXPECT_EQ(static_cast<unsigned char>(bytes[6295]), 0xCD);
}

TEST_F(ConfigFileTest, OnlyTheFirstRecordOfALongerFileIsRead) {
  std::string bytes(7000, '\0');
  // The product wraps in the char cast, giving a pattern long enough to show which 7000 bytes were
  // taken.
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 7);
  Put(PathOf("long.kvl"), bytes);
  Model m;
  EXPECT_EQ(ReadConfigRecord(m, PathOf("long.kvl")).outcome, ReadOutcome::Loaded);
  EXPECT_EQ(RecordText(m), bytes.substr(0, ConfigRecordSize));
}

TEST_F(ConfigFileTest, AShortFileIsReadBeyondEndOfFileAndLeavesTheModel) {
  const Model before = DistinctModel();
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{ConfigRecordSize - 1}}) {
    Model m = before;
    m.ConfigRecord.fill(0x11);
    Put(PathOf("short.kvl"), std::string(size, '\x22'));
    // Code 100 stands for reading beyond the end of the file. Because nothing is unpacked, the
    // Model's fields stay as they were.
    EXPECT_EQ(ReadErrorCode(m, PathOf("short.kvl")), 100) << size;
    ExpectSameStoredState(m, before);
    // The buffer holds what the file did have, the rest as it was.
    for (std::size_t k = 0; k < ConfigRecordSize; ++k) {
      // Bytes below the file's size take its 0x22; the rest keep the 0x11 set before the read.
      ASSERT_EQ(m.ConfigRecord[k], k < size ? 0x22 : 0x11) << "size " << size << " byte " << k;
    }
  }
}

TEST_F(ConfigFileTest, FilesThatCannotBeOpenedAreReportedWithTheirCode) {
  std::filesystem::create_directory(folder_ / "folder.kvl");
  Put(PathOf("plain"), "x");
  const struct {
    std::string path;
    int code;
  } cases[] = {{PathOf("missing.kvl"), 2},
               {PathOf("folder.kvl"), IoCodeIsDirectory},
               {PathOf("plain/inside.kvl"), IoCodeNotDirectory},
               {PathOf(std::string(300, 'n')), 3}};
  for (const auto& c : cases) {
    Model m;
    m.ConfigRecord.fill(0x33);
    const ConfigReadResult result = ReadConfigRecord(m, c.path);
    EXPECT_EQ(result.outcome, ReadOutcome::NotOpened) << c.path;
    EXPECT_EQ(result.openErrorCode, c.code) << c.path;
    // When the file cannot be opened, the buffer is not touched.
    EXPECT_EQ(m.ConfigRecord[0], 0x33);
  }
}

TEST_F(ConfigFileTest, AReadErrorAfterOpeningIsReported) {
  // The start of the process's own memory map is never readable.
  Model m;
  // The read fails after the open, giving code 1117 rather than a NotOpened result.
  EXPECT_EQ(ReadErrorCode(m, "/proc/self/mem"), 1117);
}

// Configurations are opened for writing too, so a read-only file cannot be
// read. Root may write anything, so only an ordinary user can see this.
TEST_F(ConfigFileTest, AReadOnlyFileCannotBeOpened) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits";
  Put(PathOf("ro.kvl"), std::string(ConfigRecordSize, '\0'));
  ASSERT_EQ(::chmod(PathOf("ro.kvl").c_str(), 0444), 0);
  Model m;
  const ConfigReadResult result = ReadConfigRecord(m, PathOf("ro.kvl"));
  EXPECT_EQ(result.outcome, ReadOutcome::NotOpened);
  // Opening for writing fails on a 0444 file, reported as code 5.
  EXPECT_EQ(result.openErrorCode, 5);
}

// Only the write stage fails, with ENOSPC; returning 0 lets every other stage go on.
int DiskFullOnWrite(WriteStage stage) { return stage == WriteStage::Write ? ENOSPC : 0; }

TEST_F(ConfigFileTest, AFailedWriteKeepsTheOldFileButThePackedBuffer) {
  const std::string path = PathOf("old.kvl");
  Model old = DistinctModel();
  WriteConfigRecord(old, path);
  Model changed = DistinctModel();
  changed.Dt = 42.0L;
  SetWriteFaultHook(DiskFullOnWrite);
  try {
    WriteConfigRecord(changed, path);
    ADD_FAILURE() << "write succeeded";
  } catch (const IoError& e) {
    // ENOSPC is reported as code 101 with the text "Disk full".
    EXPECT_EQ(e.code(), 101);
    EXPECT_STREQ(e.what(), "Disk full");
  }
  SetWriteFaultHook(nullptr);
  // The failed write leaves the old file's bytes in place.
  EXPECT_EQ(Contents(path), RecordText(old));
  Extended packedDt = 0;
  // Dt sits in the first ExtendedBytes bytes of the buffer. Packing happened before the failed
  // write, so the buffer already holds 42.
  std::memcpy(&packedDt, changed.ConfigRecord.data(), ExtendedBytes);
  EXPECT_EQ(packedDt, 42.0L);
  // No temporary file is left behind beside the target.
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(ConfigFileTest, WritingOverAFolderIsRefusedAsADirectory) {
  std::filesystem::create_directory(folder_ / "folder.kvl");
  Model m = DistinctModel();
  try {
    WriteConfigRecord(m, PathOf("folder.kvl"));
    ADD_FAILURE() << "write succeeded";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), IoCodeIsDirectory);
    EXPECT_STREQ(e.what(), "Is a directory");
  }
  // The refusal leaves the folder in place as a directory.
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "folder.kvl"));
}

}  // namespace
}  // namespace kelvora
