// A save is on the disk before it replaces the old file: the writers sync
// what they wrote before the rename or the checkpoint that counts on it.
// The C library's fsync and fdatasync are replaced in this test program by
// ones that note which file they synced and then sync it, so that a writer
// that stopped syncing fails here.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kelvora/atomic_file.h"
#include "kelvora/growing_file.h"
#include "temp_folder.h"

namespace {

struct Synced {
  ino_t inode;
  off_t size;
};

bool noting = false;
std::vector<Synced> synced;

int NoteAndSync(int fd, long call) {
  struct stat st {};
  if (noting && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    synced.push_back({st.st_ino, st.st_size});
  }
  return static_cast<int>(::syscall(call, fd));
}

}  // namespace

extern "C" int fsync(int fd) { return NoteAndSync(fd, SYS_fsync); }
extern "C" int fdatasync(int fd) { return NoteAndSync(fd, SYS_fdatasync); }

namespace kelvora {
namespace {

class DurableWritesTest : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    testing::TempFolderTest::SetUp();
    synced.clear();
    noting = true;
  }
  void TearDown() override {
    noting = false;
    testing::TempFolderTest::TearDown();
  }

  // Whether the file now at `path` was synced with `size` bytes in it.
  static bool WasSynced(const std::string& path, off_t size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    for (const Synced& s : synced) {
      if (s.inode == st.st_ino && s.size == size) return true;
    }
    return false;
  }
};

// The synced file is the temporary, whole, that the rename then puts in
// place: the same inode with every byte.
TEST_F(DurableWritesTest, AWholeFileIsSyncedBeforeItReplacesTheOldOne) {
  const std::string path = PathOf("cfg.kvl");
  Put(path, "old");
  const std::string bytes(6296, 'k');
  WriteFileAtomically(path, bytes);
  EXPECT_TRUE(WasSynced(path, static_cast<off_t>(bytes.size())));
}

TEST_F(DurableWritesTest, AGrowingFileIsSyncedWhenAskedTo) {
  const std::string path = PathOf("run.csv");
  GrowingFile file = GrowingFile::Fresh(path);
  file.Append("header\nrow\n");
  EXPECT_FALSE(WasSynced(path, 11));
  file.Sync();
  EXPECT_TRUE(WasSynced(path, 11));
  file.Close();
}

}  // namespace
}  // namespace kelvora
