// Every output kelvora-cli writes, under every way a write can fail: status
// 1, the file error with its path, the earlier file byte for byte as it was
// and nothing half-written in the folder. The faults come from the file
// system's shape, a file size limit (which makes writes fail as a full disk
// does, and must not kill the tool), a real full tmpfs where mounting is
// allowed, the write seam, and write-protected targets: without a write bit
// for root, owned by root for the unprivileged user nobody.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <tuple>

#include "cli/cli_errors.h"
#include "cli/convert/config_csv.h"
#include "cli/convert/config_json.h"
#include "cli_harness.h"
#include "kelvora/config_io.h"
#include "kelvora/testing/write_faults.h"

namespace kelvora::cli::testing {
namespace {

namespace fs = std::filesystem;

constexpr char OldBytes[] = "an earlier output, which must survive";

// One output of one command; `{}` in the arguments stands for its path.
struct Output {
  const char* name;
  std::vector<std::string> args;
  const char* file;
};

const Output Outputs[] = {
    {"ImportCsv", {"import", "in.csv", "{}"}, "out.kvl"},
    {"ImportJson", {"import", "in.json", "{}"}, "out.kvl"},
    {"ExportCsv", {"export", "good.kvl", "{}"}, "out.csv"},
    {"ExportJson", {"export", "good.kvl", "{}"}, "out.json"},
    {"Square", {"square", "{}"}, "sq.kvl"},
    {"RunOut", {"run", "good.kvl", "{}", "--steps", "1"}, "out.kvl"},
    {"RunTrajectory",
     {"run", "good.kvl", "run.kvl", "--steps", "60", "--trajectory", "{}"},
     "traj.xyz"},
};

void PrintTo(const Output& o, std::ostream* os) { *os << o.name; }

enum class Fault {
  MissingFolder,
  TargetIsAFolder,
  FileSizeLimit,
  FullTmpfs,
  NoWriteBit,
  OwnedByRootForNobody
};

// A trajectory is written in place as the run goes, so that it can be read
// and resumed; a disk that fills up during the run cuts it short instead of
// keeping an earlier file of the same name. Refusals before the run still
// leave that file alone.
bool GrowsInPlace(const Output& o, Fault f) {
  return std::string(o.name) == "RunTrajectory" &&
         (f == Fault::FileSizeLimit || f == Fault::FullTmpfs);
}

struct FaultCase {
  const char* name;
  Fault fault;
  const char* text;
};

const FaultCase Faults[] = {
    {"MissingFolder", Fault::MissingFolder, "File not found"},
    {"TargetIsAFolder", Fault::TargetIsAFolder, "Is a directory"},
    {"FileSizeLimit", Fault::FileSizeLimit, "Disk full"},
    {"FullTmpfs", Fault::FullTmpfs, "Disk full"},
    {"NoWriteBit", Fault::NoWriteBit, "File access denied"},
    {"OwnedByRootForNobody", Fault::OwnedByRootForNobody, "File access denied"},
};

void PrintTo(const FaultCase& f, std::ostream* os) { *os << f.name; }

class OutputFaultTest : public CliTest,
                        public ::testing::WithParamInterface<std::tuple<Output, FaultCase>> {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    Save(EasySquare(), "good.kvl");
    Model m = EasySquare();
    Put(PathOf("in.csv"), ConfigToCsv(m));
    Put(PathOf("in.json"), ConfigToJson(m));
  }
  void TearDown() override {
    if (mounted_) ::umount2(PathOf("disk").c_str(), MNT_DETACH);
    CliTest::TearDown();
  }

  // Mounts a 64 KiB tmpfs at disk/, or answers false where that is not
  // allowed.
  bool MountSmallDisk() {
    fs::create_directory(PathOf("disk"));
    mounted_ = ::mount("tmpfs", PathOf("disk").c_str(), "tmpfs", 0, "size=64k") == 0;
    return mounted_;
  }

