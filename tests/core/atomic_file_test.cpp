#include "kelvora/atomic_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kelvora/errors.h"
#include "io_code_of.h"
#include "temp_folder.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using testing::IoCodeOf;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(IoCodeFromErrno, MapsSystemErrorsToRunTimeCodes) {
  const struct {
    int err;
    int code;
  } cases[] = {{ENOENT, 2},  {ENOTDIR, 3},   {ENAMETOOLONG, 3}, {EINVAL, 3},  {EMFILE, 4},
               {ENFILE, 4},  {EACCES, 5},    {EPERM, 5},        {EISDIR, 5},  {EROFS, 5},
               {ETXTBSY, 5}, {ENOSPC, 101},  {EDQUOT, 101},     {EFBIG, 101}, {EIO, 1117},
               {EXDEV, EXDEV}, {ELOOP, ELOOP}};
  for (const auto& c : cases) EXPECT_EQ(IoCodeFromErrno(c.err), c.code) << "errno " << c.err;
  EXPECT_EQ(IoErrorText(IoCodeFromErrno(ENOSPC)), "Disk full");
  EXPECT_EQ(IoErrorText(IoCodeFromErrno(EXDEV)), "I/O error " + std::to_string(EXDEV));
}

class AtomicFileTest : public testing::TempFolderTest {};

TEST_F(AtomicFileTest, CreatesANewFileWithTheUsualCreationMode) {
  const std::string path = PathOf("new.kvl");
  WriteFileAtomically(path, std::string("a\0b", 3));
  EXPECT_EQ(Contents(path), std::string("a\0b", 3));
  const std::string reference = PathOf("reference");
  ::close(::open(reference.c_str(), O_CREAT | O_WRONLY, 0666));
  EXPECT_EQ(ModeOf(path), ModeOf(reference));
}

TEST_F(AtomicFileTest, ReplacesAnOldFileAndKeepsItsPermissions) {
  for (mode_t mode : {0640, 0600, 0755, 0}) {
    const std::string path = PathOf("old.kvl");
    Put(path, "old contents that are longer");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    WriteFileAtomically(path, "new");
    EXPECT_EQ(ModeOf(path), mode);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);  // so that any user can look
    EXPECT_EQ(Contents(path), "new");
    EXPECT_EQ(EntryCount(), 1u);
    fs::remove(path);
  }
}

TEST_F(AtomicFileTest, EmptyContentsGiveAnEmptyFile) {
  const std::string path = PathOf("empty");
  Put(path, "something");
  WriteFileAtomically(path, "");
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(AtomicFileTest, WritesThroughSymbolicLinks) {
  fs::create_directory(folder_ / "data");
  fs::create_directory(folder_ / "links");
  Put(PathOf("data/real.kvl"), "old");
  fs::create_symlink("../data/real.kvl", folder_ / "links" / "relative");
  fs::create_symlink(folder_ / "links" / "relative", folder_ / "links" / "chain");
  WriteFileAtomically(PathOf("links/chain"), "new");
  EXPECT_TRUE(fs::is_symlink(folder_ / "links" / "chain"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "links" / "relative"));
  EXPECT_EQ(Contents(PathOf("data/real.kvl")), "new");
}

TEST_F(AtomicFileTest, ADanglingLinkCreatesTheFileItNames) {
  fs::create_symlink("target.kvl", folder_ / "link");
  WriteFileAtomically(PathOf("link"), "made");
  EXPECT_TRUE(fs::is_symlink(folder_ / "link"));
  EXPECT_EQ(Contents(PathOf("target.kvl")), "made");
}

TEST_F(AtomicFileTest, ALinkLoopIsAnError) {
  fs::create_symlink("b", folder_ / "a");
  fs::create_symlink("a", folder_ / "b");
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf("a"), "x"); }), ELOOP);
  EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(AtomicFileTest, ADirectoryIsNotReplaced) {
  fs::create_directory(folder_ / "dir");
  Put(PathOf("dir/inside"), "keep");
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf("dir"), "x"); }), 5);
  EXPECT_TRUE(fs::is_directory(folder_ / "dir"));
  EXPECT_EQ(Contents(PathOf("dir/inside")), "keep");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, AFifoIsNotReplaced) {
  ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0600), 0);
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf("pipe"), "x"); }), 5);
  EXPECT_TRUE(fs::is_fifo(folder_ / "pipe"));
}

