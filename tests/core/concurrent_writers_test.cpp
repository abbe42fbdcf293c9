// Two writers of one target at once, in two processes or interleaved in
// one: every save succeeds, and the target is always one whole version.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>

#include "kelvora/atomic_file.h"
#include "kelvora/testing/write_faults.h"
#include "kelvora/errors.h"
#include "temp_folder.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

constexpr int SavesPerWriter = 200;
constexpr std::size_t VersionBytes = 6296;  // a configuration file's size

// Version `n` of writer `w`: one repeated letter, so a mix of two versions
// or a cut one shows at once.
std::string Version(int w, int n) {
  return std::string(VersionBytes, static_cast<char>((w == 0 ? 'a' : 'n') + n % 13));
}

bool IsOneWholeVersion(const std::string& bytes) {
  return bytes.size() == VersionBytes && bytes.find_first_not_of(bytes[0]) == std::string::npos;
}

class ConcurrentWritersTest : public testing::TempFolderTest {};

// Each writer is a process of its own; its exit status counts its failed
// saves. Meanwhile this process reads the target over and over.
TEST_F(ConcurrentWritersTest, TwoProcessesSavingOneFileNeverFail) {
  const std::string path = PathOf("x.kvl");
  WriteFileAtomically(path, Version(0, 0));
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      int failures = 0;
      for (int n = 0; n < SavesPerWriter; ++n) {
        try {
          WriteFileAtomically(path, Version(w, n));
        } catch (const IoError&) {
          ++failures;
        }
      }
      ::_exit(failures > 250 ? 250 : failures);
    }
  }
  int reads = 0, broken = 0;
  for (int alive = 2; alive > 0;) {
    const std::string bytes = Contents(path);
    ++reads;
    if (!IsOneWholeVersion(bytes)) ++broken;
    alive = 0;
    for (pid_t& pid : writers) {
      if (pid <= 0) continue;
      int status = 0;
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == 0) {
        ++alive;
        continue;
      }
      ASSERT_EQ(done, pid);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves of one writer";
      pid = 0;
    }
  }
  EXPECT_EQ(broken, 0) << "of " << reads << " reads";
  EXPECT_TRUE(IsOneWholeVersion(Contents(path)));
  EXPECT_EQ(EntryCount(), 1u) << "no temporary left";
  std::cout << "2 x " << SavesPerWriter << " saves, " << reads << " reads while saving\n";
}

// A save that another save of the same target runs into at the last
// moment, between the close of its temporary and the rename: the other
// save's clean-up must leave the temporary alone, since it is still held.
std::string nestedPath;
bool nestedDone = false;

int SaveAgainBeforeTheRename(WriteStage stage) {
  if (stage != WriteStage::Rename || nestedDone) return 0;
  nestedDone = true;
  WriteFileAtomically(nestedPath, "the other save");
  return 0;
}

TEST_F(ConcurrentWritersTest, AnotherSaveDuringACommitLeavesItsTemporaryAlone) {
  nestedPath = PathOf("x.kvl");
  nestedDone = false;
  SetWriteFaultHook(SaveAgainBeforeTheRename);
  std::string error;
  try {
    WriteFileAtomically(nestedPath, "the first save");
  } catch (const IoError& e) {
    error = e.what();
  }
  SetWriteFaultHook(nullptr);
  EXPECT_TRUE(nestedDone);
  EXPECT_EQ(error, "");
  EXPECT_EQ(Contents(nestedPath), "the first save") << "the last rename wins";
  EXPECT_EQ(EntryCount(), 1u);
}

}  // namespace
}  // namespace kelvora
