// Checkpoints as run folders meet them: copied or moved elsewhere, with
// files changed behind the run's back, replaced by a new run, and resumed
// a few steps at a time.

#include <filesystem>
#include <map>
#include <regex>

#include "cli_harness.h"
#include "common/version_one_checkpoint.h"
#include "kelvora/checkpoint.h"
#include "kelvora/checkpoint_io.h"
#include "kelvora/file_path.h"

namespace kelvora::cli::testing {
namespace {

namespace fs = std::filesystem;
using S = std::vector<std::string>;

// Every file under a folder with its bytes (a link: "-> " and its target).
using Snapshot = std::map<std::string, std::string>;

class CheckpointRunTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    Save(RandomCloud(11, 40), "in.kvl");
  }

  Snapshot SnapshotOf(const std::string& folder) const {
    Snapshot files;
    for (const auto& e : fs::recursive_directory_iterator(folder_ / folder)) {
      const std::string name = fs::relative(e.path(), folder_ / folder).string();
      if (e.is_symlink()) {
        files[name] = "-> " + fs::read_symlink(e.path()).string();
      } else if (e.is_regular_file()) {
        files[name] = Slurp(e.path().string());
      } else {
        files[name] = "folder";
      }
    }
    return files;
  }

  // A run of `steps` steps in `folder` (made here) from ../in.kvl with every
  // kind of output, off the grid so that the last step is an extra row.
  void RunIn(const std::string& folder, const std::string& steps, const S& extra = {},
             const std::string& trajectory = "t.xyz") const {
    fs::create_directories(folder_ / folder / "frames");
    S args = {"run", "../in.kvl", "out.kvl", "--steps", steps, "--quiet", "--trajectory",
              trajectory, "--every", "3", "--log", "l.csv", "--log-every", "3", "--frames",
              "frames", "--frames-every", "5"};
    args.insert(args.end(), extra.begin(), extra.end());
    const CliResult r = Cli(args, "cd " + Quoted(folder) + " && ");
    ASSERT_EQ(r.status, 0) << r.err;
  }
  void Resume(const S& args, const std::string& prefix = "") const {
    S all = {"resume"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--quiet");
    const CliResult r = Cli(all, prefix);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // The checkpoint of `folder`'s run as if its run had been started for
  // `target` steps and stopped where it ended.
  void Unfinish(const std::string& checkpoint, std::int64_t target) const {
    Checkpoint c = ReadCheckpointFile(PathOf(checkpoint));
    c.TargetStep = c.StopStep = target;
    WriteCheckpointFile(PathOf(checkpoint), c);
  }
  // Everything but the checkpoint, which records where its run went on.
  Snapshot Results(const std::string& folder) const {
    Snapshot s = SnapshotOf(folder);
    s.erase("run.ckpt");
    return s;
  }
};

// A copy goes on in its own place and the original stays as it was; a
// moved folder goes on where it is now. Both end as the unbroken run.
TEST_F(CheckpointRunTest, CopiedAndMovedRunFoldersGoOnInTheirNewPlace) {
  RunIn("whole", "16");
  RunIn("A", "8", {"--checkpoint", "run.ckpt"});
  ASSERT_EQ(std::system(("cp -a " + Quoted(PathOf("A")) + " " + Quoted(PathOf("B"))).c_str()), 0);
  const Snapshot original = SnapshotOf("A");

  Resume({"B/run.ckpt", "B/out.kvl", "--steps", "8"});
  EXPECT_EQ(SnapshotOf("A"), original) << "the copy wrote into the original";
  EXPECT_EQ(Results("B"), Results("whole"));
  const Checkpoint c = ReadCheckpointFile(PathOf("B/run.ckpt"));
  EXPECT_EQ(c.Out, "out.kvl");
  ASSERT_EQ(c.Outputs.size(), 3u);
  EXPECT_EQ(c.Outputs[0].Path, "t.xyz");
  EXPECT_EQ(c.Outputs[1].Path, "l.csv");
  EXPECT_EQ(c.Outputs[2].Path, "frames");

  fs::rename(folder_ / "A", folder_ / "C");
  Resume({"run.ckpt", "out.kvl", "--steps", "8"}, "cd C && ");
  EXPECT_EQ(Results("C"), Results("whole"));
}

// Outputs outside the checkpoint's folder are recorded by the way there, so
// a checkpoint kept in a folder of its own finds them from anywhere.
TEST_F(CheckpointRunTest, OutputsBesideTheCheckpointsFolderAreFoundFromAnywhere) {
  RunIn("whole", "16");
  fs::create_directories(folder_ / "A" / "keep");
  RunIn("A", "8", {"--checkpoint", "keep/run.ckpt"});
  const Checkpoint c = ReadCheckpointFile(PathOf("A/keep/run.ckpt"));
  EXPECT_EQ(c.Out, "../out.kvl");
  EXPECT_EQ(c.Outputs[0].Path, "../t.xyz");
  Resume({"run.ckpt", "../out.kvl", "--steps", "8"}, "cd A/keep && ");
  Snapshot results = SnapshotOf("A");
  results.erase("keep");
  results.erase("keep/run.ckpt");
  EXPECT_EQ(results, Results("whole"));
}

// A checkpoint of the first format names absolute paths: it goes on only
// where it was written, and is then written again in the current format.
TEST_F(CheckpointRunTest, AVersionOneCheckpointGoesOnOnlyWhereItWasWritten) {
  RunIn("whole", "16");
  RunIn("A", "8", {"--checkpoint", "run.ckpt"});
  Checkpoint c = ReadCheckpointFile(PathOf("A/run.ckpt"));
  for (GrowingOutput& o : c.Outputs) o.Path = JoinPath(PathOf("A"), o.Path);
  Put(PathOf("A/run.ckpt"), kelvora::testing::VersionOneBytes(c));
  ASSERT_EQ(std::system(("cp -a " + Quoted(PathOf("A")) + " " + Quoted(PathOf("B"))).c_str()), 0);
  const Snapshot copy = SnapshotOf("B"), original = SnapshotOf("A");

  const CliResult r = Cli({"resume", "B/run.ckpt", "B/out.kvl", "--quiet"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: B/run.ckpt was written in " + PathOf("A") +
                       "; resume it there.\n");
  EXPECT_EQ(SnapshotOf("B"), copy);
  EXPECT_EQ(SnapshotOf("A"), original);

  Resume({"A/run.ckpt", "A/out.kvl", "--steps", "8"});
  EXPECT_EQ(Results("A"), Results("whole"));
  const Checkpoint now = ReadCheckpointFile(PathOf("A/run.ckpt"));
  EXPECT_EQ(now.Version, CheckpointVersion);
  EXPECT_EQ(now.Outputs[0].Path, "t.xyz");
}

struct ForeignCase {
  const char* name;
  const char* trajectory;  // the trajectory's name in the run folder
  const char* change;      // shell commands run in the folder
  const char* path;        // the refused file
  const char* reason;      // {N}: the length its checkpoint records
};

constexpr char Recompress[] =
    "/usr/bin/python3 -c 'import gzip; d = gzip.decompress(open(\"t.xyz.gz\", \"rb\").read()); "
    "open(\"t.xyz.gz\", \"wb\").write(gzip.compress(d, 0))'";

const ForeignCase ForeignCases[] = {
    {"EditedLog", "t.xyz", "sed -i '3s/^\\(.\\)./\\19/' l.csv", "l.csv",
     "its first {N} bytes differ from what the run wrote; it was changed since"},
    {"LogCutShort", "t.xyz", "truncate -s 20 l.csv", "l.csv",
     "it is shorter than the checkpoint records (20 of {N} bytes)"},
    {"LinkPlantedForTheLog", "t.xyz", "cp l.csv other.csv && ln -sf other.csv l.csv", "l.csv",
     "it is a symbolic link to another file, not the file the run wrote"},
    {"LinkPlantedForTheTrajectory", "t.xyz",
     "mkdir elsewhere && mv t.xyz elsewhere/ && ln -s elsewhere/t.xyz t.xyz", "t.xyz",
     "it is a symbolic link to another file, not the file the run wrote"},
    {"TrajectoryGunzipped", "t.xyz.gz", "gzip -dc t.xyz.gz > plain && mv plain t.xyz.gz",
     "t.xyz.gz", "it is no longer gzip-compressed as the run wrote it"},
    {"TrajectoryRecompressed", "t.xyz.gz", Recompress, "t.xyz.gz",
     "its first {N} bytes differ from what the run wrote; it was changed or compressed again "
     "since"},
    {"TrajectoryGzipped", "t.xyz", "gzip -c t.xyz > z && mv z t.xyz", "t.xyz",
     "it is gzip-compressed now; the run wrote it uncompressed"},
};

class ForeignFile : public CheckpointRunTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignFile, IsRefusedWithItsPathAndReasonAndNothingIsTouched) {
  const ForeignCase& c = GetParam();
  RunIn("A", "8", {"--checkpoint", "run.ckpt"}, c.trajectory);
  const Checkpoint before = ReadCheckpointFile(PathOf("A/run.ckpt"));
  const bool isLog = std::string(c.path) == "l.csv";
  const std::uint64_t length = before.Outputs[isLog ? 1 : 0].Length;
  ASSERT_EQ(std::system(("cd " + Quoted(PathOf("A")) + " && " + c.change).c_str()), 0);
  const Snapshot changed = SnapshotOf("A");

  const CliResult r = Cli({"resume", "run.ckpt", "out.kvl", "--quiet"}, "cd A && ");
  EXPECT_EQ(r.status, 1);
  const std::string reason =
      std::regex_replace(c.reason, std::regex("\\{N\\}"), std::to_string(length));
  EXPECT_EQ(r.err, "kelvora-cli: " + std::string(c.path) + ": " + reason + ".\n");
  EXPECT_EQ(SnapshotOf("A"), changed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignFile, ::testing::ValuesIn(ForeignCases),
                         [](const auto& p) { return std::string(p.param.name); });

// `resume --steps M` stops early but keeps the run's target; a plain resume
// goes on to it, and M beyond the target moves the target on.
TEST_F(CheckpointRunTest, ResumeStepsStopsEarlyAndKeepsTheTarget) {
  RunIn("whole", "25");
  RunIn("A", "8", {"--checkpoint", "run.ckpt"});
  Unfinish("A/run.ckpt", 20);

  Resume({"run.ckpt", "out.kvl", "--steps", "4"}, "cd A && ");
  Checkpoint c = ReadCheckpointFile(PathOf("A/run.ckpt"));
  EXPECT_EQ(c.Step, 12);
  EXPECT_EQ(c.StopStep, 12);
  EXPECT_EQ(c.TargetStep, 20);

  Resume({"run.ckpt", "out.kvl"}, "cd A && ");
  c = ReadCheckpointFile(PathOf("A/run.ckpt"));
  EXPECT_EQ(c.Step, 20);
  EXPECT_EQ(c.TargetStep, 20);

  Resume({"run.ckpt", "out.kvl", "--steps", "5"}, "cd A && ");
  c = ReadCheckpointFile(PathOf("A/run.ckpt"));
  EXPECT_EQ(c.Step, 25);
  EXPECT_EQ(c.StopStep, 25);
  EXPECT_EQ(c.TargetStep, 25);
  EXPECT_EQ(Results("A"), Results("whole"));
}

struct UnfinishedCase {
  const char* name;
  const char* checkpoint;  // where the unfinished run's checkpoint is
  const char* command;     // the resume command the message gives
};

const UnfinishedCase UnfinishedCases[] = {
    {"Beside", "run.ckpt", "kelvora-cli resume run.ckpt out.kvl"},
    {"InASpacedName", "my run.ckpt", "kelvora-cli resume 'my run.ckpt' out.kvl"},
    {"InAFolder", "keep/run.ckpt", "kelvora-cli resume keep/run.ckpt keep/../out.kvl"},
};

class UnfinishedCheckpoint : public CheckpointRunTest,
                             public ::testing::WithParamInterface<UnfinishedCase> {};

TEST_P(UnfinishedCheckpoint, IsNotReplacedByANewRunUnlessAsked) {
  const std::string ckpt = GetParam().checkpoint;
  fs::create_directories(folder_ / "A" / "keep");
  RunIn("A", "8", {"--checkpoint", ckpt});
  Unfinish("A/" + ckpt, 20);
  const std::string kept = Slurp(PathOf("A/" + ckpt));

  const S again = {"run", "../in.kvl", "new.kvl", "--steps", "3", "--checkpoint", ckpt};
  CliResult r = Cli(again, "cd A && ");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: " + ckpt + " holds an unfinished run at step 8 of 20: resume it "
                   "with `" + std::string(GetParam().command) + "`, or remove it.\n");
  EXPECT_EQ(Slurp(PathOf("A/" + ckpt)), kept);
  EXPECT_FALSE(Exists("A/new.kvl"));

  S replacing = again;
  replacing.push_back("--replace-checkpoint");
  r = Cli(replacing, "cd A && ");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadCheckpointFile(PathOf("A/" + ckpt)).Step, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnfinishedCheckpoint, ::testing::ValuesIn(UnfinishedCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CheckpointRunTest, AFinishedRunsCheckpointIsReplacedAsBefore) {
  RunIn("A", "8", {"--checkpoint", "run.ckpt"});
  const CliResult r = Cli({"run", "../in.kvl", "new.kvl", "--steps", "3", "--checkpoint",
                           "run.ckpt", "--quiet"}, "cd A && ");
  EXPECT_EQ(r.status, 0) << r.err;
  const Checkpoint c = ReadCheckpointFile(PathOf("A/run.ckpt"));
  EXPECT_EQ(c.Step, 3);
  EXPECT_EQ(c.Out, "new.kvl");
}

TEST_F(CheckpointRunTest, ReplaceCheckpointNeedsACheckpoint) {
  const CliResult r = Cli({"run", "in.kvl", "out.kvl", "--steps", "3", "--replace-checkpoint"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--replace-checkpoint needs --checkpoint"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kelvora::cli::testing
