/*
 * Checks how WriteFileAtomically and the streaming AtomicFile replace a file. The bytes reach the
 * target only at commit, through a temporary made beside the real target, and the old file's mode
 * and any symbolic links leading to it survive. A failure leaves the old contents and no
 * temporary. Failures come from real paths and permissions, from a file size limit, and from a
 * hook installed with SetWriteFaultHook that fails one chosen WriteStage with a chosen errno. That
 * hook reads the globals currentFault and stagesSeen, so each test sets them before installing it
 * and removes it afterwards. Results are compared as the I/O codes IoCodeFromErrno gives, and a
 * last group checks which stale temporaries a save clears.
 */
#include "kelvora/atomic_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "common/as_nobody.h"
#include "common/file_size_limit.h"
#include "kelvora/errors.h"
#include "kelvora/testing/write_faults.h"
#include "io_code_of.h"
#include "temp_folder.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using testing::IoCodeOf;

// Keeps the permission bits together with setuid, setgid and sticky, dropping the file-type bits,
// so the result compares directly with a chmod mode.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(IoCodeFromErrno, MapsSystemErrorsToRunTimeCodes) {
  // Each errno with the run-time code it must map to; some codes are plain numbers, some named
  // constants, and EXDEV maps to its own value.
  const struct {
    int err;
    int code;
  } cases[] = {{ENOENT, 2},  {ENOTDIR, IoCodeNotDirectory}, {ENAMETOOLONG, 3}, {EINVAL, 3},
               {EMFILE, 4},  {ENFILE, 4},  {EACCES, 5},    {EPERM, 5},  {EISDIR, IoCodeIsDirectory},
               {EROFS, 5},   {ETXTBSY, 5}, {ENOSPC, 101},  {EDQUOT, 101},     {EFBIG, 101},
               {EIO, 1117},  {EXDEV, EXDEV}, {ELOOP, IoCodeLinkLoop}, {EPIPE, IoCodeBrokenPipe},
               {EBADF, IoCodeFileNotOpen}};
  for (const auto& c : cases) EXPECT_EQ(IoCodeFromErrno(c.err), c.code) << "errno " << c.err;
  // Named codes have their own text; EXDEV, which maps to itself, gets the generic "I/O error"
  // text followed by its number.
  EXPECT_EQ(IoErrorText(IoCodeFromErrno(ENOSPC)), "Disk full");
  EXPECT_EQ(IoErrorText(IoCodeFromErrno(EISDIR)), "Is a directory");
  EXPECT_EQ(IoErrorText(IoCodeFromErrno(ENOTDIR)), "Not a directory");
  EXPECT_EQ(IoErrorText(IoCodeFromErrno(EBADF)), "File not open");
  EXPECT_EQ(IoErrorText(IoCodeFromErrno(EXDEV)), "I/O error " + std::to_string(EXDEV));
}

// Each test gets its own temporary folder; PathOf, Put, Contents and EntryCount work inside it,
// and EntryCount counts only its top-level entries.
class AtomicFileTest : public testing::TempFolderTest {};

TEST_F(AtomicFileTest, CreatesANewFileWithTheUsualCreationMode) {
  const std::string path = PathOf("new.kvl");
  // The bytes include a NUL, so a write that stopped at a C-string end would show here.
  WriteFileAtomically(path, std::string("a\0b", 3));
  EXPECT_EQ(Contents(path), std::string("a\0b", 3));
  // Created through open with 0666, the reference gets the mode the process umask leaves, which a
  // fresh atomic write must match.
  const std::string reference = PathOf("reference");
  ::close(::open(reference.c_str(), O_CREAT | O_WRONLY, 0666));
  EXPECT_EQ(ModeOf(path), ModeOf(reference));
}

TEST_F(AtomicFileTest, ReplacesAnOldFileAndKeepsItsPermissions) {
  // 0200 leaves even the owner unable to read, so each round chmods to 0600 before reading back.
  for (mode_t mode : {0640, 0600, 0755, 0200}) {
    const std::string path = PathOf("old.kvl");
    // The old contents are longer than the new, so leftover tail bytes would show in Contents.
    Put(path, "old contents that are longer");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    WriteFileAtomically(path, "new");
    EXPECT_EQ(ModeOf(path), mode);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);  // so that any user can look
    EXPECT_EQ(Contents(path), "new");
    // One entry means no temporary remains beside the file.
    EXPECT_EQ(EntryCount(), 1u);
    fs::remove(path);
  }
}

