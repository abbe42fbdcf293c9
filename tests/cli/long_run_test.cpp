// Long runs: split runs that equal unbroken ones, interrupts that save,
// outputs checked before the first step, checkpoints refused when damaged,
// faults that keep the last good checkpoint, and what the run reports.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <regex>
#include <thread>

#include "cli_harness.h"
#include "kelvora/checkpoint.h"
#include "kelvora/checkpoint_io.h"
#include "kelvora/run_log.h"
#include "kelvora/run_stats.h"

namespace kelvora::cli::testing {
namespace {

using S = std::vector<std::string>;

// The three files a run leaves, compared byte for byte.
struct RunFiles {
  // Each field holds a whole file's bytes, and the defaulted == compares all three at once, so one
  // EXPECT decides whether a split run's OUT, trajectory and log all match an unbroken run's.
  std::string out, trajectory, log;
  bool operator==(const RunFiles&) const = default;
};

class LongRunTest : public CliTest {
 protected:
  // `trajectory`: the trajectory's extension, ".xyz" or the compressed
  // ".xyz.gz".
  RunFiles FilesOf(const std::string& stem, const std::string& trajectory = ".xyz") const {
    // Reads stem.kvl, stem plus the trajectory extension, and stem.csv; the configuration and log
    // extensions are fixed, only the trajectory's varies.
    return {Slurp(PathOf(stem + ".kvl")), Slurp(PathOf(stem + trajectory)),
            Slurp(PathOf(stem + ".csv"))};
  }
  // `run` options writing the trajectory and the log of `stem`, off the
  // usual grid so that the target step is an extra row.
  static S Outputs(const std::string& stem, const std::string& trajectory = ".xyz") {
    // With --steps 16, rows fall on 0, 3, ..., 15 and then 16; a first half of 8 steps writes 0,
    // 3, 6 and an off-grid 8 that the unbroken run lacks, so resume must remove that row for the
    // files to match.
    return {"--trajectory", stem + trajectory, "--every", "3", "--log", stem + ".csv",
            "--log-every", "3"};
  }
  // An ASSERT inside a helper only returns from the helper, so the calling test carries on after a
  // failed run; stderr is printed with the failure.
  void ExpectRun(const S& args, int status = 0) const {
    const CliResult r = Cli(args);
    ASSERT_EQ(r.status, status) << r.err;
  }
};

struct Choice {
  const char* name;
  S flags;
};

// The four combinations of the FV rules and cooling, so the split-equals-whole check covers each.
const Choice Choices[] = {
    {"FvOnCoolOff", {}},
    {"FvOffCoolOff", {"--no-fv"}},
    {"FvOnCoolOn", {"--cool"}},
    {"FvOffCoolOn", {"--no-fv", "--cool"}},
};

class SplitRun : public LongRunTest, public ::testing::WithParamInterface<Choice> {
 protected:
  // Builds a run from `in` to stem.kvl, adding this case's flags and the off-grid outputs of
  // Outputs.
  S Run(const std::string& in, const std::string& stem, const std::string& steps) const {
    S args = {"run", in, stem + ".kvl", "--steps", steps, "--quiet"};
    args.insert(args.end(), GetParam().flags.begin(), GetParam().flags.end());
    const S outputs = Outputs(stem);
    args.insert(args.end(), outputs.begin(), outputs.end());
    return args;
  }
};

TEST_P(SplitRun, RunThenResumeEqualsOneUnbrokenRun) {
  Save(RandomCloud(11, 100), "in.kvl");
  ExpectRun(Run("in.kvl", "whole", "16"));
  S first = Run("in.kvl", "split", "8");
  first.insert(first.end(), {"--checkpoint", "split.ckpt"});
  ExpectRun(first);
  // Resume gets neither the case's flags nor the output options, and a different thread count; the
  // equalities below hold only if the checkpoint carries the settings and outputs and the result
  // does not depend on threads.
  ExpectRun({"resume", "split.ckpt", "split.kvl", "--steps", "8", "--quiet", "--threads", "1"});
  EXPECT_EQ(Slurp(PathOf("split.kvl")), Slurp(PathOf("whole.kvl")));
  EXPECT_EQ(Slurp(PathOf("split.xyz")), Slurp(PathOf("whole.xyz")));
  EXPECT_EQ(Slurp(PathOf("split.csv")), Slurp(PathOf("whole.csv")));
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitRun, ::testing::ValuesIn(Choices),
                         [](const auto& p) { return std::string(p.param.name); });

// The unbroken run's last frame, off the grid, comes after its final
// checkpoint: resume cuts the first run's last frame away at a member
// boundary and writes the same members on.
TEST_F(LongRunTest, CompressedTrajectoryOfASplitRunEqualsTheUnbrokenOne) {
  Save(RandomCloud(11, 60), "in.kvl");
  const auto run = [&](const std::string& stem, const std::string& steps, const S& extra) {
    S args = {"run", "in.kvl", stem + ".kvl", "--steps", steps, "--quiet"};
    const S outputs = Outputs(stem, ".xyz.gz");
    args.insert(args.end(), outputs.begin(), outputs.end());
    args.insert(args.end(), extra.begin(), extra.end());
    ExpectRun(args);
  };
  run("whole", "16", {});
  run("split", "8", {"--checkpoint", "split.ckpt"});
  ExpectRun({"resume", "split.ckpt", "split.kvl", "--steps", "8", "--quiet"});
  EXPECT_TRUE(FilesOf("split", ".xyz.gz") == FilesOf("whole", ".xyz.gz"));
  // 1f 8b are the gzip magic bytes; without this check two plain-text trajectories would also
  // compare equal.
  EXPECT_TRUE(Slurp(PathOf("whole.xyz.gz")).starts_with("\x1f\x8b"));
}

// Why the checkpoint exists: a configuration file has no room for the
// next-step velocities the FV rules change, so only without them do two
// chained plain runs equal one.
TEST_F(LongRunTest, ChainedPlainRunsDifferExactlyWhenTheFvRulesAreOn) {
  Save(RandomCloud(11, 100), "in.kvl");
  // The same three runs with the FV rules on and off; only the expected outcome of the comparison
  // flips.
  for (const bool fv : {true, false}) {
    S flags = fv ? S{} : S{"--no-fv"};
    auto run = [&](const std::string& in, const std::string& out, const std::string& steps) {
      S args = {"run", in, out, "--steps", steps, "--quiet"};
      args.insert(args.end(), flags.begin(), flags.end());
      ExpectRun(args);
    };
    run("in.kvl", "whole.kvl", "16");
    run("in.kvl", "half.kvl", "8");
    run("half.kvl", "chained.kvl", "8");
    // Equal exactly when FV is off: with it on, the velocities lost between the two plain runs
    // make the chained result differ.
    EXPECT_EQ(Slurp(PathOf("chained.kvl")) == Slurp(PathOf("whole.kvl")), !fv)
        << (fv ? "FV on" : "FV off");
  }
}

TEST_F(LongRunTest, AFinishedRunsCheckpointResumesToNothingMore) {
  Save(RandomCloud(5, 30), "in.kvl");
  ExpectRun({"run", "in.kvl", "a.kvl", "--steps", "12", "--checkpoint", "c.ckpt", "--quiet"});
  // Without --steps, resume aims at the checkpoint's own target of 12, which is already reached,
  // so b.kvl must equal a.kvl and the checkpoint must stay at step 12.
  ExpectRun({"resume", "c.ckpt", "b.kvl", "--quiet"});
  EXPECT_EQ(Slurp(PathOf("b.kvl")), Slurp(PathOf("a.kvl")));
  EXPECT_EQ(ReadCheckpointFile(PathOf("c.ckpt")).Step, 12);
}

struct SignalCase {
  const char* name;
  int signal;
  const char* trajectory;  // the trajectory's extension
};

const SignalCase SignalCases[] = {{"Interrupt", SIGINT, ".xyz"},
                                  {"Terminate", SIGTERM, ".xyz"},
                                  {"HangUp", SIGHUP, ".xyz"},
                                  {"InterruptWithCompressedTrajectory", SIGINT, ".xyz.gz"}};

class InterruptedRun : public LongRunTest, public ::testing::WithParamInterface<SignalCase> {
 protected:
  // 1000 steps is long enough that the signal arrives before the run ends; the test requires the
  // saved step K below it.
  static constexpr char Target[] = "1000";

