// Every file writer of the core under every way a write can fail: the error
// text the user is shown, the earlier file left byte for byte as it was and
// no temporary file left in the folder. The tests run as root in CI, so the
// faults come from the file system's shape, a full disk and the write seam;
// the only permission bits used are a target's missing write bits, which
// every user, root included, must respect.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kelvora/atomic_file.h"
#include "kelvora/comment_file.h"
#include "kelvora/config_file.h"
#include "kelvora/errors.h"
#include "kelvora/png_file.h"
#include "kelvora/start_file.h"
#include "kelvora/testing/write_faults.h"
#include "distinct_model.h"
#include "temp_folder.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

struct Writer {
  const char* name;
  std::function<void(const std::string& path)> write;
  // The start file's writers make its folder when it is missing.
  bool makesFolders;
  // Writing no bytes needs no free space.
  bool writesNothing;
};

const Writer Writers[] = {
    {"WriteConfigRecord",
     [](const std::string& path) {
       Model m = testing::DistinctModel();
       WriteConfigRecord(m, path);
     },
     false, false},
    {"WriteStartFile", [](const std::string& path) { WriteStartFile(path, "/runs/ring.kvl"); },
     true, false},
    {"CreateEmptyStartFile", [](const std::string& path) { CreateEmptyStartFile(path); }, true,
     true},
    {"WriteCommentFile",
     [](const std::string& path) { WriteCommentFile(path, {"first line", "", "third line"}); },
     false, false},
    {"AtomicFileInFrames",
     [](const std::string& path) {
       AtomicFile file(path);
       for (int frame = 0; frame < 3; ++frame) file.Append("frame " + std::to_string(frame) + "\n");
       file.Commit();
     },
     false, false},
    {"WritePngFile",
     [](const std::string& path) {
       RgbImage image{3, 2, std::vector<std::uint8_t>(3 * 2 * 3, 0x7F)};
       WritePngFile(path, image);
     },
     false, false},
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

// The text of the error `write` stops with; empty when it succeeds.
std::string ErrorTextOf(const std::function<void()>& write) {
  try {
    write();
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), IoErrorText(e.code()));
    return e.what();
  }
  return "";
}

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

constexpr char OldBytes[] = "the earlier file, which must survive";

WriteStage faultStage;
int faultErrno = 0;
int FailTheChosenStage(WriteStage stage) { return stage == faultStage ? faultErrno : 0; }

class WriterFaultTest : public testing::TempFolderTest,
                        public ::testing::WithParamInterface<Writer> {
 protected:
  void TearDown() override {
    SetWriteFaultHook(nullptr);
    testing::TempFolderTest::TearDown();
  }

  void Write(const std::string& path) const { GetParam().write(path); }

  // Puts the earlier file at `path`, fails the writer at `stage` with
  // `err` and checks what is left.
  void ExpectInjectedFault(WriteStage stage, int err, const std::string& text) {
    const std::string path = PathOf("target");
    Put(path, OldBytes);
    const std::set<std::string> before = Listing(folder_);
    faultStage = stage;
    faultErrno = err;
    SetWriteFaultHook(FailTheChosenStage);
    EXPECT_EQ(ErrorTextOf([&] { Write(path); }), text);
    SetWriteFaultHook(nullptr);
    EXPECT_EQ(Contents(path), OldBytes);
    EXPECT_EQ(Listing(folder_), before);
  }
};

TEST_P(WriterFaultTest, AMissingFolderIsFileNotFoundUnlessTheWriterMakesIt) {
  const std::string path = PathOf("no such folder/target");
  const std::string error = ErrorTextOf([&] { Write(path); });
  if (GetParam().makesFolders) {
    EXPECT_EQ(error, "");
    EXPECT_TRUE(fs::is_regular_file(path));
  } else {
    EXPECT_EQ(error, "File not found");
    EXPECT_EQ(Listing(folder_), std::set<std::string>{});
  }
}

TEST_P(WriterFaultTest, AFolderPathThroughAFileIsNotADirectory) {
  Put(PathOf("plain file"), OldBytes);
  EXPECT_EQ(ErrorTextOf([&] { Write(PathOf("plain file/target")); }), "Not a directory");
  EXPECT_EQ(Contents(PathOf("plain file")), OldBytes);
  EXPECT_EQ(Listing(folder_), std::set<std::string>{"plain file"});
}