TEST_F(AtomicFileTest, EmptyContentsGiveAnEmptyFile) {
  const std::string path = PathOf("empty");
  Put(path, "something");
  // Empty contents still replace the old file rather than leave it.
  WriteFileAtomically(path, "");
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(AtomicFileTest, WritesThroughSymbolicLinks) {
  // chain points at relative, which resolves from links/ to ../data/real.kvl; both links must stay
  // links, and only the file at the end of the chain changes.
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
  // The link's relative target resolves from the link's own folder, so the write creates
  // target.kvl there and keeps the link.
  fs::create_symlink("target.kvl", folder_ / "link");
  WriteFileAtomically(PathOf("link"), "made");
  EXPECT_TRUE(fs::is_symlink(folder_ / "link"));
  EXPECT_EQ(Contents(PathOf("target.kvl")), "made");
}

TEST_F(AtomicFileTest, ALinkLoopIsAnError) {
  // a and b point at each other; after the error, only the two links remain.
  fs::create_symlink("b", folder_ / "a");
  fs::create_symlink("a", folder_ / "b");
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf("a"), "x"); }), IoCodeLinkLoop);
  EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(AtomicFileTest, ADirectoryIsNotReplaced) {
  // Writing to a directory's path must fail without touching it or what it holds; one top-level
  // entry means no temporary was left.
  fs::create_directory(folder_ / "dir");
  Put(PathOf("dir/inside"), "keep");
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf("dir"), "x"); }), IoCodeIsDirectory);
  EXPECT_TRUE(fs::is_directory(folder_ / "dir"));
  EXPECT_EQ(Contents(PathOf("dir/inside")), "keep");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, AFifoIsNotReplaced) {
  ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0600), 0);
  // A FIFO gets the same code the errno table gives EACCES, and stays a FIFO.
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf("pipe"), "x"); }), 5);
  EXPECT_TRUE(fs::is_fifo(folder_ / "pipe"));
}

TEST_F(AtomicFileTest, BadPathsGiveTheirCodes) {
  Put(PathOf("plain"), "x");
  // A missing parent folder gives ENOENT's code.
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf("missing/file.kvl"), "x"); }), 2);
  // A regular file used as a folder gives IoCodeNotDirectory.
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf("plain/file.kvl"), "x"); }),
            IoCodeNotDirectory);
  // A 300-character name gives ENAMETOOLONG's code; the existing file stays and no temporary
  // remains.
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf(std::string(300, 'n')), "x"); }), 3);
  EXPECT_EQ(Contents(PathOf("plain")), "x");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, ALongNameStillGetsATemporaryFile) {
  // A 255-character name is accepted, though the temporary name IsTemporaryOf describes for it
  // would be 271 characters; the write must still succeed and leave one entry.
  const std::string path = PathOf(std::string(255, 'n'));
  WriteFileAtomically(path, "long");
  EXPECT_EQ(Contents(path), "long");
  EXPECT_EQ(EntryCount(), 1u);
}

// The two ways to write a file: whole, and streamed in pieces as the
// trajectory is. Both must behave alike under every fault.
struct WriterShape {
  // Used in test names and failure messages.
  const char* name;
  void (*write)(const std::string& path, const std::string& bytes);
};

void WriteWhole(const std::string& path, const std::string& bytes) {
  WriteFileAtomically(path, bytes);
}

// Three pieces of about a third each, the last possibly empty.
void WriteInPieces(const std::string& path, const std::string& bytes) {
  AtomicFile file(path);
  // third rounds up: 10 bytes give pieces of 4, 4 and 2, while 0 bytes give third 0, so the loop
  // never runs and only Commit happens.
  const std::size_t third = (bytes.size() + 2) / 3;
  for (std::size_t from = 0; from < 3 * third; from += third) {
    // For 1 byte, third is 1 and from reaches 2, past the end; min clamps from to the size, so
    // substr returns an empty piece instead of throwing.
    file.Append(std::string_view(bytes).substr(std::min(from, bytes.size()), third));
  }
  file.Commit();
}

// Lets gtest print a shape by its name in failure messages.
void PrintTo(const WriterShape& w, std::ostream* os) { *os << w.name; }

const WriterShape Shapes[] = {{"Whole", WriteWhole}, {"InPieces", WriteInPieces}};

// Names the instantiated tests Whole and InPieces.
std::string ShapeName(const ::testing::TestParamInfo<WriterShape>& p) { return p.param.name; }