TEST_F(AtomicFileTest, BadPathsGiveTheirCodes) {
  Put(PathOf("plain"), "x");
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf("missing/file.kvl"), "x"); }), 2);
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf("plain/file.kvl"), "x"); }), 3);
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf(std::string(300, 'n')), "x"); }), 3);
  EXPECT_EQ(Contents(PathOf("plain")), "x");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, ALongNameStillGetsATemporaryFile) {
  const std::string path = PathOf(std::string(255, 'n'));
  WriteFileAtomically(path, "long");
  EXPECT_EQ(Contents(path), "long");
  EXPECT_EQ(EntryCount(), 1u);
}

// A write that stops short: the file size limit makes the kernel accept
// only part of the bytes and then refuse with EFBIG.
TEST_F(AtomicFileTest, AShortWriteIsDiskFullAndLeavesTheOldFile) {
  const std::string path = PathOf("old.kvl");
  Put(path, "old");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int code = IoCodeOf([&] { WriteFileAtomically(path, std::string(6296, 'x')); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(code, 101);
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(EntryCount(), 1u);
}

struct InjectedFault {
  WriteStage stage;
  int err;
  int code;
};

void PrintTo(const InjectedFault& f, std::ostream* os) {
  *os << "stage " << static_cast<int>(f.stage) << " errno " << f.err;
}

std::string StageName(WriteStage stage) {
  switch (stage) {
    case WriteStage::CreateTemp: return "CreateTemp";
    case WriteStage::Write: return "Write";
    case WriteStage::Sync: return "Sync";
    case WriteStage::Close: return "Close";
    case WriteStage::Rename: return "Rename";
  }
  return "Stage" + std::to_string(static_cast<int>(stage));
}

InjectedFault currentFault;
std::vector<WriteStage> stagesSeen;

int FailCurrentStage(WriteStage stage) {
  stagesSeen.push_back(stage);
  return stage == currentFault.stage ? currentFault.err : 0;
}

class InjectedFaultTest : public testing::TempFolderTest,
                          public ::testing::WithParamInterface<InjectedFault> {
 protected:
  void SetUp() override {
    testing::TempFolderTest::SetUp();
    currentFault = GetParam();
    stagesSeen.clear();
    SetWriteFaultHook(FailCurrentStage);
  }
  void TearDown() override {
    SetWriteFaultHook(nullptr);
    testing::TempFolderTest::TearDown();
  }
};

TEST_P(InjectedFaultTest, OldFileStaysAndNoTemporaryIsLeft) {
  const std::string path = PathOf("config.kvl");
  Put(path, "old bytes");
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(path, "new bytes, more of them"); }), GetParam().code);
  EXPECT_EQ(Contents(path), "old bytes");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_P(InjectedFaultTest, NoFileIsCreatedWhereThereWasNone) {
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf("new.kvl"), "bytes"); }), GetParam().code);
  EXPECT_EQ(EntryCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStage, InjectedFaultTest,
    ::testing::Values(InjectedFault{WriteStage::CreateTemp, EMFILE, 4},
                      InjectedFault{WriteStage::CreateTemp, EACCES, 5},
                      InjectedFault{WriteStage::Write, ENOSPC, 101},
                      InjectedFault{WriteStage::Write, EIO, 1117},
                      InjectedFault{WriteStage::Sync, EIO, 1117},
                      InjectedFault{WriteStage::Close, EDQUOT, 101},
                      InjectedFault{WriteStage::Rename, EXDEV, EXDEV},
                      InjectedFault{WriteStage::Rename, EACCES, 5}),
    [](const ::testing::TestParamInfo<InjectedFault>& p) {
      return StageName(p.param.stage) + "_" + strerrorname_np(p.param.err);
    });

TEST_F(AtomicFileTest, TheHookSeesEveryStageInOrder) {
  currentFault = {WriteStage::CreateTemp, 0, 0};
  stagesSeen.clear();
  SetWriteFaultHook(FailCurrentStage);
  WriteFileAtomically(PathOf("f"), "x");
  SetWriteFaultHook(nullptr);
  const std::vector<WriteStage> expected = {WriteStage::CreateTemp, WriteStage::Write,
                                            WriteStage::Sync, WriteStage::Close, WriteStage::Rename};
  EXPECT_EQ(stagesSeen, expected);
  EXPECT_EQ(Contents(PathOf("f")), "x");
}

}  // namespace
}  // namespace kelvora
