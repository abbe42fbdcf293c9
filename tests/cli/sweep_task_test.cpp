// kelvora-cli sweep as a user and a scheduler drive it: each task's OUT and
// run log are those of a plain run with the task's settings, a finished task
// is not run again, a stopped one goes on to the same bits, --jobs runs
// every task as --task would, and --collect reports every state.

#include "cli/sweep/sweep_jobs.h"
#include "sweep_harness.h"

namespace kelvora::cli::testing {
namespace {

// Two dt values times A1 from 0.5 to 1.5 in 2 values (0.5 and 1.5) gives 4 tasks. Task i takes dt
// index i/2 and A1 index i%2.
constexpr char TwoByTwo[] =
    "steps = 3000\ncool = true\ncheckpoint_every = 700\nlog_every = 250\n"
    "[start]\nfile = \"start.kvl\"\n"
    "[set]\nD1 = \"9.5\"\n"
    "[[axis]]\nname = \"dt\"\nvalues = [\"0.001\", \"0.0015\"]\n"
    "[[axis]]\nname = \"A1\"\nfrom = \"0.5\"\nto = \"1.5\"\ncount = 2\n";

class SweepTaskEqualsPlainRun : public SweepTest, public ::testing::WithParamInterface<int> {};

// The sweep task and a plain run with the same task's settings must write identical OUT and log
// bytes. result.csv must start with done and the full 3000 steps.
TEST_P(SweepTaskEqualsPlainRun, OutAndRunLogAreTheSameBytes) {
  WritePlan("grid.toml", TwoByTwo);
  const int index = GetParam();
  const CliResult task = Cli({"sweep", "grid.toml", "--task", std::to_string(index), "--quiet"});
  ASSERT_EQ(task.status, 0) << task.err;
  const CliResult plain = PlainRun("grid.toml", index, "plain.kvl", "plain.csv");
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(Slurp(Task(index, "out.kvl")), Slurp(PathOf("plain.kvl")));
  EXPECT_EQ(Slurp(Task(index, "run.csv")), Slurp(PathOf("plain.csv")));
  EXPECT_EQ(Slurp(Task(index, "result.csv")).rfind("done,3000,", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryTask, SweepTaskEqualsPlainRun, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "Task" + std::to_string(p.param);
                         });

// A seeded start is the file `random` writes for the same seed and sizes.
TEST_F(SweepTest, RandomStartTasksEqualRandomThenRun) {
  // The seed axis gives 41 and 42, so task i must match `random` with seed 41 + i and the start's
  // other sizes.
  WritePlan("grid.toml",
            "steps = 300\ncool = true\n[start]\nrandom = { present = 30, box = \"2.5\", speed = \"0.05\" }\n"
            "[[axis]]\nname = \"seed\"\nfrom = 41\nto = 42\n"
            "[[axis]]\nname = \"B3\"\nvalues = [\"2.5\"]\n");
  std::vector<std::string> outs;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(Cli({"sweep", "grid.toml", "--task", std::to_string(i), "--quiet"}).status, 0);
    // This overwrites the test folder's start.kvl, and the plain run below starts from it.
    ASSERT_EQ(Cli({"random", "start.kvl", "--seed", std::to_string(41 + i), "--present", "30",
                   "--box", "2.5", "--speed", "0.05"})
                  .status,
              0);
    EXPECT_EQ(Slurp(Task(i, "start.kvl")), Slurp(PathOf("start.kvl"))) << "task " << i;
    ASSERT_EQ(PlainRun("grid.toml", i, "plain.kvl", "plain.csv").status, 0);
    EXPECT_EQ(Slurp(Task(i, "out.kvl")), Slurp(PathOf("plain.kvl"))) << "task " << i;
    outs.push_back(Slurp(Task(i, "out.kvl")));
  }
  // Different seeds must lead to different outputs, or the equalities above would prove little.
  EXPECT_NE(outs[0], outs[1]);
}

TEST_F(SweepTest, TasksDifferInTheirSettings) {
  WritePlan("grid.toml", TwoByTwo);
  ASSERT_EQ(Cli({"sweep", "grid.toml", "--task", "0", "--quiet"}).status, 0);
  ASSERT_EQ(Cli({"sweep", "grid.toml", "--task", "3", "--quiet"}).status, 0);
  EXPECT_NE(Slurp(Task(0, "out.kvl")), Slurp(Task(3, "out.kvl")));
}

// Axes of the start, of the run's switches and of tied names: each task is
// `random` with its taon count, then `run` with its switches and every tied
// name set.
TEST_F(SweepTest, StartSwitchAndTiedAxesRunAsRandomThenRun) {
  // present (2) × fv (2) × cool (1) × the tied names (1) gives 4 tasks, and fv varies fastest.
  WritePlan("grid.toml",
            "steps = 40\nlog_every = 10\n[start]\nrandom = { seed = 3, box = \"2\" }\n"
            "[[axis]]\nname = \"present\"\nvalues = [5, 12]\n"
            "[[axis]]\nname = \"fv\"\nvalues = [false, true]\n"
            "[[axis]]\nname = \"cool\"\nvalues = [true]\n"
            "[[axis]]\nname = [\"A1\", \"A2\", \"A3\"]\nvalues = [\"0.75\"]\n");
  const struct {
    int task;
    const char* present;
    bool fv;
  } cases[] = {{0, "5", false}, {1, "5", true}, {2, "12", false}, {3, "12", true}};
  for (const auto& c : cases) {
    ASSERT_EQ(Cli({"sweep", "grid.toml", "--task", std::to_string(c.task), "--quiet"}).status, 0);
    ASSERT_EQ(Cli({"random", "start.kvl", "--seed", "3", "--box", "2", "--present", c.present}).status, 0);
    EXPECT_EQ(Slurp(Task(c.task, "start.kvl")), Slurp(PathOf("start.kvl"))) << "task " << c.task;
    // --cool is always passed, as the cool axis holds only true. Each tied name gets the one
    // shared value.
    std::vector<std::string> run = {"run", "start.kvl", "plain.kvl", "--steps", "40", "--log", "plain.csv",
                                    "--log-every", "10", "--quiet", "--cool", "--set", "A1=0.75",
                                    "--set", "A2=0.75", "--set", "A3=0.75"};
    // fv=true is run's default, so only false needs a flag.
    if (!c.fv) run.push_back("--no-fv");
    ASSERT_EQ(Cli(run).status, 0);
    EXPECT_EQ(Slurp(Task(c.task, "out.kvl")), Slurp(PathOf("plain.kvl"))) << "task " << c.task;
    EXPECT_EQ(Slurp(Task(c.task, "run.csv")), Slurp(PathOf("plain.csv"))) << "task " << c.task;
  }
  // The table has a column per name, with the values each task ran with.
  const std::vector<CsvLine> lines = SplitCsvLines(CollectedWithoutWallTime("grid.toml"));
  // A header plus one row per task.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].text.rfind("task,status,present,fv,cool,A1,A2,A3,kinetic_energy,", 0), 0u)
      << lines[0].text;
  // lines[3] is task 2: present 12, fv false, cool true, and every tied name 0.75.
  EXPECT_EQ(lines[3].text.rfind("2,done,12,false,true,0.75,0.75,0.75,", 0), 0u) << lines[3].text;
}

// The runaway start of the run's tests as a sweep task: its result and the
// collected table name the step `run` warns at, and the other figures are
// the run log's last row.
TEST_F(SweepTest, ARunawayTaskRecordsItsWarningStep) {
  // This start produces a warning on stderr within 50 steps, and the task must record that
  // warning's step.
  WritePlan("grid.toml", "steps = 50\nlog_every = 50\n[start]\nrandom = { seed = 42 }\n");
  const CliResult task = Cli({"sweep", "grid.toml", "--task", "0", "--quiet"});
  ASSERT_EQ(task.status, 0) << task.err;
  ASSERT_EQ(Cli({"random", "start.kvl", "--seed", "42"}).status, 0);
  const CliResult run = Cli({"run", "start.kvl", "plain.kvl", "--steps", "50", "--quiet"});
  ASSERT_EQ(run.status, 0);
  // The task says it, as run does.
  EXPECT_EQ(task.err, run.err);
  // The step is the text between "step " and the next ':' in run's message.
  const std::size_t from = run.err.find("step ") + 5;
  const std::string step = run.err.substr(from, run.err.find(':', from) - from);
  ASSERT_FALSE(step.empty()) << run.err;
  // The last character, the newline, is cut off before splitting, so the last cell is the step
  // alone.
  const std::vector<std::string> result = SplitCsvCells(Slurp(Task(0, "result.csv")).substr(
      0, Slurp(Task(0, "result.csv")).size() - 1));
  ASSERT_EQ(result.size(), 13u);
  EXPECT_EQ(result.back(), step);
  // potential_energy .. momentum_z are the log's last row's.
  const std::vector<CsvLine> log = SplitCsvLines(Slurp(Task(0, "run.csv")));
  const std::vector<std::string> last = SplitCsvCells(log.back().text);
  // Result cells 7..11 must equal the log row's last five cells, and cell 2 must equal log cell 2.
  ASSERT_EQ(last.size(), 16u);
  EXPECT_EQ(std::vector<std::string>(result.begin() + 7, result.begin() + 12),
            std::vector<std::string>(last.begin() + 11, last.end()));
  EXPECT_EQ(result[2], last[2]);
  const std::vector<CsvLine> table = SplitCsvLines(CollectedWithoutWallTime("grid.toml"));
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(SplitCsvCells(table[1].text).back(), step);
  // The table's last column is named warning and holds the same step.
  EXPECT_EQ(SplitCsvCells(table[0].text).back(), "warning");
}

TEST_F(SweepTest, AFinishedTaskIsNotRunAgain) {
  WritePlan("grid.toml", TwoByTwo);
  ASSERT_EQ(Cli({"sweep", "grid.toml", "--task", "1", "--quiet"}).status, 0);
  // If the task ran again, out.kvl would come back, so its absence below shows nothing ran.
  std::filesystem::remove(Task(1, "out.kvl"));
  // Without --quiet, the "finished already" notice reaches stderr.
  const CliResult again = Cli({"sweep", "grid.toml", "--task", "1"});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.err.find("task 1: finished already (done)"), std::string::npos) << again.err;
  EXPECT_FALSE(std::filesystem::exists(Task(1, "out.kvl")));
}

TEST_F(SweepTest, AStoppedTaskGoesOnToTheBitsOfAnUnbrokenRun) {
  // 40000 steps with checkpoints every 500 leave room to stop the task after its first checkpoint.
  WritePlan("grid.toml",
            "steps = 40000\ncool = true\ncheckpoint_every = 500\n[start]\nfile = \"start.kvl\"\n"
            "[[axis]]\nname = \"dt\"\nvalues = [\"0.0012\"]\n");
  const int raw =
      SweepStoppedByTerm("--task", "0", [&] { return std::filesystem::exists(Task(0, "run.ckpt")); });
  ASSERT_NE(raw, -1);
  ASSERT_TRUE(WIFEXITED(raw));
  // 130 is the exit status the stopped sweep must report. If the task finishes first, the test
  // cannot check a resume.
  ASSERT_EQ(WEXITSTATUS(raw), 130) << "the task finished before it was stopped";
  EXPECT_FALSE(std::filesystem::exists(Task(0, "result.csv")));
  // An interrupted task shows its dt, then empty figures.
  EXPECT_NE(CollectedWithoutWallTime("grid.toml").find("\n0,interrupted,0.0012,,,"), std::string::npos);

  // The same command again goes on from run.ckpt, and the result must still match an unbroken
  // plain run bit for bit.
  const CliResult rest = Cli({"sweep", "grid.toml", "--task", "0", "--quiet"});
  ASSERT_EQ(rest.status, 0) << rest.err;
  ASSERT_EQ(PlainRun("grid.toml", 0, "plain.kvl", "plain.csv").status, 0);
  EXPECT_EQ(Slurp(Task(0, "out.kvl")), Slurp(PathOf("plain.kvl")));
  EXPECT_EQ(Slurp(Task(0, "run.csv")), Slurp(PathOf("plain.csv")));
}

TEST_F(SweepTest, JobsRunEveryTaskAsTaskWould) {
  WritePlan("grid.toml", TwoByTwo);
  const CliResult jobs = Cli({"sweep", "grid.toml", "--jobs", "2"});
  ASSERT_EQ(jobs.status, 0) << jobs.err;
  // The summary counts each end state, and all 4 tasks must be done.
  EXPECT_NE(jobs.err.find("4 tasks: 4 done, 0 faults, 0 failed, 0 not finished"), std::string::npos)
      << jobs.err;
  const std::string byJobs = CollectedWithoutWallTime("grid.toml");
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(PlainRun("grid.toml", i, "plain.kvl", "plain.csv").status, 0);
    EXPECT_EQ(Slurp(Task(i, "out.kvl")), Slurp(PathOf("plain.kvl"))) << "task " << i;
  }
  // Folders are cleared so each task is run fresh through --task. The table, without wall time,
  // must equal the one from --jobs.
  std::filesystem::remove_all(PathOf("grid.d"));
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(Cli({"sweep", "grid.toml", "--task", std::to_string(i), "--quiet"}).status, 0);
  }
  EXPECT_EQ(CollectedWithoutWallTime("grid.toml"), byJobs);
  // With every task done, a rerun with another job count still succeeds.
  const CliResult again = Cli({"sweep", "grid.toml", "--jobs", "3", "--quiet"});
  EXPECT_EQ(again.status, 0) << again.err;
}