  pid_t Start() const {
    const std::string trajectory = std::string("cut") + GetParam().trajectory;
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(folder_.c_str()) != 0) ::_exit(99);
      // stderr goes to a file so the parent can match the interrupt message; exit codes 99, 97 and
      // 98 mark a failed chdir, freopen or exec, none of which is the 130 the test expects.
      if (::freopen("run.err", "w", stderr) == nullptr) ::_exit(97);
      ::execl(KELVORA_CLI_PATH, KELVORA_CLI_PATH, "run", "in.kvl", "cut.kvl", "--steps", Target,
              "--trajectory", trajectory.c_str(), "--every", "7", "--log", "cut.csv", "--log-every",
              "7",
              "--checkpoint", "cut.ckpt", "--checkpoint-every", "100000", "--quiet",
              static_cast<char*>(nullptr));
      ::_exit(98);
    }
    return pid;
  }

  // Until the log shows a few rows: the run is past its start.
  bool UnderWay() const {
    // Up to 2000 tries of 5 ms, about 10 s; three newlines are the header and the rows of steps 0
    // and 7.
    for (int tries = 0; tries < 2000; ++tries) {
      const std::string log = Slurp(PathOf("cut.csv"));
      if (std::count(log.begin(), log.end(), '\n') >= 3) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

TEST_P(InterruptedRun, SavesEverythingAndResumesToTheUnbrokenRun) {
  Save(RandomCloud(21, 20), "in.kvl");
  const pid_t pid = Start();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(UnderWay());
  // A checkpoint interval of 100000 puts no periodic checkpoint within the 1000 steps, so the
  // checkpoint read below is the one the signal made the run save.
  ASSERT_EQ(::kill(pid, GetParam().signal), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the run died of its signal instead of saving";
  // 130 is the status for every signal in the cases, not one per signal; the run's stderr is shown
  // if it differs.
  ASSERT_EQ(WEXITSTATUS(status), 130) << Slurp(PathOf("run.err"));

  std::smatch said;
  const std::string err = Slurp(PathOf("run.err"));
  ASSERT_TRUE(std::regex_match(
      err, said,
      std::regex("interrupted: cut\\.kvl holds step (\\d+); go on with "
                 "`kelvora-cli resume cut\\.ckpt cut\\.kvl`\n")))
      << err;
  // K is taken from the message itself, and the checkpoint and OUT must both agree with it.
  const long long k = std::stoll(said[1]);
  EXPECT_LT(k, 1000);
  const Checkpoint c = ReadCheckpointFile(PathOf("cut.ckpt"));
  EXPECT_EQ(c.Step, k);

  // OUT holds exactly step K: the same as an unbroken run of K steps.
  ExpectRun({"run", "in.kvl", "upto.kvl", "--steps", std::to_string(k), "--quiet"});
  // OUT must hold step K exactly, not an earlier or later step, byte for byte as an unbroken
  // K-step run writes it.
  EXPECT_EQ(Slurp(PathOf("cut.kvl")), Slurp(PathOf("upto.kvl")));

  // Without --steps, resume continues to the stored target of 1000, appending to cut's trajectory
  // and log; the result must match one unbroken 1000-step run with the same outputs.
  ExpectRun({"resume", "cut.ckpt", "cut.kvl", "--quiet"});
  ExpectRun({"run", "in.kvl", "whole.kvl", "--steps", Target, "--quiet", "--trajectory",
             std::string("whole") + GetParam().trajectory, "--every", "7", "--log", "whole.csv",
             "--log-every", "7"});
  EXPECT_TRUE(FilesOf("cut", GetParam().trajectory) == FilesOf("whole", GetParam().trajectory));
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRun, ::testing::ValuesIn(SignalCases),
                         [](const auto& p) { return std::string(p.param.name); });

struct OutputCheckCase {
  const char* name;
  S extra;  // options naming the bad output
  const char* err;
};

const OutputCheckCase OutputCheckCases[] = {
    {"OutInAMissingFolder", {}, "kelvora-cli: none/out.kvl: File not found.\n"},
    {"TrajectoryInAMissingFolder", {"--trajectory", "none/t.xyz"},
     "kelvora-cli: none/t.xyz: File not found.\n"},
    {"LogIsAFolder", {"--log", "dir"}, "kelvora-cli: dir: Is a directory.\n"},
    {"CheckpointWriteProtected", {"--checkpoint", "ro.ckpt"},
     "kelvora-cli: ro.ckpt: File access denied.\n"},
};

class OutputCheck : public LongRunTest, public ::testing::WithParamInterface<OutputCheckCase> {};

// With two billion steps to go, only a check before the first step can
// answer at once.
TEST_P(OutputCheck, FailsBeforeTheFirstStep) {
  Save(RandomCloud(5, 100), "in.kvl");
  // A folder named dir for the LogIsAFolder case, and a read-only ro.ckpt holding "keep" for the
  // write-protected case; both exist in every case.
  std::filesystem::create_directory(PathOf("dir"));
  Put(PathOf("ro.ckpt"), "keep");
  ::chmod(PathOf("ro.ckpt").c_str(), 0444);
  // Only this case puts OUT itself in the missing folder; the others keep a good OUT and name a
  // bad extra output.
  const bool outIsBad = std::string(GetParam().name) == "OutInAMissingFolder";
  // Two billion steps: a check made only at the end would leave the test waiting instead of
  // failing at once.
  S args = {"run", "in.kvl", outIsBad ? "none/out.kvl" : "out.kvl", "--steps", "2000000000"};
  args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
  const CliResult r = Cli(args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, GetParam().err);
  // Nothing may be written before the check fails: no OUT, and the read-only checkpoint keeps its
  // old contents.
  EXPECT_FALSE(Exists("out.kvl"));
  EXPECT_EQ(Slurp(PathOf("ro.ckpt")), "keep");
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputCheck, ::testing::ValuesIn(OutputCheckCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LongRunTest, ADamagedCheckpointIsRefusedAndNothingIsWritten) {
  Save(RandomCloud(5, 30), "in.kvl");
  ExpectRun({"run", "in.kvl", "a.kvl", "--steps", "3", "--checkpoint", "c.ckpt", "--quiet"});
  std::string bytes = Slurp(PathOf("c.ckpt"));
  // Flips the lowest bit of the middle byte, a change small enough that only the checksum catches
  // it.
  bytes[bytes.size() / 2] ^= 0x01;
  Put(PathOf("c.ckpt"), bytes);
  CliResult r = Cli({"resume", "c.ckpt", "b.kvl"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: c.ckpt: the checkpoint is damaged: its checksum does not match.\n");
  // A configuration file is refused as a checkpoint with its own message, distinct from the
  // damaged case.
  r = Cli({"resume", "in.kvl", "b.kvl"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: in.kvl: the file is not a Kelvora checkpoint.\n");
  EXPECT_FALSE(Exists("b.kvl"));
}

struct FixedSetting {
  const char* name;
  S option;
};

// Each option is something the checkpoint already fixes, so resume must not accept it.
const FixedSetting FixedSettings[] = {
    {"Cool", {"--cool"}}, {"NoFv", {"--no-fv"}}, {"Dt", {"--dt", "0.01"}},
    {"Set", {"--set", "A1=1"}}, {"Log", {"--log", "x.csv"}}};

class ResumeRefuses : public LongRunTest, public ::testing::WithParamInterface<FixedSetting> {};

TEST_P(ResumeRefuses, SettingsTheCheckpointFixes) {
  // c.ckpt does not exist here; status 2 with the option's message shows the options are rejected
  // before the checkpoint is opened.
  S args = {"resume", "c.ckpt", "out.kvl"};
  args.insert(args.end(), GetParam().option.begin(), GetParam().option.end());
  const CliResult r = Cli(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(GetParam().option[0] + " cannot be used with resume"), std::string::npos)
      << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeRefuses, ::testing::ValuesIn(FixedSettings),
                         [](const auto& p) { return std::string(p.param.name); });

// Taons 1 and 2 head for each other at one step length per step, with no
// force between them (A = 0), and meet at the origin after step 3: step 4
// takes the logarithm of their distance 0.
Model CollisionCourse() {
  Model m = EasySquare();
  // Removes taons 1 to 4 of EasySquare before placing the two colliding ones, so no other taon
  // interferes.
  for (int i = 1; i <= 4; ++i) m.TaonPresent[i] = 0;
  for (int g = 1; g <= 3; ++g) m.GroupParams[ParamOf(g, ParamA)] = 0;
  // Dt = 2^-10 is exact, so -3 Dt plus three steps of Dt lands on 0 with no rounding, and both
  // taons meet exactly.
  m.Dt = ldexpl(1.0L, -10);
  PlaceTaon(m, 1, -3 * m.Dt, 0, 0, 1, 0, 0);
  PlaceTaon(m, 2, 3 * m.Dt, 0, 0, -1, 0, 0);
  return m;
}

TEST_F(LongRunTest, AFaultKeepsTheCheckpointFromBeforeItAndTheLogUpToIt) {
  Save(CollisionCourse(), "in.kvl");
  const CliResult r = Cli({"run", "in.kvl", "out.kvl", "--steps", "10", "--checkpoint", "c.ckpt",
                           "--checkpoint-every", "1", "--log", "l.csv", "--log-every", "1"});
  // Status 3 is a fault during the run, as opposed to 1 for a file error and 2 for refused
  // options.
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "step 4: Floating point division by zero (taons 1 and 2 are at the same place).\n");
  // With a checkpoint every step, the last good one is step 3; the faulting step 4 must not
  // replace it.
  EXPECT_EQ(ReadCheckpointFile(PathOf("c.ckpt")).Step, 3);
  const std::string log = Slurp(PathOf("l.csv"));
  // Five lines: the header and steps 0, 1, 2 and 3, with no row for the failed step.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5) << "header and steps 0 to 3\n" << log;
  EXPECT_TRUE(Exists("out.kvl"));
}

TEST_F(LongRunTest, TheLogHasTheStartTheGridAndTheTarget) {
  Save(RandomCloud(5, 30), "in.kvl");
  // 25 steps logged every 10 gives the start 0, the grid rows 10 and 20, and the target 25 as an
  // extra row.
  ExpectRun({"run", "in.kvl", "out.kvl", "--steps", "25", "--log", "l.csv", "--log-every", "10",
             "--quiet"});
  const std::string log = Slurp(PathOf("l.csv"));
  std::vector<std::string> steps;
  std::istringstream lines(log);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, RunStatsHeader);
  while (std::getline(lines, line)) steps.push_back(line.substr(0, line.find(',')));
  EXPECT_EQ(steps, (S{"0", "10", "20", "25"}));
}

TEST_F(LongRunTest, AClosingLineSaysHowLongAndHowFast) {
  Save(RandomCloud(5, 30), "in.kvl");
  const CliResult r = Cli({"run", "in.kvl", "out.kvl", "--steps", "20"});
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(std::regex_match(
      r.err, std::regex("20 steps in \\d+ s, \\d+\\.\\d steps/s, kinetic energy [-+.e0-9]+\n")))
      << r.err;
  // --quiet removes the closing line, leaving stderr empty.
  EXPECT_EQ(Cli({"run", "in.kvl", "out.kvl", "--steps", "20", "--quiet"}).err, "");
}

TEST_F(LongRunTest, ShowStatsPrintsTheLogHeaderAndTheRowOfStepZero) {
  // Hand-worked: energies 12.5 (group 1), 2 (group 2), 1.5 (group 3); the
  // fastest taon moves at 5; the centre is (0, 1, 0).
  Model m = EasySquare();
  for (int i = 1; i <= 4; ++i) m.TaonPresent[i] = 0;
  m.Dt = 0.5L;
  // Positions come first, then velocities: speed sqrt(3*3 + 4*4) = 5, energy 12.5; taon 60 has
  // energy 2 and taon 90 has energy 1.5, summing to the kinetic energy 16.
  PlaceTaon(m, 1, 1, 0, 0, 3, 4, 0);
  PlaceTaon(m, 60, -1, 0, 0, 0, 0, 2);
  PlaceTaon(m, 90, 0, 3, 0, 1, 1, 1);
  Save(m, "in.kvl");
  const CliResult r = Cli({"show", "in.kvl", "--stats"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string header = std::string(RunStatsHeader) + "\n";
  ASSERT_EQ(r.out.substr(0, header.size()), header);
  std::smatch row;
  const std::string rest = r.out.substr(header.size());
  // Then the potential (the three lie within reach of the B shell), the
  // total and the momentum (3 + 0 + 1, 4 + 0 + 1, 0 + 2 + 1).
  ASSERT_TRUE(std::regex_match(
      rest, row, std::regex("0,0,16,5,0,1,0,([^,]+),12\\.5,2,1\\.5,([^,]+),([^,]+),4,5,3\n")))
      << rest;
  // sqrt(8/3) matches the root-mean-square distance from the centre (0, 1, 0): squared distances
  // 2, 2 and 4 average 8/3.
  EXPECT_EQ(std::stold(row[1]), sqrtl(8.0L / 3.0L));
  EXPECT_LT(std::stold(row[2]), 0);
  // The total must be the kinetic 16 plus the potential exactly, as read back from the printed
  // row.
  EXPECT_EQ(std::stold(row[3]), 16 + std::stold(row[2]));
}

}  // namespace
}  // namespace kelvora::cli::testing