TEST_P(WriterFaultTest, ATargetThatIsAFolderIsADirectoryAndKeepsItsContents) {
  const fs::path target = folder_ / "target";
  fs::create_directory(target);
  Put((target / "inside").string(), OldBytes);
  EXPECT_EQ(ErrorTextOf([&] { Write(target.string()); }), "Is a directory");
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(Listing(target), std::set<std::string>{"inside"});
  EXPECT_EQ(Contents((target / "inside").string()), OldBytes);
  EXPECT_EQ(Listing(folder_), std::set<std::string>{"target"});
}

TEST_P(WriterFaultTest, AWriteProtectedTargetIsAccessDeniedAndUntouched) {
  const std::string path = PathOf("target");
  Put(path, OldBytes);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(ErrorTextOf([&] { Write(path); }), "File access denied");
  EXPECT_EQ(Contents(path), OldBytes);
  EXPECT_EQ(Listing(folder_), std::set<std::string>{"target"});
}

TEST_P(WriterFaultTest, AFullDiskAtTheWriteIsDiskFull) {
  ExpectInjectedFault(WriteStage::Write, ENOSPC, "Disk full");
}

TEST_P(WriterFaultTest, AQuotaReachedWhenClosingIsDiskFull) {
  ExpectInjectedFault(WriteStage::Close, EDQUOT, "Disk full");
}

TEST_P(WriterFaultTest, ADeviceErrorWhenSyncingIsAnIoError) {
  ExpectInjectedFault(WriteStage::Sync, EIO, "I/O error 1117");
}

TEST_P(WriterFaultTest, ARefusedRenameIsAccessDenied) {
  ExpectInjectedFault(WriteStage::Rename, EACCES, "File access denied");
}

TEST_P(WriterFaultTest, ARenameAcrossDevicesIsAnIoErrorWithItsCode) {
  ExpectInjectedFault(WriteStage::Rename, EXDEV, "I/O error " + std::to_string(EXDEV));
}

TEST_P(WriterFaultTest, NoFreeTemporaryNameIsTooManyOpenFiles) {
  ExpectInjectedFault(WriteStage::CreateTemp, EMFILE, "Too many open files");
}

// A real full disk: a small tmpfs, filled up. Needs the right to mount,
// which containers often lack.
class FullDiskTest : public WriterFaultTest {
 protected:
  static constexpr char Size[] = "size=64k";

  void SetUp() override {
    WriterFaultTest::SetUp();
    disk_ = folder_ / "disk";
    fs::create_directory(disk_);
    if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, Size) != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(disk_.c_str(), MNT_DETACH);
    WriterFaultTest::TearDown();
  }

  // Writes a filler file until the disk takes no more.
  void FillUp() {
    std::ofstream filler(disk_ / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
  }

  fs::path disk_;
  bool mounted_ = false;
};

TEST_P(FullDiskTest, TheEarlierFileSurvivesAndNoTemporaryIsLeft) {
  const std::string path = (disk_ / "target").string();
  Put(path, OldBytes);
  FillUp();
  const std::set<std::string> before = Listing(disk_);
  const std::string error = ErrorTextOf([&] { Write(path); });
  if (GetParam().writesNothing) {
    EXPECT_EQ(error, "");
    EXPECT_EQ(Contents(path), "");
  } else {
    EXPECT_EQ(error, "Disk full");
    EXPECT_EQ(Contents(path), OldBytes);
  }
  EXPECT_EQ(Listing(disk_), before);
}

auto WriterName = [](const ::testing::TestParamInfo<Writer>& p) {
  return std::string(p.param.name);
};

INSTANTIATE_TEST_SUITE_P(EveryWriter, WriterFaultTest, ::testing::ValuesIn(Writers), WriterName);
INSTANTIATE_TEST_SUITE_P(EveryWriter, FullDiskTest, ::testing::ValuesIn(Writers), WriterName);

}  // namespace
}  // namespace kelvora