// TERM to the sweep (as Ctrl+C on a terminal) reaches every running task,
// which saves its checkpoint; the same command later finishes the sweep.
TEST_F(SweepTest, JobsStoppedByTermLeaveCheckpointsToGoOnFrom) {
  WritePlan("grid.toml",
            "steps = 20000\ncool = true\ncheckpoint_every = 500\n[start]\nfile = \"start.kvl\"\n"
            "[[axis]]\nname = \"dt\"\nvalues = [\"0.001\", \"0.0011\", \"0.0012\"]\n");
  // The wait ends once tasks 0 and 1, the two running jobs, each have a checkpoint.
  const int raw = SweepStoppedByTerm("--jobs", "2", [&] {
    return std::filesystem::exists(Task(0, "run.ckpt")) && std::filesystem::exists(Task(1, "run.ckpt"));
  });
  ASSERT_NE(raw, -1);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 130);
  const std::string stopped = CollectedWithoutWallTime("grid.toml");
  EXPECT_NE(stopped.find("\n0,interrupted,"), std::string::npos) << stopped;
  EXPECT_NE(stopped.find("\n1,interrupted,"), std::string::npos) << stopped;
  // Task 2 has not started, since only two jobs ran at once.
  EXPECT_NE(stopped.find("\n2,pending,"), std::string::npos) << stopped;

  const CliResult rest = Cli({"sweep", "grid.toml", "--jobs", "2", "--quiet"});
  ASSERT_EQ(rest.status, 0) << rest.err;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(PlainRun("grid.toml", i, "plain.kvl", "plain.csv").status, 0);
    EXPECT_EQ(Slurp(Task(i, "out.kvl")), Slurp(PathOf("plain.kvl"))) << "task " << i;
    EXPECT_EQ(Slurp(Task(i, "run.csv")), Slurp(PathOf("plain.csv"))) << "task " << i;
  }
}

