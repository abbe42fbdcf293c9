// --collect as an output like any other: it never replaces the plan, its
// start or a task's file, writes to standard output for "-", and turns a
// damaged task into one row that says so, with text cells a spreadsheet
// keeps as text.

#include "sweep_harness.h"

namespace kelvora::cli::testing {
namespace {

constexpr char Plan[] =
    "steps = 200\ncheckpoint_every = 50\n[start]\nfile = \"start.kvl\"\n"
    "[[axis]]\nname = \"A1\"\nvalues = [\"-0.5\", \"1\", \"1.5\", \"2\"]\n";

class SweepCollectTest : public SweepTest {
 protected:
  void RunTasks(std::initializer_list<int> tasks) {
    WritePlan("grid.toml", Plan);
    for (int i : tasks) {
      const CliResult r = Cli({"sweep", "grid.toml", "--task", std::to_string(i), "--quiet"});
      ASSERT_TRUE(r.status == 0 || r.status == 3) << r.err;
    }
  }
};

struct Target {
  const char* name;
  std::string prefix;  // shell commands making links first
  std::string target;
  int status;
  std::string message;
};

class CollectTargets : public SweepCollectTest, public ::testing::WithParamInterface<Target> {};

TEST_P(CollectTargets, AreRefusedWithNothingChanged) {
  RunTasks({0});
  const auto sweep = Snapshot("grid.d");
  const std::string plan = Slurp(PathOf("grid.toml"));
  const std::string start = Slurp(PathOf("start.kvl"));
  const CliResult r = Cli({"sweep", "grid.toml", "--collect", GetParam().target}, GetParam().prefix);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_EQ(Snapshot("grid.d"), sweep);
  EXPECT_EQ(Slurp(PathOf("grid.toml")), plan);
  EXPECT_EQ(Slurp(PathOf("start.kvl")), start);
}

const std::string Inside = "' is inside the sweep's folder 'grid.d', whose files belong to its tasks";

INSTANTIATE_TEST_SUITE_P(
    Cases, CollectTargets,
    ::testing::Values(
        Target{"ThePlan", "", "grid.toml", 2, "PLAN.toml and --collect name the same file 'grid.toml'"},
        Target{"LinkToThePlan", "ln -s grid.toml link.csv && ", "link.csv", 2,
               "PLAN.toml and --collect name the same file 'link.csv'"},
        Target{"HardLinkToThePlan", "ln grid.toml hard.csv && ", "hard.csv", 2,
               "PLAN.toml and --collect name the same file 'hard.csv'"},
        Target{"TheStartFile", "", "./start.kvl", 2,
               "the plan's start file and --collect name the same file './start.kvl'"},
        Target{"ATasksOut", "", "grid.d/task-0000/out.kvl", 2, "--collect 'grid.d/task-0000/out.kvl" + Inside},
        Target{"ATasksCheckpoint", "", "grid.d/task-0000/run.ckpt", 2,
               "--collect 'grid.d/task-0000/run.ckpt" + Inside},
        Target{"ANewFileInATaskFolder", "", "grid.d/task-0000/table.csv", 2,
               "--collect 'grid.d/task-0000/table.csv" + Inside},
        Target{"ANewFileInTheSweepFolder", "", "grid.d/table.csv", 2, "--collect 'grid.d/table.csv" + Inside},
        Target{"LinkToATasksResult", "ln -s grid.d/task-0000/result.csv r.csv && ", "r.csv", 2,
               "--collect 'r.csv" + Inside},
        Target{"PathThroughALinkedTaskFolder", "ln -s grid.d/task-0000 t && ", "t/result.csv", 2,
               "--collect 't/result.csv" + Inside},
        Target{"HardLinkToATasksResult", "ln grid.d/task-0000/result.csv r.csv && ", "r.csv", 2,
               "--collect 'r.csv' is another name of the task file 'grid.d/task-0000/result.csv'"},
        Target{"MissingFolder", "", "nowhere/t.csv", 1, "nowhere/t.csv"},
        Target{"AFolder", "mkdir out.csv && ", "out.csv", 1, "out.csv"}),
    [](const ::testing::TestParamInfo<Target>& p) { return std::string(p.param.name); });

TEST_F(SweepCollectTest, DashIsStandardOutput) {
  RunTasks({1});
  const CliResult r = Cli({"sweep", "grid.toml", "--collect", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(Exists("-"));
  EXPECT_EQ(r.out.rfind("task,status,A1,kinetic_energy,", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\n1,done,1,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n3,pending,2,,,,,,,,,,,,\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

// Each damaged task is one row that says so; the others are whole, and a
// fault message that looks like a formula stays text.
TEST_F(SweepCollectTest, DamagedTasksAreRowsNotFailures) {
  RunTasks({0, 1, 2});
  Put(Task(0, "result.csv"), "half a li");
  Put(Task(1, "settings.txt"), "kelvora sweep task 1\nax");
  Put(Task(2, "result.csv"), "fault,12,1.5,2.5,13,\"=HYPERLINK(\"\"x\"\")\",0.100\n");
  std::filesystem::create_directories(PathOf("grid.d/task-0003"));
  Put(Task(3, "settings.txt"), Slurp(Task(2, "settings.txt")));
  Put(Task(3, "run.ckpt"), "not a checkpoint");
  const CliResult r = Cli({"sweep", "grid.toml", "--collect", "results.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<CsvLine> lines = SplitCsvLines(Slurp(PathOf("results.csv")));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].text, "0,damaged,-0.5,,,,,,,,,,,,");
  EXPECT_EQ(lines[2].text, "1,damaged,,,,,,,,,,,,,");
  // Written as an earlier version wrote it: the later cells are empty.
  EXPECT_EQ(lines[3].text, "2,fault,1.5,1.5,2.5,12,13,\"'=HYPERLINK(\"\"x\"\")\",0.100,,,,,,");
  // Task 3's record says A1=1.5 though the plan gives it 2: it ran so.
  EXPECT_EQ(lines[4].text, "3,damaged,1.5,,,,,,,,,,,,");
  for (const char* note : {"task 0: grid.d/task-0000/result.csv: not a task result; its row says damaged\n",
                           "task 1: grid.d/task-0001/settings.txt: not a task settings record; its row says damaged\n",
                           "task 3: grid.d/task-0003/run.ckpt: "}) {
    EXPECT_NE(r.err.find(note), std::string::npos) << note << "\n" << r.err;
  }
}

}  // namespace
}  // namespace kelvora::cli::testing

namespace kelvora::cli::testing {
namespace {

// A result of an earlier version has seven cells: it is read, and the
// figures it did not have are empty cells; a warning step that is not a
// step, or a figure that is not a number, makes the row damaged.
TEST_F(SweepCollectTest, OlderAndNewerResultsAreRead) {
  RunTasks({0, 1, 2, 3});
  const struct {
    int task;
    const char* result;
    const char* rowEnd;  // the row after the axis value
  } cases[] = {
      {0, "done,200,0.25,1.5,,,0.100\n", "0.25,1.5,200,,,0.100,,,,,,"},
      {1, "done,200,0.25,1.5,,,0.100,-3,-2.75,0,1e-19,-0,57\n", "0.25,1.5,200,,,0.100,-3,-2.75,0,1e-19,-0,57"},
      {2, "done,200,0.25,1.5,,,0.100,-3,-2.75,0,1e-19,-0,soon\n", ""},
      {3, "done,200,0.25,1.5,,,0.100,-3,lots,0,0,0,\n", ""},
  };
  for (const auto& c : cases) Put(Task(c.task, "result.csv"), c.result);
  const CliResult r = Cli({"sweep", "grid.toml", "--collect", "results.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<CsvLine> lines = SplitCsvLines(Slurp(PathOf("results.csv")));
  ASSERT_EQ(lines.size(), 5u);
  const char* values[] = {"-0.5", "1", "1.5", "2"};
  for (const auto& c : cases) {
    const std::string head = std::to_string(c.task) + ",";
    const std::string& row = lines[static_cast<std::size_t>(c.task) + 1].text;
    if (*c.rowEnd != '\0') {
      EXPECT_EQ(row, head + "done," + values[c.task] + "," + c.rowEnd) << c.task;
    } else {
      EXPECT_EQ(row, head + "damaged," + values[c.task] + ",,,,,,,,,,,,") << c.task;
    }
  }
}

}  // namespace
}  // namespace kelvora::cli::testing