class WriterShapeTest : public testing::TempFolderTest,
                        public ::testing::WithParamInterface<WriterShape> {
 protected:
  void Write(const std::string& path, const std::string& bytes) { GetParam().write(path, bytes); }
};

TEST_P(WriterShapeTest, WritesTheBytesInOrder) {
  // An empty file, one with a NUL, and 10010 bytes, which WriteInPieces splits into 3337, 3337 and
  // 3336.
  for (const std::string& bytes :
       {std::string(), std::string("a\0b", 3), std::string(10007, 'q') + "end"}) {
    const std::string path = PathOf("f");
    Write(path, bytes);
    EXPECT_EQ(Contents(path), bytes);
    // One entry per round: the new file replaced the previous round's file, and no temporary
    // remains.
    EXPECT_EQ(EntryCount(), 1u);
  }
}

// A write that stops short: the file size limit makes the kernel accept
// only part of the bytes and then refuse with EFBIG, which the ignored
// SIGXFSZ lets through instead of killing the process.
TEST_P(WriterShapeTest, AWriteBeyondTheFileSizeLimitIsDiskFullAndLeavesTheOldFile) {
  const std::string path = PathOf("old.kvl");
  Put(path, "old");
  int code = 0;
  {
    // The limit is built before the signal is ignored, so the disposition it saves, and restores
    // when the block ends, is the earlier one; the block also lifts the limit before Contents
    // runs.
    const testing::FileSizeLimit limit(1000);
    IgnoreFileSizeSignal();
    // 6296 bytes pass the 1000-byte limit, so the kernel writes part of them and refuses the rest.
    code = IoCodeOf([&] { Write(path, std::string(6296, 'x')); });
  }
  // 101 is the code the table gives EFBIG and ENOSPC.
  EXPECT_EQ(code, 101);
  // The old file keeps its bytes, and the folder its single entry, although the temporary was
  // partly written.
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_P(WriterShapeTest, AWriteProtectedFileIsRefusedAndLeftAlone) {
  // No write bit at all protects a file from everyone, root included.
  for (mode_t mode : {0444, 0400, 0555, 0}) {
    const std::string path = PathOf("kept.kvl");
    Put(path, "kept");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    // Each mode lacks every write bit, so even root is refused with EACCES's code, and the mode is
    // left as it was.
    EXPECT_EQ(IoCodeOf([&] { Write(path, "new"); }), 5) << std::oct << mode;
    EXPECT_EQ(ModeOf(path), mode);
    // Read access is restored only for the check; the file is removed before the next mode.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(Contents(path), "kept");
    EXPECT_EQ(EntryCount(), 1u);
    fs::remove(path);
  }
}

TEST_P(WriterShapeTest, AnUnprivilegedUserReplacesOnlyFilesItMayWrite) {
  // Skipped unless the process runs as root, since only then can it switch to nobody.
  if (!testing::CanActAsNobody()) {
    GTEST_SKIP() << "needs root to act as another user on a file it does not own";
  }
  // The folder lets nobody create the temporary; the file's own bits decide.
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  const struct {
    mode_t mode;
    int code;  // of the error; 0: written
  } cases[] = {{0644, 5}, {0664, 5}, {0666, 0}};
  for (const auto& c : cases) {
    const std::string path = PathOf("root.kvl");
    Put(path, "root's");
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    // The write runs in a child process as nobody, and its exit status carries the I/O code back.
    const int status = testing::ExitStatusAsNobody([&] {
      const int code = IoCodeOf([&] { Write(path, "nobody's"); });
      // A negative IoCodeOf result counts as written and becomes status 0, since an exit status
      // carries only 0..255 and the helper keeps 251 and 252 for its own failures.
      return code < 0 ? 0 : code;
    });
    EXPECT_EQ(status, c.code) << std::oct << c.mode;
    EXPECT_EQ(Contents(path), c.code == 0 ? "nobody's" : "root's") << std::oct << c.mode;
    EXPECT_EQ(EntryCount(), 1u);
    fs::remove(path);
  }
}

TEST_P(WriterShapeTest, RootMayWriteAFileWithAnyWriteBit) {
  if (::geteuid() != 0) GTEST_SKIP() << "root's exemption from permission bits";
  // Each mode has a single write bit, for owner, group or others only, and root writes through any
  // of them; the mode must survive the replacement.
  for (mode_t mode : {0200, 0020, 0002}) {
    const std::string path = PathOf("f.kvl");
    Put(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    Write(path, "new");
    EXPECT_EQ(Contents(path), "new") << std::oct << mode;
    EXPECT_EQ(ModeOf(path), mode);
    fs::remove(path);
  }
}

INSTANTIATE_TEST_SUITE_P(BothShapes, WriterShapeTest, ::testing::ValuesIn(Shapes), ShapeName);

// A stage to fail, the errno the hook returns there, and the I/O code the write must then raise.
struct InjectedFault {
  WriteStage stage;
  int err;
  int code;
};

// Gives test names and failure messages a readable stage.
const char* StageName(WriteStage stage) {
  switch (stage) {
    case WriteStage::CreateTemp: return "CreateTemp";
    case WriteStage::Write: return "Write";
    case WriteStage::Sync: return "Sync";
    case WriteStage::Close: return "Close";
    case WriteStage::Rename: return "Rename";
  }
  return "Unknown";
}

void PrintTo(const InjectedFault& f, std::ostream* os) {
  *os << StageName(f.stage) << " errno " << f.err;
}

// Read and filled by FailCurrentStage, the hook these tests install; each test sets them before
// installing it.
InjectedFault currentFault;
std::vector<WriteStage> stagesSeen;

// Records every stage the writer reaches and returns the chosen errno at the chosen stage, with 0
// elsewhere so the other stages run normally.
int FailCurrentStage(WriteStage stage) {
  stagesSeen.push_back(stage);
  return stage == currentFault.stage ? currentFault.err : 0;
}

class InjectedFaultTest
    : public testing::TempFolderTest,
      public ::testing::WithParamInterface<std::tuple<WriterShape, InjectedFault>> {
 protected:
  void SetUp() override {
    testing::TempFolderTest::SetUp();
    // The fault is set before the hook is installed, so the first stage already sees the right
    // case.
    currentFault = std::get<1>(GetParam());
    stagesSeen.clear();
    SetWriteFaultHook(FailCurrentStage);
  }
  void TearDown() override {
    // The hook stays installed until removed, so it is cleared here for the tests that follow.
    SetWriteFaultHook(nullptr);
    testing::TempFolderTest::TearDown();
  }
  void Write(const std::string& path, const std::string& bytes) {
    std::get<0>(GetParam()).write(path, bytes);
  }
};

TEST_P(InjectedFaultTest, OldFileStaysAndNoTemporaryIsLeft) {
  const std::string path = PathOf("config.kvl");
  Put(path, "old bytes");
  // Whatever stage fails, the code must be the one for its errno, the old bytes must remain and
  // the temporary must be gone.
  EXPECT_EQ(IoCodeOf([&] { Write(path, "new bytes, more of them"); }), currentFault.code);
  EXPECT_EQ(Contents(path), "old bytes");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_P(InjectedFaultTest, NoFileIsCreatedWhereThereWasNone) {
  // With no old file, a failure must leave neither the target nor a temporary.
  EXPECT_EQ(IoCodeOf([&] { Write(PathOf("new.kvl"), "bytes"); }), currentFault.code);
  EXPECT_EQ(EntryCount(), 0u);
}

// Every fault with both shapes, 16 cases per test, named like InPieces_Rename_errno followed by
// the errno's number.
INSTANTIATE_TEST_SUITE_P(
    EveryStage, InjectedFaultTest,
    ::testing::Combine(::testing::ValuesIn(Shapes),
                       ::testing::Values(InjectedFault{WriteStage::CreateTemp, EMFILE, 4},
                                         InjectedFault{WriteStage::CreateTemp, EACCES, 5},
                                         InjectedFault{WriteStage::Write, ENOSPC, 101},
                                         InjectedFault{WriteStage::Write, EIO, 1117},
                                         InjectedFault{WriteStage::Sync, EIO, 1117},
                                         InjectedFault{WriteStage::Close, EDQUOT, 101},
                                         InjectedFault{WriteStage::Rename, EXDEV, EXDEV},
                                         InjectedFault{WriteStage::Rename, EACCES, 5})),
    [](const auto& p) {
      const InjectedFault& f = std::get<1>(p.param);
      return std::string(std::get<0>(p.param).name) + "_" + StageName(f.stage) + "_errno" +
             std::to_string(f.err);
    });

TEST_F(AtomicFileTest, TheHookSeesEveryStageInOrder) {
  // An errno of 0 injects nothing, so this write succeeds and only records the stages.
  currentFault = {WriteStage::CreateTemp, 0, 0};
  stagesSeen.clear();
  SetWriteFaultHook(FailCurrentStage);
  WriteFileAtomically(PathOf("f"), "x");
  SetWriteFaultHook(nullptr);
  const std::vector<WriteStage> expected = {WriteStage::CreateTemp, WriteStage::Write,
                                            WriteStage::Sync, WriteStage::Close, WriteStage::Rename};
  // A single whole write passes each stage once, in this order.
  EXPECT_EQ(stagesSeen, expected);
  EXPECT_EQ(Contents(PathOf("f")), "x");
}

// What a temporary file of `target` is called: a dot, the name, the marker
// and six random letters or digits.
bool IsTemporaryOf(const std::string& name, const std::string& target) {
  // For "run.xyz" the prefix is ".run.xyz.kelvora-", and a match has exactly six letters or digits
  // after it.
  const std::string prefix = "." + target + ".kelvora-";
  if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
  // Taking each char as unsigned char keeps isalnum defined for bytes above 127; the cast to long
  // gives the iterator offset a signed type.
  return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  // Sorted, so the order does not depend on how the directory lists its entries.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(AtomicFileTest, TheTargetChangesOnlyAtCommitFromADistinctiveTemporary) {
  const std::string path = PathOf("run.xyz");
  Put(path, "old");
  AtomicFile file(path);
  file.Append("first frame\n");
  file.Append("second frame\n");
  EXPECT_EQ(Contents(path), "old");
  // While the AtomicFile is open, the folder holds the target and one temporary; a leading dot
  // sorts before "run.xyz", so the temporary is names[0].
  const std::vector<std::string> names = NamesIn(folder_);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(IsTemporaryOf(names[0], "run.xyz")) << names[0];
  // The temporary already holds both appended pieces, while the target still holds "old".
  EXPECT_EQ(Contents(PathOf(names[0])), "first frame\nsecond frame\n");
  file.Commit();
  EXPECT_EQ(Contents(path), "first frame\nsecond frame\n");
  // Commit renames the temporary over the target, so only the target remains.
  EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"run.xyz"});
  EXPECT_EQ(file.Target(), path);
}

TEST_F(AtomicFileTest, AFileNeverCommittedLeavesTheOldOneAndNoTemporary) {
  const std::string path = PathOf("run.xyz");
  Put(path, "old");
  {
    // Leaving the scope without Commit must discard the temporary and keep the old file.
    AtomicFile file(path);
    file.Append("abandoned");
  }
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, ASymlinkedTargetKeepsItsLinkAndItsMode) {
  fs::create_directory(folder_ / "data");
  Put(PathOf("data/real.xyz"), "old");
  ASSERT_EQ(::chmod(PathOf("data/real.xyz").c_str(), 0640), 0);
  fs::create_symlink("data/real.xyz", folder_ / "link.xyz");
  AtomicFile file(PathOf("link.xyz"));
  // Target gives the path at the end of the link.
  EXPECT_EQ(file.Target(), PathOf("data/real.xyz"));
  // The temporary is made beside the file it replaces, so the rename stays
  // on one file system.
  ASSERT_EQ(NamesIn(folder_ / "data").size(), 2u);
  file.Append("new");
  file.Commit();
  // The link stays, the real file gets the bytes and keeps its 0640 mode, and the data folder
  // holds only that file.
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.xyz"));
  EXPECT_EQ(Contents(PathOf("data/real.xyz")), "new");
  EXPECT_EQ(ModeOf(PathOf("data/real.xyz")), 0640u);
  EXPECT_EQ(NamesIn(folder_ / "data"), std::vector<std::string>{"real.xyz"});
}

// Entries beside a target before a save of it, and whether the save removes
// them: only unheld regular files with exactly our temporary names go.
struct Neighbour {
  const char* name;
  // File is a plain file, HeldFile one kept under an exclusive flock, Folder a directory and Link
  // a symbolic link to "elsewhere".
  enum Kind { File, HeldFile, Folder, Link } kind;
  bool removed;
};

// Only the first two entries match IsTemporaryOf's pattern for cfg.kvl on a plain unheld file; the
// others differ in length, characters, dot, marker, target or kind.
const Neighbour Neighbours[] = {
    {".cfg.kvl.kelvora-Ab3xY9", Neighbour::File, true},
    {".cfg.kvl.kelvora-000000", Neighbour::File, true},
    {".cfg.kvl.kelvora-Ab3xY", Neighbour::File, false},    // too short
    {".cfg.kvl.kelvora-Ab3xY90", Neighbour::File, false},  // too long
    {".cfg.kvl.kelvora-Ab3x.9", Neighbour::File, false},   // not a random part
    {"cfg.kvl.kelvora-Ab3xY9", Neighbour::File, false},    // no leading dot
    {".cfg.kvl.Ab3xY9", Neighbour::File, false},           // no marker
    {".cfg.kvl.kelvora-", Neighbour::File, false},
    {".other.kvl.kelvora-Ab3xY9", Neighbour::File, false},  // another target's
    {".cfg.kvl.kelvora-Held00", Neighbour::HeldFile, false},  // a writer at work
    {".cfg.kvl.kelvora-Dir000", Neighbour::Folder, false},
    {".cfg.kvl.kelvora-Link00", Neighbour::Link, false},
};

class StaleTemporaryTest : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    testing::TempFolderTest::SetUp();
    // The target to save, and the file the Link neighbour points to.
    Put(PathOf("cfg.kvl"), "old");
    Put(PathOf("elsewhere"), "link target");
    for (const Neighbour& n : Neighbours) Place(n);
  }
  void TearDown() override {
    if (heldFd_ >= 0) ::close(heldFd_);
    testing::TempFolderTest::TearDown();
  }

  void Place(const Neighbour& n) {
    const std::string path = PathOf(n.name);
    switch (n.kind) {
      case Neighbour::File: Put(path, "left over"); break;
      case Neighbour::HeldFile:
        Put(path, "being written");
        // The descriptor stays open with its exclusive lock until TearDown, so the save sees the
        // file as held throughout.
        heldFd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(heldFd_, LOCK_EX | LOCK_NB), 0);
        break;
      case Neighbour::Folder: fs::create_directory(path); break;
      case Neighbour::Link: fs::create_symlink("elsewhere", path); break;
    }
  }

  void ExpectLeft(bool saved) {
    for (const Neighbour& n : Neighbours) {
      // symlink_status looks at the entry itself, so a Link counts as present whatever it points
      // to; entries marked removed must be gone only after a successful save.
      EXPECT_EQ(fs::exists(fs::symlink_status(PathOf(n.name))), !(saved && n.removed)) << n.name;
    }
    // The file a neighbour link points to must keep its contents.
    EXPECT_EQ(Contents(PathOf("elsewhere")), "link target");
  }

  // Stays -1 while no held file was placed; TearDown closes the descriptor, which releases the
  // lock.
  int heldFd_ = -1;
};