struct CoreShare {
  unsigned cores;
  int jobs;
  int threads;
};

// Threads per task share the cores out without asking for more than there
// are, and never fewer than one.
TEST(SweepJobs, ThreadsPerTaskShareTheCores) {
  // Threads are cores / jobs rounded down, raised to 1. For example 8/3 gives 2, while 2/5 and 0
  // cores give 1.
  for (const CoreShare& c : {CoreShare{2, 1, 2}, CoreShare{2, 2, 1}, CoreShare{2, 5, 1},
                             CoreShare{8, 3, 2}, CoreShare{16, 4, 4}, CoreShare{0, 2, 1}}) {
    EXPECT_EQ(ThreadsPerTask(c.cores, c.jobs), c.threads) << c.cores << " cores, " << c.jobs << " jobs";
  }
}

// A square without damping at dt 0.002 blows up within its 5000 steps.
TEST_F(SweepTest, CollectReportsDoneFaultAndPendingTasks) {
  WritePlan("grid.toml",
            "steps = 5000\n[start]\nfile = \"start.kvl\"\n"
            "[[axis]]\nname = \"dt\"\nvalues = [\"0.0001\", \"0.002\", \"0.0003\"]\n");
  ASSERT_EQ(Cli({"sweep", "grid.toml", "--task", "0", "--quiet"}).status, 0);
  // A task that ends in a fault exits with 3, and running it again reports the same status.
  EXPECT_EQ(Cli({"sweep", "grid.toml", "--task", "1", "--quiet"}).status, 3);
  EXPECT_EQ(Cli({"sweep", "grid.toml", "--task", "1", "--quiet"}).status, 3);
  const CliResult collect = Cli({"sweep", "grid.toml", "--collect", "results.csv"});
  ASSERT_EQ(collect.status, 0) << collect.err;
  const std::vector<CsvLine> lines = SplitCsvLines(Slurp(PathOf("results.csv")));
  // A header plus one row each for done, fault and pending.
  ASSERT_EQ(lines.size(), 4u);
  // Columns by index: 0 task, 1 status, 2 dt, 5 steps_done, 6 fault_step, 7 fault_message, 9..13
  // the last state's figures, 14 warning.
  EXPECT_EQ(lines[0].text,
            "task,status,dt,kinetic_energy,radius_of_gyration,steps_done,fault_step,fault_message,"
            "wall_seconds,potential_energy,total_energy,momentum_x,momentum_y,momentum_z,warning");
  const std::vector<std::string> done = SplitCsvCells(lines[1].text);
  const std::vector<std::string> fault = SplitCsvCells(lines[2].text);
  const std::vector<std::string> pending = SplitCsvCells(lines[3].text);
  ASSERT_EQ(done.size(), 15u);
  ASSERT_EQ(fault.size(), 15u);
  ASSERT_EQ(pending.size(), 15u);
  // The square at rest stays calm; every figure of its last state is there.
  EXPECT_EQ(done[14], "");
  // Cells 9..13, potential_energy through momentum_z, must all be filled for a done task.
  for (std::size_t k = 9; k < 14; ++k) EXPECT_NE(done[k], "") << k;
  // The blowing-up square passes the threshold (10^6, as it starts at rest)
  // some hundreds of steps before its fault.
  ASSERT_NE(fault[14], "");
  // The warning step must come before the fault step.
  EXPECT_LT(std::stoll(fault[14]), std::stoll(fault[6]));
  EXPECT_EQ(std::vector<std::string>(done.begin(), done.begin() + 3),
            (std::vector<std::string>{"0", "done", "0.0001"}));
  EXPECT_EQ(done[5], "5000");
  // A done task has neither a fault step nor a fault message.
  EXPECT_EQ(done[6] + done[7], "");
  const SweepPlan plan = ReadSweepPlan(PathOf("grid.toml"));
  EXPECT_EQ(fault[1], "fault");
  // steps_done counts the steps finished before the step that faulted.
  EXPECT_EQ(std::stoll(fault[5]) + 1, std::stoll(fault[6]));
  EXPECT_LT(std::stoll(fault[6]), plan.steps);
  EXPECT_NE(fault[7].find("Floating point"), std::string::npos) << fault[7];
  EXPECT_EQ(std::vector<std::string>(pending.begin(), pending.begin() + 3),
            (std::vector<std::string>{"2", "pending", "0.0003"}));
  std::string rest;
  // A pending task shows only its task, status and axis value, and every other cell is empty.
  for (std::size_t k = 3; k < pending.size(); ++k) rest += pending[k];
  EXPECT_EQ(rest, "");
}

