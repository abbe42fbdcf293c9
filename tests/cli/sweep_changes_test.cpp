// An edited plan never reuses task folders made under other settings: the
// sweep stops before running anything and names the first such task, or
// with --rerun-changed keeps the old folder aside and runs the task again;
// --collect shows the values each task really ran with.

#include "sweep_harness.h"

namespace kelvora::cli::testing {
namespace {

// Two tasks on the A1 axis, 0.5 and 1, with D1 fixed at 9.5 and the start read from start.kvl.
constexpr char Before[] =
    "steps = 200\ncheckpoint_every = 50\n[start]\nfile = \"start.kvl\"\n[set]\nD1 = \"9.5\"\n"
    "[[axis]]\nname = \"A1\"\nvalues = [\"0.5\", \"1\"]\n";

class SweepChangeTest : public SweepTest {
 protected:
  // Task 0 done, task 1 not started.
  void RunTaskZero() {
    WritePlan("grid.toml", Before);
    const CliResult r = Cli({"sweep", "grid.toml", "--task", "0", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // Everything but the axis values is written as in Before, so a difference found later can only
  // come from those values.
  void EditAxis(const std::string& values) {
    Put(PathOf("grid.toml"), "steps = 200\ncheckpoint_every = 50\n[start]\nfile = \"start.kvl\"\n"
                             "[set]\nD1 = \"9.5\"\n[[axis]]\nname = \"A1\"\nvalues = [" + values + "]\n");
  }
  static std::string Refusal(const std::string& why) {
    // Only the reason varies between cases; the task, folder and advice around it are fixed text.
    return "kelvora-cli: grid.d/task-0000: task 0 was run with other settings than the plan gives: " +
           why + "; nothing was run. Give --rerun-changed to move such task folders aside (to "
           "task-NNNN.old-N, kept) and run those tasks again, or restore the plan.\n";
  }
};

struct PlanEdit {
  const char* name;
  std::string plan;
  bool otherStart;  // the start file itself is edited
  std::string why;
};

class EditedPlans : public SweepChangeTest, public ::testing::WithParamInterface<PlanEdit> {};

TEST_P(EditedPlans, StopEverySweepModeBeforeAnythingRuns) {
  RunTaskZero();
  // The whole sweep folder is snapshotted so each refusal can be shown to have created, moved or
  // changed nothing there.
  const auto before = Snapshot("grid.d");
  Put(PathOf("grid.toml"), GetParam().plan);
  // The plan text stays Before while start.kvl gets a different dt, so only the start file differs
  // from what task 0 ran with.
  if (GetParam().otherStart) {
    Model m = EasySquare();
    m.Dt = 0.002L;
    Save(m, "start.kvl");
  }
  // A local run with --jobs, a single --task and --slurm must all refuse alike, with status 1 and
  // nothing on standard output.
  for (const std::vector<std::string>& mode : {std::vector<std::string>{"--jobs", "2"},
                                               std::vector<std::string>{"--task", "0"},
                                               std::vector<std::string>{"--slurm"}}) {
    std::vector<std::string> args = {"sweep", "grid.toml"};
    args.insert(args.end(), mode.begin(), mode.end());
    const CliResult r = Cli(args);
    EXPECT_EQ(r.status, 1) << mode[0];
    if (GetParam().otherStart) {
      // A changed start file is named by its CRC-32 rather than by a field, so only the start of
      // that message is checked.
      EXPECT_NE(r.err.find("the start file has changed (CRC-32 "), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err, Refusal(GetParam().why)) << mode[0];
    }
    EXPECT_EQ(r.out, "") << mode[0];
    EXPECT_EQ(Snapshot("grid.d"), before) << mode[0];
  }
}

constexpr char Tail[] = "[start]\nfile = \"start.kvl\"\n[set]\nD1 = \"9.5\"\n";

// Each case changes one thing against Before; the reason gives the task's value first and the
// plan's second, as in LogEvery, where a plan giving no log_every was recorded as 100, and
// AxisAdded, where a new axis is "not set there".
INSTANTIATE_TEST_SUITE_P(
    Cases, EditedPlans,
    ::testing::Values(
        PlanEdit{"AxisValue", std::string("steps = 200\ncheckpoint_every = 50\n") + Tail +
                                  "[[axis]]\nname = \"A1\"\nvalues = [\"5\", \"1\"]\n",
                 false, "axis.A1 is 0.5 there and 5 in the plan"},
        PlanEdit{"FixedSetting",
                 "steps = 200\ncheckpoint_every = 50\n[start]\nfile = \"start.kvl\"\n[set]\nD1 = \"9\"\n"
                 "[[axis]]\nname = \"A1\"\nvalues = [\"0.5\", \"1\"]\n",
                 false, "set.D1 is 9.5 there and 9 in the plan"},
        PlanEdit{"Steps", std::string("steps = 300\ncheckpoint_every = 50\n") + Tail +
                              "[[axis]]\nname = \"A1\"\nvalues = [\"0.5\", \"1\"]\n",
                 false, "steps is 200 there and 300 in the plan"},
        PlanEdit{"Cool", std::string("steps = 200\ncool = true\ncheckpoint_every = 50\n") + Tail +
                             "[[axis]]\nname = \"A1\"\nvalues = [\"0.5\", \"1\"]\n",
                 false, "cool is false there and true in the plan"},
        PlanEdit{"LogEvery", std::string("steps = 200\nlog_every = 50\ncheckpoint_every = 50\n") + Tail +
                                 "[[axis]]\nname = \"A1\"\nvalues = [\"0.5\", \"1\"]\n",
                 false, "log_every is 100 there and 50 in the plan"},
        PlanEdit{"AxisAdded", std::string("steps = 200\ncheckpoint_every = 50\n") + Tail +
                                  "[[axis]]\nname = \"A1\"\nvalues = [\"0.5\", \"1\"]\n"
                                  "[[axis]]\nname = \"dt\"\nvalues = [\"0.001\"]\n",
                 false, "axis.dt is 0.001 in the plan and not set there"},
        PlanEdit{"StartKind",
                 "steps = 200\ncheckpoint_every = 50\n[start]\nsquare = true\n[set]\nD1 = \"9.5\"\n"
                 "[[axis]]\nname = \"A1\"\nvalues = [\"0.5\", \"1\"]\n",
                 false, "start is file there and square in the plan"},
        PlanEdit{"StartFileEdited", Before, true, ""}),
    [](const ::testing::TestParamInfo<PlanEdit>& p) { return std::string(p.param.name); });

// The same numbers in other words are the same settings.
TEST_F(SweepChangeTest, RewrittenNumbersAreNoChange) {
  RunTaskZero();
  // "0.50" and "1.0" are the same numbers as 0.5 and 1, so task 0 is kept, task 1 runs and the
  // sweep reports 2 done.
  EditAxis("\"0.50\", \"1.0\"");
  const CliResult r = Cli({"sweep", "grid.toml", "--jobs", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("2 tasks: 2 done"), std::string::npos) << r.err;
}

TEST_F(SweepChangeTest, RerunChangedKeepsEveryOldFolderAside) {
  RunTaskZero();
  const auto first = Snapshot("grid.d/task-0000");
  EditAxis("\"5\", \"1\"");
  // The changed task 0 folder is moved to task-0000.old-1 unchanged, the reason is reported, and
  // task 0 runs again, now with A1=5.
  const CliResult r = Cli({"sweep", "grid.toml", "--jobs", "1", "--rerun-changed"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("task 0: moved aside to grid.d/task-0000.old-1 (axis.A1 is 0.5 there and 5 in "
                       "the plan)\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Snapshot("grid.d/task-0000.old-1"), first);
  EXPECT_NE(Slurp(Task(0, "settings.txt")).find("\naxis.A1=5\n"), std::string::npos);
  // A plain run of task 0 of the edited plan must give the same out.kvl, so the rerun reused
  // nothing from the old folder.
  ASSERT_EQ(PlainRun("grid.toml", 0, "plain.kvl", "plain.csv").status, 0);
  EXPECT_EQ(Slurp(Task(0, "out.kvl")), Slurp(PathOf("plain.kvl")));

  const auto second = Snapshot("grid.d/task-0000");
  // A second edit moves the new folder to old-2 and leaves old-1 as it was; task 1 was never run,
  // so it has nothing to move aside.
  EditAxis("\"6\", \"1\"");
  const CliResult again = Cli({"sweep", "grid.toml", "--task", "0", "--quiet", "--rerun-changed"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Snapshot("grid.d/task-0000.old-1"), first);
  EXPECT_EQ(Snapshot("grid.d/task-0000.old-2"), second);
  EXPECT_FALSE(Exists("grid.d/task-0001.old-1"));
}

// A task folder from before the record existed cannot be shown to match:
// it is refused like a changed one, and collected with the plan's values
// and a note.
TEST_F(SweepChangeTest, AFolderWithoutARecordIsNotReused) {
  RunTaskZero();
  // Task 0 keeps its run files but loses the record of its settings.
  std::filesystem::remove(Task(0, "settings.txt"));
  const auto legacy = Snapshot("grid.d/task-0000");
  const auto before = Snapshot("grid.d");
  const CliResult r = Cli({"sweep", "grid.toml", "--jobs", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "kelvora-cli: grid.d/task-0000: task 0 has no record of the settings it was run with (it "
            "was started by an earlier version of kelvora-cli); nothing was run. Give --rerun-changed "
            "to move such task folders aside (to task-NNNN.old-N, kept) and run those tasks again.\n");
  EXPECT_EQ(Snapshot("grid.d"), before);

  // Collecting still works: the row takes the plan's A1 value 0.5, and a note says so.
  const CliResult collect = Cli({"sweep", "grid.toml", "--collect", "-"});
  EXPECT_EQ(collect.status, 0) << collect.err;
  EXPECT_NE(collect.out.find("\n0,done,0.5,"), std::string::npos) << collect.out;
  EXPECT_NE(collect.err.find("task 0: no record of the settings it was run with (started by an "
                             "earlier version); its row shows the plan's values"),
            std::string::npos)
      << collect.err;

  // Such a folder is treated as changed: it is moved to old-1 as it was, and the new run writes a
  // record.
  ASSERT_EQ(Cli({"sweep", "grid.toml", "--jobs", "1", "--quiet", "--rerun-changed"}).status, 0);
  EXPECT_EQ(Snapshot("grid.d/task-0000.old-1"), legacy);
  EXPECT_TRUE(Exists("grid.d/task-0000/settings.txt"));
}

// A record with none of a run's files beside it keeps nothing: the task
// starts afresh and records its settings again.
TEST_F(SweepChangeTest, ARecordAloneDoesNotHoldATaskBack) {
  WritePlan("grid.toml", Before);
  // The folder holds only a truncated record and no run files, so task 1 runs as new and writes
  // its record again with A1=1.
  std::filesystem::create_directories(PathOf("grid.d/task-0001"));
  Put(Task(1, "settings.txt"), "half a li");
  const CliResult r = Cli({"sweep", "grid.toml", "--task", "1", "--quiet"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Slurp(Task(1, "settings.txt")).find("\naxis.A1=1\n"), std::string::npos);
}

TEST_F(SweepChangeTest, ADamagedRecordBesideRunFilesIsRefused) {
  RunTaskZero();
  // A record cut short beside task 0's run files is refused rather than overwritten, and is left
  // byte for byte as it was.
  Put(Task(0, "settings.txt"), "kelvora sweep task 1\nsteps");
  const CliResult r = Cli({"sweep", "grid.toml", "--task", "0"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("grid.d/task-0000/settings.txt is not a task settings record; nothing was run"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Slurp(Task(0, "settings.txt")), "kelvora sweep task 1\nsteps");
}

TEST_F(SweepChangeTest, CollectShowsTheValuesEachTaskRanWith) {
  RunTaskZero();
  ASSERT_EQ(Cli({"sweep", "grid.toml", "--task", "1", "--quiet"}).status, 0);
  // After both tasks ran, the plan's values become 5 and 7; the rows must still show 0.5 and 1,
  // the values the tasks ran with, with a note on standard error for each task.
  EditAxis("\"5\", \"7\"");
  const CliResult r = Cli({"sweep", "grid.toml", "--collect", "results.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<CsvLine> lines = SplitCsvLines(Slurp(PathOf("results.csv")));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text.rfind("0,done,0.5,", 0), 0u) << lines[1].text;
  EXPECT_EQ(lines[2].text.rfind("1,done,1,", 0), 0u) << lines[2].text;
  EXPECT_NE(r.err.find("task 0: run with other settings than the plan gives (axis.A1 is 0.5 there and 5 "
                       "in the plan); its row shows the task's own values\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("task 1: run with other settings"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kelvora::cli::testing