TEST_F(StaleTemporaryTest, ASuccessfulSaveRemovesOnlyOurUnheldTemporaries) {
  // A successful save clears the two matching neighbours and leaves every other entry.
  WriteFileAtomically(PathOf("cfg.kvl"), "new");
  EXPECT_EQ(Contents(PathOf("cfg.kvl")), "new");
  ExpectLeft(true);
}

TEST_F(StaleTemporaryTest, AFailedSaveRemovesNothing) {
  // The fault hits the rename, the last stage, so the temporary was fully written and the save
  // still fails with EACCES's code.
  currentFault = {WriteStage::Rename, EACCES, 5};
  SetWriteFaultHook(FailCurrentStage);
  EXPECT_EQ(IoCodeOf([&] { WriteFileAtomically(PathOf("cfg.kvl"), "new"); }), 5);
  SetWriteFaultHook(nullptr);
  EXPECT_EQ(Contents(PathOf("cfg.kvl")), "old");
  // After a failed save, every neighbour remains, matching or not.
  ExpectLeft(false);
}

TEST_F(StaleTemporaryTest, ASaveThroughALinkCleansBesideTheFileItReplaces) {
  fs::create_directory(folder_ / "links");
  fs::create_symlink("../cfg.kvl", folder_ / "links" / "cfg.kvl");
  // This stale-looking temporary sits beside the link, not beside the real file, so it must
  // survive.
  Put(PathOf("links/.cfg.kvl.kelvora-Ab3xY9"), "not beside the real file");
  // The save resolves the link to cfg.kvl in the main folder and cleans there, removing that
  // folder's matching neighbours.
  WriteFileAtomically(PathOf("links/cfg.kvl"), "new");
  EXPECT_EQ(Contents(PathOf("cfg.kvl")), "new");
  ExpectLeft(true);
  EXPECT_TRUE(fs::exists(PathOf("links/.cfg.kvl.kelvora-Ab3xY9")));
}

}  // namespace
}  // namespace kelvora