  void FillDisk() {
    std::ofstream filler(PathOf("disk/filler"), std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
  }

  // Names under the folder and under disk/, to compare before and after.
  std::vector<std::string> AllEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder_)) {
      names.push_back(fs::relative(e.path(), folder_).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  bool mounted_ = false;
};

TEST_P(OutputFaultTest, StatusOneWithTheTextAndTheEarlierFileKept) {
  const auto& [output, fault] = GetParam();
  std::string path = output.file;
  std::string prefix;
  switch (fault.fault) {
    case Fault::MissingFolder:
      path = "none/" + path;
      break;
    case Fault::TargetIsAFolder:
      fs::create_directory(PathOf(path));
      Put(PathOf(path + "/inside"), OldBytes);
      break;
    case Fault::FileSizeLimit:
      // Writes beyond 2 KiB raise SIGXFSZ, which the tool ignores so that
      // they fail with EFBIG.
      Put(PathOf(path), OldBytes);
      prefix = "ulimit -f 4 && ";
      break;
    case Fault::NoWriteBit:
      Put(PathOf(path), OldBytes);
      ASSERT_EQ(::chmod(PathOf(path).c_str(), 0444), 0);
      break;
    case Fault::OwnedByRootForNobody:
      if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the tool as another user";
      Put(PathOf(path), OldBytes);
      // Nobody may create files in the folder and use the inputs (which
      // the configuration reader opens for writing too), but may not write
      // the target.
      ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
      for (const char* input : {"good.kvl", "in.csv", "in.json"}) {
        ASSERT_EQ(::chmod(PathOf(input).c_str(), 0666), 0);
      }
      prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups -- ";
      break;
    case Fault::FullTmpfs:
      if (!MountSmallDisk()) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
      path = "disk/" + path;
      Put(PathOf(path), OldBytes);
      FillDisk();
      break;
  }
  std::vector<std::string> args = output.args;
  std::replace(args.begin(), args.end(), std::string("{}"), path);
  std::vector<std::string> before = AllEntries();

  const CliResult r = Cli(args, prefix);

  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: " + path + ": " + fault.text + ".\n");
  if (fault.fault == Fault::TargetIsAFolder) {
    EXPECT_EQ(Slurp(PathOf(path + "/inside")), OldBytes);
  } else if (fault.fault != Fault::MissingFolder && !GrowsInPlace(output, fault.fault)) {
    EXPECT_EQ(Slurp(PathOf(path)), OldBytes);
  }
  // A trajectory target is checked before the run, so a refused one stops
  // the run before OUT is written.
  EXPECT_EQ(AllEntries(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryOutput, OutputFaultTest,
                         ::testing::Combine(::testing::ValuesIn(Outputs), ::testing::ValuesIn(Faults)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) + "_" +
                                  std::get<1>(p.param).name;
                         });

// The steps the file system seam can fail, for the two writers the commands
// share: the configuration and the CSV or JSON text.
struct SeamCase {
  const char* name;
  WriteStage stage;
  int err;
  const char* text;
};

void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

WriteStage seamStage;
int seamErrno = 0;
int FailTheChosenStage(WriteStage stage) { return stage == seamStage ? seamErrno : 0; }

class SeamFaultTest : public CliTest, public ::testing::WithParamInterface<SeamCase> {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    seamStage = GetParam().stage;
    seamErrno = GetParam().err;
  }
  void TearDown() override {
    SetWriteFaultHook(nullptr);
    CliTest::TearDown();
  }

  // Runs `write` with the seam failing and checks the FileError and what is
  // left in the folder.
  void ExpectFileError(const std::string& path, const std::function<void()>& write) {
    Put(path, OldBytes);
    const std::vector<std::string> before = Entries();
    SetWriteFaultHook(FailTheChosenStage);
    try {
      write();
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), GetParam().text);
      EXPECT_EQ(e.path(), path);
    }
    SetWriteFaultHook(nullptr);
    EXPECT_EQ(Slurp(path), OldBytes);
    EXPECT_EQ(Entries(), before);
  }
};

TEST_P(SeamFaultTest, SaveConfigurationKeepsTheEarlierFile) {
  Model m = EasySquare();
  ExpectFileError(PathOf("out.kvl"), [&] { SaveConfiguration(m, PathOf("out.kvl")); });
}

TEST_P(SeamFaultTest, WriteTextFileKeepsTheEarlierFile) {
  const std::string text = ConfigToJson(EasySquare());
  ExpectFileError(PathOf("out.json"), [&] { WriteTextFile(PathOf("out.json"), text); });
}

INSTANTIATE_TEST_SUITE_P(
    EveryStage, SeamFaultTest,
    ::testing::Values(SeamCase{"CreateTemp", WriteStage::CreateTemp, EMFILE, "Too many open files"},
                      SeamCase{"DiskFull", WriteStage::Write, ENOSPC, "Disk full"},
                      SeamCase{"SyncDeviceError", WriteStage::Sync, EIO, "I/O error 1117"},
                      SeamCase{"CloseQuota", WriteStage::Close, EDQUOT, "Disk full"},
                      SeamCase{"RenameRefused", WriteStage::Rename, EACCES, "File access denied"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora::cli::testing