TEST_F(SweepTest, ListPrintsTheTasksAndSlurmTheAbsolutePaths) {
  WritePlan("grid.toml", TwoByTwo);
  const CliResult list = Cli({"sweep", "grid.toml", "--list"});
  EXPECT_EQ(list.status, 0);
  // One row per task in task order, with axis values as --list prints them.
  EXPECT_EQ(list.out, "task,dt,A1\n0,0.001,0.5\n1,0.001,1.5\n2,0.0015,0.5\n3,0.0015,1.5\n");
  const CliResult slurm = Cli({"sweep", "grid.toml", "--slurm", "--max-running", "3"});
  EXPECT_EQ(slurm.status, 0);
  EXPECT_NE(slurm.out.find("#SBATCH --array=0-3%3\n"), std::string::npos) << slurm.out;
  // The script must name the tool and the plan by canonical absolute path, so it works from any
  // working directory.
  const std::string tool = std::filesystem::canonical(KELVORA_CLI_PATH).string();
  EXPECT_NE(slurm.out.find("exec " + Quoted(tool) + " sweep " + Quoted(PathOf("grid.toml")) +
                           " --task \"$SLURM_ARRAY_TASK_ID\""),
            std::string::npos)
      << slurm.out;
  // Neither --list nor --slurm may leave anything in the folder.
  EXPECT_TRUE(Entries() == (std::vector<std::string>{"grid.toml", "start.kvl"}));
}

