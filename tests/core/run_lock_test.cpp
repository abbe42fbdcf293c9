// The run lock: one holder at a time, who holds it said by the lock file,
// nothing left behind that stops a later run.

#include "kelvora/run_lock.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

class RunLockTest : public testing::TempFolderTest {
 protected:
  std::string Ckpt() const { return PathOf("run.ckpt"); }
  std::string OwnRecord() const { return std::to_string(::getpid()) + " " + HostName() + "\n"; }
};

TEST_F(RunLockTest, TheLockFileRecordsTheHolderAndGoesWithTheLock) {
  {
    const RunLock lock = RunLock::Take(Ckpt());
    ASSERT_TRUE(lock.Held());
    EXPECT_EQ(RunLockPath(Ckpt()), Ckpt() + ".lock");
    EXPECT_EQ(Contents(Ckpt() + ".lock"), OwnRecord());
    const std::optional<LockHolder> recorded = RecordedLockHolder(Ckpt());
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->pid, ::getpid());
    EXPECT_EQ(recorded->host, HostName());
    EXPECT_EQ(EntryCount(), 1u) << "the lock file alone, no temporary beside it";
  }
  EXPECT_EQ(EntryCount(), 0u);
  EXPECT_FALSE(RecordedLockHolder(Ckpt()).has_value());
}

// A file lock belongs to one open file: a second taker in the same process
// is refused just as one in another process is.
TEST_F(RunLockTest, ASecondTakerIsToldWhoHoldsIt) {
  const RunLock lock = RunLock::Take(Ckpt());
  ASSERT_TRUE(lock.Held());
  try {
    RunLock::Take(Ckpt());
    ADD_FAILURE() << "taken twice";
  } catch (const RunLockInUse& e) {
    EXPECT_EQ(std::string(e.what()), Ckpt() + " is in use by process " +
                                         std::to_string(::getpid()) + " on " + HostName());
    EXPECT_EQ(e.holder().pid, ::getpid());
  }
  EXPECT_EQ(Contents(Ckpt() + ".lock"), OwnRecord()) << "the holder's record stays";
}

TEST_F(RunLockTest, AnotherProcessIsRefusedWhileTheHolderRuns) {
  const RunLock lock = RunLock::Take(Ckpt());
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      RunLock::Take(Ckpt());
      ::_exit(1);
    } catch (const RunLockInUse& e) {
      ::_exit(e.holder().pid == ::getppid() ? 0 : 2);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// What a killed holder leaves: its lock file, or any other stale file of
// that name; none of them holds a lock any more.
TEST_F(RunLockTest, AStaleLockFileIsTakenOver) {
  const pid_t child = ::fork();
  if (child == 0) {
    const RunLock lock = RunLock::Take(Ckpt());
    ::_exit(lock.Held() ? 0 : 1);  // without letting go: as if killed
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(RecordedLockHolder(Ckpt())->pid, child) << "the killed holder's file is left";
  {
    const RunLock lock = RunLock::Take(Ckpt());
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(Contents(Ckpt() + ".lock"), OwnRecord());
  }
  for (const std::string& left : {std::string(), std::string("garbage"), OwnRecord()}) {
    Put(Ckpt() + ".lock", left);
    {
      const RunLock lock = RunLock::Take(Ckpt());
      EXPECT_TRUE(lock.Held()) << left;
      EXPECT_EQ(Contents(Ckpt() + ".lock"), OwnRecord());
    }
    EXPECT_EQ(EntryCount(), 0u);
  }
}

TEST_F(RunLockTest, AFolderPathGetsItsLockBesideIt) {
  fs::create_directory(folder_ / "task-0007");
  const RunLock lock = RunLock::Take(PathOf("task-0007/"));
  EXPECT_TRUE(lock.Held());
  EXPECT_TRUE(fs::exists(PathOf("task-0007.lock")));
}

// Without a folder to put the lock file in, the run is not stopped here:
// it fails on its own files, with their names.
TEST_F(RunLockTest, NoLockFileMeansUnlockedNotAnError) {
  const RunLock lock = RunLock::Take(PathOf("missing/run.ckpt"));
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(lock.Problem(), ENOENT);
  EXPECT_FALSE(lock.NoLocks());
}

}  // namespace
}  // namespace kelvora