struct BadCommand {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string message;
};

class SweepCommandErrors : public SweepTest, public ::testing::WithParamInterface<BadCommand> {};

// Every error must leave the folder exactly as it was, with no grid.d or other output.
TEST_P(SweepCommandErrors, FailWithoutWritingATaskFolder) {
  WritePlan("grid.toml", TwoByTwo);
  Put(PathOf("bad.toml"), "steps = 10\n[start]\nfile = \"start.kvl\"\n[[axis]]\nname = \"A9\"\nvalues = [\"1\"]\n");
  Put(PathOf("missing.toml"), "steps = 10\n[start]\nfile = \"nowhere.kvl\"\n");
  std::vector<std::string> args = {"sweep"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const CliResult r = Cli(args);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_EQ(Entries(), (std::vector<std::string>{"bad.toml", "grid.toml", "missing.toml", "start.kvl"}));
}

// Status 2 marks wrong command-line use. Status 1 marks a plan or file that cannot be used.
INSTANTIATE_TEST_SUITE_P(
    Cases, SweepCommandErrors,
    ::testing::Values(
        BadCommand{"NoMode", {"grid.toml"}, 2, "give one of --list"},
        BadCommand{"TwoModes", {"grid.toml", "--list", "--task", "0"}, 2, "cannot be combined"},
        BadCommand{"TaskPastTheEnd", {"grid.toml", "--task", "4"}, 2, "--task 4 is out of range: the plan has 4 tasks, 0 .. 3"},
        BadCommand{"NegativeTask", {"grid.toml", "--task", "-1"}, 2, "--task"},
        BadCommand{"TaskNotANumber", {"grid.toml", "--task", "two"}, 2, "--task"},
        BadCommand{"ZeroJobs", {"grid.toml", "--jobs", "0"}, 2, "--jobs"},
        BadCommand{"PartitionWithoutSlurm", {"grid.toml", "--list", "--partition", "x"}, 2, "needs --slurm"},
        BadCommand{"ThreadsWithList", {"grid.toml", "--list", "--threads", "2"}, 2, "needs --task or --jobs"},
        BadCommand{"RerunChangedWithCollect", {"grid.toml", "--collect", "r.csv", "--rerun-changed"}, 2,
                   "--rerun-changed needs --task, --jobs or --slurm"},
        BadCommand{"BadPartition", {"grid.toml", "--slurm", "--partition", "a b"}, 2, "not a partition name"},
        BadCommand{"UnknownSettingInPlan", {"bad.toml", "--task", "0"}, 1, "bad.toml, line 5, field 'axis[0].name': no such setting"},
        BadCommand{"MissingStartFile", {"missing.toml", "--task", "0"}, 1, "nowhere.kvl"},
        BadCommand{"MissingPlan", {"none.toml", "--list"}, 1, "none.toml"}),
    [](const ::testing::TestParamInfo<BadCommand>& p) { return std::string(p.param.name); });

// The folder is a real task's, settings record included, so that only the
// result is wrong.
TEST_F(SweepTest, ADamagedResultIsReportedNotOverwritten) {
  // Task 2 really ran, so only result.csv is damaged.
  WritePlan("grid.toml", TwoByTwo);
  ASSERT_EQ(Cli({"sweep", "grid.toml", "--task", "2", "--quiet"}).status, 0);
  Put(Task(2, "result.csv"), "half a li");
  const CliResult r = Cli({"sweep", "grid.toml", "--task", "2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not a task result"), std::string::npos) << r.err;
  // The damaged file is left exactly as it was.
  EXPECT_EQ(Slurp(Task(2, "result.csv")), "half a li");
}

}  // namespace
}  // namespace kelvora::cli::testing
