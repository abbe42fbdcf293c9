// Sweep plans: what a plan's axes expand to, how tasks are numbered, and
// the error, with line and key, for each kind of bad plan.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "cli/cli_errors.h"
#include "cli/sweep/sweep_axis.h"
#include "cli/sweep/sweep_plan.h"
#include "cli/sweep/sweep_record.h"
#include "cli/sweep/sweep_result.h"
#include "cli/sweep/sweep_settings.h"
#include "cli/sweep/sweep_tasks.h"
#include "kelvora/number_text.h"

namespace kelvora::cli {
namespace {

constexpr char Head[] = "steps = 10\n[start]\nsquare = true\n";

// Parses as if the text came from /plans/grid.toml, so relative start files resolve under /plans,
// the task folder becomes /plans/grid.d, and every DataError must carry this path.
SweepPlan Parse(const std::string& text) { return ParseSweepPlan(text, "/plans/grid.toml"); }

// Appends a single [[axis]] table to Head and returns that axis's expanded values, already as
// text.
std::vector<std::string> ValuesOf(const std::string& axis) {
  return Parse(std::string(Head) + "[[axis]]\n" + axis).axes.at(0).values;
}

// Quoted values keep the exact text written, so "0.1" and "1e-3" are not reformatted, and a bare
// TOML integer such as 2 becomes the text "2".
TEST(SweepAxis, ListsKeepTheirDecimalTextAndWholeNumbers) {
  EXPECT_EQ(ValuesOf("name = \"A1\"\nvalues = [\"0.1\", \"1e-3\", 2, \"-0.30000000000000001\"]\n"),
            (std::vector<std::string>{"0.1", "1e-3", "2", "-0.30000000000000001"}));
}

// Each value is exact in binary: 0 to 1 in 5 steps moves by 0.25; a falling range 3 to -3 in 3
// steps passes through 0; a count of 1 yields only `from`, and `to` (7) plays no part.
TEST(SweepAxis, LinearRangeHitsExactBinaryFractions) {
  EXPECT_EQ(LinearRange(0, 1, 5), (std::vector<std::string>{"0", "0.25", "0.5", "0.75", "1"}));
  EXPECT_EQ(LinearRange(3, -3, 3), (std::vector<std::string>{"3", "0", "-3"}));
  EXPECT_EQ(LinearRange(Extended(0.5L), 7, 1), (std::vector<std::string>{"0.5"}));
}

// from + i * (to - from) / (count - 1) in Extended: the middle of 0.1 and
// 0.3 is 0.1 + 0.1 rounded twice, which is not the decimal 0.2 but reads
// back to exactly that Extended.
TEST(SweepAxis, LinearRangeIsComputedInExtendedInTheDocumentedOrder) {
  const Extended from = ParseFloat("0.1", '.');
  const Extended to = ParseFloat("0.3", '.');
  const std::vector<std::string> values = LinearRange(from, to, 3);
  ASSERT_EQ(values.size(), 3u);
  // For count 3 the middle value is from + 1 * (to - from) / 2, so this repeats the same Extended
  // arithmetic to get the value the range must read back to.
  const Extended half = (to - from) / 2;
  EXPECT_EQ(ParseFloat(values[1], '.'), from + half);
  // The double nearest 0.2, widened to Extended, differs from the Extended sum, so equality here
  // would show the range was computed in double.
  EXPECT_NE(ParseFloat(values[1], '.'), static_cast<Extended>(0.2));  // not the double
  EXPECT_EQ(values[0], "0.1");
}

// From 1 to 1000 in 4 values the ratio is 10; the falling range 2 to 0.5 in 3 values halves each
// time and so must be exact.
TEST(SweepAxis, LogRangeIsGeometricToWithinRounding) {
  const std::vector<std::string> values = LogRange(1, 1000, 4);
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0], "1");
  for (int i = 0; i < 4; ++i) {
    const Extended v = ParseFloat(values[static_cast<std::size_t>(i)], '.');
    // The tolerance 1e-17 is below the spacing of doubles near 1 (about 2.2e-16), so the ratio
    // must round to exactly 1.0 as a double.
    EXPECT_NEAR(static_cast<double>(v / std::pow(10.0L, i)), 1.0, 1e-17) << values[static_cast<std::size_t>(i)];
  }
  EXPECT_EQ(LogRange(2, 0.5L, 3), (std::vector<std::string>{"2", "1", "0.5"}));
}

// Without a scale key a range is linear and must equal LinearRange over the parsed bounds; with
// scale = "log" the range 0.5 to 2 in 3 values doubles each step.
TEST(SweepAxis, RangesFromThePlanFile) {
  EXPECT_EQ(ValuesOf("name = \"dt\"\nfrom = \"0\"\nto = \"0.004\"\ncount = 5\n"),
            LinearRange(0, ParseFloat("0.004", '.'), 5));
  EXPECT_EQ(ValuesOf("name = \"G3\"\nfrom = \"0.5\"\nto = \"2\"\ncount = 3\nscale = \"log\"\n"),
            (std::vector<std::string>{"0.5", "1", "2"}));
}

// A seed range with whole-number bounds and no count takes each whole number from `from` to `to`
// inclusive: 7 to 10 gives 4 values.
TEST(SweepAxis, SeedRangesAreEveryWholeNumber) {
  const SweepPlan plan = Parse(
      "steps = 1\n[start]\nrandom = { present = 10 }\n[[axis]]\nname = \"seed\"\nfrom = 7\nto = 10\n");
  EXPECT_EQ(plan.axes.at(0).values, (std::vector<std::string>{"7", "8", "9", "10"}));
  EXPECT_EQ(plan.start.kind, SweepStart::Random);
  EXPECT_EQ(plan.start.random.present, 10);
}

// A random start with seed 1; present, box and speed axes are refused unless the start is random,
// as the bad-plan cases below check.
constexpr char RandomHead[] = "steps = 10\n[start]\nrandom = { seed = 1 }\n";

// The axes of the start and of the run's switches, each with the values of
// its kind, as lists and as ranges.
TEST(SweepAxis, StartAndSwitchAxesTakeTheirKindOfValue) {
  const SweepPlan plan = Parse(std::string(RandomHead) +
                               "[[axis]]\nname = \"present\"\nfrom = 0\nto = 2\n"
                               "[[axis]]\nname = \"box\"\nfrom = \"1\"\nto = \"2\"\ncount = 3\n"
                               "[[axis]]\nname = \"speed\"\nvalues = [\"0\", 1]\n"
                               "[[axis]]\nname = \"cool\"\nvalues = [true, false]\n"
                               "[[axis]]\nname = \"fv\"\nvalues = [false]\n");
  ASSERT_EQ(plan.axes.size(), 5u);
  // present has whole-number bounds and no count, giving 0, 1 and 2; box takes a count of 3 and
  // fills in 1.5; speed mixes the string "0" with the integer 1.
  EXPECT_EQ(plan.axes[0].values, (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(plan.axes[1].values, (std::vector<std::string>{"1", "1.5", "2"}));
  EXPECT_EQ(plan.axes[2].values, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(plan.axes[3].values, (std::vector<std::string>{"true", "false"}));
  EXPECT_EQ(plan.axes[4].values, (std::vector<std::string>{"false"}));
  // None of them is a setting of the configuration; the switches reach the run.
  EXPECT_EQ(TaskAssignments(plan, 0), std::vector<std::string>());
  // There are 3*3*2*2*1 = 36 tasks, and the single-value fv axis varies fastest, so cool switches
  // with each task: task 0 takes true, task 1 false, and task 35 false.
  const struct {
    std::int64_t task;
    bool cool, fv;
  } switches[] = {{0, true, false}, {1, false, false}, {TaskCount(plan) - 1, false, false}};
  for (const auto& c : switches) {
    const TaskSwitches got = TaskSwitchesOf(plan, c.task);
    EXPECT_EQ(got.cool, c.cool) << c.task;
    EXPECT_EQ(got.fv, c.fv) << c.task;
  }
  // Without the axes the plan's own switches hold.
  const TaskSwitches plain = TaskSwitchesOf(Parse("fv = false\ncool = true\n" + std::string(Head)), 0);
  EXPECT_TRUE(plain.cool);
  EXPECT_FALSE(plain.fv);
}

// Names tied together take each value together: one column, one record
// entry and one --set each.
TEST(SweepAxis, SeveralNamesTakeTheSameValue) {
  const SweepPlan plan = Parse(std::string(Head) +
                               "[[axis]]\nname = [\"A1\", \"A2\", \"A3\"]\nvalues = [\"0.5\", \"2\"]\n"
                               "[[axis]]\nname = \"dt\"\nvalues = [\"0.001\"]\n");
  // A tied axis is one axis for counting, so two values give two tasks, with A1, A2 and A3 each
  // getting the same value.
  EXPECT_EQ(TaskListCsv(plan), "task,A1,A2,A3,dt\n0,0.5,0.5,0.5,0.001\n1,2,2,2,0.001\n");
  EXPECT_EQ(TaskAssignments(plan, 1),
            (std::vector<std::string>{"A1=2", "A2=2", "A3=2", "dt=0.001"}));
  // The record expected for task 1 lists each axis name as its own axis.<name>=value line, in the
  // order of the axes.
  const std::string record = TaskRecordText(ExpectedRecord(plan, 1, StartRecord(plan)));
  EXPECT_NE(record.find("axis.A1=2\naxis.A2=2\naxis.A3=2\naxis.dt=0.001\n"), std::string::npos)
      << record;
}

// [set] takes every name `run --set` takes, under the name the files use.
TEST(SweepPlanFile, SetTakesEveryRunSetName) {
  // u7 is stored under the name vx7, which is why the sorted list holds vx7=-1; sorting keeps the
  // check from depending on the order of plan.fixed.
  const SweepPlan plan = Parse(std::string(Head) +
                               "[set]\nx12 = \"0.25\"\nu7 = \"-1\"\npresent12 = 0\nG3 = \"4\"\n");
  std::vector<std::string> got;
  for (const PlanSetting& s : plan.fixed) got.push_back(s.name + "=" + s.value);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"G3=4", "present12=0", "vx7=-1", "x12=0.25"}));
}

// Task numbers count through the axes as nested loops would, the first axis
// outermost and the last fastest.
TEST(SweepTasks, LastAxisVariesFastest) {
  const SweepPlan plan = Parse(std::string(Head) +
                               "[[axis]]\nname = \"dt\"\nvalues = [\"1\", \"2\"]\n"
                               "[[axis]]\nname = \"A1\"\nvalues = [\"3\", \"4\", \"5\"]\n"
                               "[[axis]]\nname = \"B1\"\nvalues = [\"6\", \"7\"]\n");
  // 2 * 3 * 2 = 12 tasks.
  ASSERT_EQ(TaskCount(plan), 12);
  std::int64_t index = 0;
  // These loops give the expected order; the index grows only in the innermost loop, over the last
  // axis.
  for (const std::string& dt : plan.axes[0].values) {
    for (const std::string& a1 : plan.axes[1].values) {
      for (const std::string& b1 : plan.axes[2].values) {
        const std::vector<PlanSetting> v = TaskAxisValues(plan, index++);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_EQ(v[0].name + v[0].value + v[1].name + v[1].value + v[2].name + v[2].value,
                  "dt" + dt + "A1" + a1 + "B1" + b1);
      }
    }
  }
}

// Task folders are padded to four digits, and longer numbers keep every digit (123456); a plan
// with no axes still has one task; a plan path without an extension gets ".d" added for its
// folder.
TEST(SweepTasks, ListAndFolders) {
  const SweepPlan plan = Parse(std::string(Head) +
                               "[[axis]]\nname = \"C2\"\nvalues = [\"1.5\", \"2.5\"]\n");
  EXPECT_EQ(TaskListCsv(plan), "task,C2\n0,1.5\n1,2.5\n");
  EXPECT_EQ(plan.folder, "/plans/grid.d");
  EXPECT_EQ(TaskFolder(plan, 7), "/plans/grid.d/task-0007");
  EXPECT_EQ(TaskFolder(plan, 123456), "/plans/grid.d/task-123456");
  EXPECT_EQ(TaskCount(Parse(Head)), 1);
  EXPECT_EQ(ParseSweepPlan(Head, "other").folder, "other.d");
}

// A cell is quoted only when it holds a comma, a quote or a newline, and each inner quote is
// doubled.
TEST(SweepTasks, CsvCellsQuoteOnlyWhatNeedsIt) {
  EXPECT_EQ(CsvCell("0.25"), "0.25");
  EXPECT_EQ(CsvCell("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvCell("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvCell("two\nlines"), "\"two\nlines\"");
}

// A fault message containing a comma and quotes must survive the trip through one CSV line; wall
// time reads back to within the precision of its text, and SecondsText shows three decimals, so
// 12.3456 gives "12.346".
TEST(SweepResult, LineReadsBackWithAQuotedMessage) {
  TaskResult r;
  r.status = "fault";
  r.stepsDone = 3887;
  r.kineticEnergy = "9.9176258739946132435e+43";
  r.radiusOfGyration = "nan";
  r.faultStep = 3888;
  r.faultMessage = "Floating point overflow, in \"x\"";
  r.wallSeconds = 12.3456;
  const std::string line = ResultLine(r);
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  const std::optional<TaskResult> back = ParseResultLine(line);
  ASSERT_TRUE(back.has_value()) << line;
  EXPECT_EQ(back->status, r.status);
  EXPECT_EQ(back->stepsDone, r.stepsDone);
  EXPECT_EQ(back->kineticEnergy, r.kineticEnergy);
  EXPECT_EQ(back->radiusOfGyration, r.radiusOfGyration);
  EXPECT_EQ(back->faultStep, r.faultStep);
  EXPECT_EQ(back->faultMessage, r.faultMessage);
  EXPECT_EQ(SecondsText(back->wallSeconds), "12.346");
}

// Each line is refused for a different reason: empty, too few fields, an empty wall time, an
// unknown status, a word for a count, a non-number fault step, an extra field, and a word for a
// time.
TEST(SweepResult, OtherLinesAreNotResults) {
  for (const char* line : {"", "done", "done,10,1,1,,,", "finished,10,1,1,,,0.5",
                           "done,ten,1,1,,,0.5", "fault,10,1,1,x,m,0.5", "done,10,1,1,,,0.5,extra",
                           "done,10,1,1,,,soon"}) {
    EXPECT_FALSE(ParseResultLine(line).has_value()) << line;
  }
  // A trailing newline, as ResultLine writes it, does not stop the line from parsing.
  EXPECT_TRUE(ParseResultLine("done,10,1,1,,,0.5\n").has_value());
}

// The start file resolves against the plan's folder: in/start.kvl becomes /plans/in/start.kvl;
// [set] entries keep their order in the file.
TEST(SweepPlanFile, ReadsEveryKey) {
  const SweepPlan plan = Parse(
      "steps = 500\ncool = true\nfv = false\ncheckpoint_every = 50\nlog_every = 5\n"
      "[start]\nfile = \"in/start.kvl\"\n[set]\nA1 = \"0.5\"\ndt = \"0.002\"\n");
  EXPECT_EQ(plan.steps, 500);
  EXPECT_TRUE(plan.cool);
  EXPECT_FALSE(plan.fv);
  EXPECT_EQ(plan.checkpointEvery, 50);
  EXPECT_EQ(plan.logEvery, 5);
  EXPECT_EQ(plan.start.kind, SweepStart::File);
  EXPECT_EQ(plan.start.file, "/plans/in/start.kvl");
  ASSERT_EQ(plan.fixed.size(), 2u);
  EXPECT_EQ(plan.fixed[0].name + "=" + plan.fixed[0].value, "A1=0.5");
  EXPECT_EQ(plan.fixed[1].name + "=" + plan.fixed[1].value, "dt=0.002");
}

// One plan that must be refused, with the line and field its DataError must name; since find of an
// empty string returns 0, an empty message matches any text.
struct BadPlan {
  const char* name;
  std::string text;
  int line;
  std::string field;
  std::string message;  // a part of it
};

class SweepPlanErrors : public ::testing::TestWithParam<BadPlan> {};

// Parsing must throw a DataError; returning a plan fails the case, and any other exception escapes
// the test.
TEST_P(SweepPlanErrors, NameTheLineAndKey) {
  const BadPlan& c = GetParam();
  try {
    Parse(c.text);
    FAIL() << "accepted";
  } catch (const DataError& e) {
    EXPECT_EQ(e.path(), "/plans/grid.toml");
    EXPECT_EQ(e.line(), c.line);
    EXPECT_EQ(e.field(), c.field);
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

const std::string Axis = "[[axis]]\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepPlanErrors,
    ::testing::Values(
        BadPlan{"UnknownTopKey", "stepz = 4\n" + std::string(Head), 1, "stepz", "unknown key"},
        BadPlan{"UnknownKeyInAxis", std::string(Head) + Axis + "name = \"A1\"\nvalue = [\"1\"]\n", 6,
                "axis[0].value", "unknown key"},
        BadPlan{"UnknownAxisSetting", std::string(Head) + Axis + "name = \"H1\"\nvalues = [\"1\"]\n", 5,
                "axis[0].name", "no such setting"},
        BadPlan{"NoParameterE", std::string(Head) + Axis + "name = \"E2\"\nvalues = [\"1\"]\n", 5,
                "axis[0].name", "no such setting"},
        BadPlan{"UnknownFixedSetting", std::string(Head) + "[set]\nQ7 = \"1\"\n", 5, "set.Q7",
                "no such setting"},
        BadPlan{"EmptyAxis", std::string(Head) + Axis + "name = \"A1\"\nvalues = []\n", 6,
                "axis[0].values", "no values"},
        BadPlan{"ZeroCount", std::string(Head) + Axis + "name = \"A1\"\nfrom = \"1\"\nto = \"2\"\ncount = 0\n",
                8, "axis[0].count", "at least 1"},
        BadPlan{"TomlFloat", std::string(Head) + Axis + "name = \"dt\"\nvalues = [\"0.1\", 0.001]\n", 6,
                "axis[0].values", "as a string"},
        BadPlan{"NotANumber", std::string(Head) + "[set]\nA1 = \"0.5x\"\n", 5, "set.A1",
                "not a valid floating point value"},
        BadPlan{"NotFinite", std::string(Head) + "[set]\nA1 = \"inf\"\n", 5, "set.A1", "finite"},
        BadPlan{"MissingSteps", "[start]\nsquare = true\n", 1, "steps", "missing"},
        BadPlan{"NegativeSteps", "steps = -1\n[start]\nsquare = true\n", 1, "steps", "at least 0"},
        BadPlan{"TwoStarts", "steps = 1\n[start]\nsquare = true\nfile = \"a.kvl\"\n", 2, "start",
                "exactly one"},
        BadPlan{"SeedWithoutRandom", std::string(Head) + Axis + "name = \"seed\"\nvalues = [1]\n", 5,
                "axis[0].name", "random start"},
        BadPlan{"LogFromZero",
                std::string(Head) + Axis + "name = \"A1\"\nfrom = \"0\"\nto = \"1\"\ncount = 2\nscale = \"log\"\n",
                4, "axis[0].from", "above 0"},
        BadPlan{"BadScale",
                std::string(Head) + Axis + "name = \"A1\"\nfrom = \"0\"\nto = \"1\"\ncount = 2\nscale = \"cubic\"\n",
                9, "axis[0].scale", "linear"},
        BadPlan{"RangeOverflows",
                std::string(Head) + Axis + "name = \"A1\"\nfrom = \"1e4000\"\nto = \"1e4932\"\ncount = 3\n",
                4, "axis[0].to", "finite"},
        BadPlan{"SecondAxisSameName",
                std::string(Head) + Axis + "name = \"A1\"\nvalues = [\"1\"]\n" + Axis +
                    "name = \"A1\"\nvalues = [\"2\"]\n",
                8, "axis[1].name", "second axis"},
        BadPlan{"AxisAlsoSet", std::string(Head) + "[set]\nB2 = \"1\"\n" + Axis + "name = \"B2\"\nvalues = [\"2\"]\n",
                7, "axis[0].name", "also in [set]"},
        BadPlan{"AxisNotTables", "axis = [1, 2]\n" + std::string(Head), 1, "axis", "[[axis]]"},
        BadPlan{"RandomPresentTooMany", "steps = 1\n[start]\nrandom = { present = 101 }\n", 3,
                "start.random.present", "at most 100"},
        BadPlan{"RandomWithoutSeed", "steps = 1\n[start]\nrandom = { present = 5 }\n", 3,
                "start.random.seed", "is missing"},
        BadPlan{"NegativeBox", "steps = 1\n[start]\nrandom = { seed = 2, box = \"-1\" }\n", 3,
                "start.random.box", "0 or more"},
        BadPlan{"PresentWithoutRandom", std::string(Head) + Axis + "name = \"present\"\nvalues = [1]\n", 5,
                "axis[0].name", "a present axis needs a random start"},
        BadPlan{"BoxWithoutRandom", std::string(Head) + Axis + "name = \"box\"\nvalues = [\"1\"]\n", 5,
                "axis[0].name", "a box axis needs a random start"},
        BadPlan{"SpeedAlsoInTheStart",
                "steps = 1\n[start]\nrandom = { seed = 1, speed = \"1\" }\n" + Axis +
                    "name = \"speed\"\nvalues = [\"2\"]\n",
                5, "axis[0].name", "speed is also given in [start] random"},
        BadPlan{"CoolAlsoAtTheTop", "cool = true\n" + std::string(Head) + Axis + "name = \"cool\"\nvalues = [false]\n",
                6, "axis[0].name", "cool is also given at the top of the plan"},
        BadPlan{"CoolNotABoolean", std::string(Head) + Axis + "name = \"cool\"\nvalues = [\"true\"]\n", 6,
                "axis[0].values", "must be true or false"},
        BadPlan{"FvAsARange", std::string(Head) + Axis + "name = \"fv\"\nfrom = false\nto = true\n", 4,
                "axis[0].values", "is missing"},
        BadPlan{"PresentTooMany", std::string(RandomHead) + Axis + "name = \"present\"\nvalues = [10, 101]\n", 6,
                "axis[0].values", "at most 100"},
        BadPlan{"PresentNotWhole", std::string(RandomHead) + Axis + "name = \"present\"\nvalues = [\"5\"]\n", 6,
                "axis[0].values", "whole number"},
        BadPlan{"NegativeSpeedRange",
                std::string(RandomHead) + Axis + "name = \"speed\"\nfrom = \"-1\"\nto = \"1\"\ncount = 3\n", 4,
                "axis[0].from", "0 or more"},
        BadPlan{"NamesOfTwoKinds", std::string(Head) + Axis + "name = [\"A1\",\n  \"cool\"]\nvalues = [\"1\"]\n", 6,
                "axis[0].name", "A1 and cool take different kinds of value"},
        BadPlan{"NameTwiceOnAnAxis", std::string(Head) + Axis + "name = [\"A1\", \"A1\"]\nvalues = [\"1\"]\n", 5,
                "axis[0].name", "A1 is named twice"},
        BadPlan{"NoNames", std::string(Head) + Axis + "name = []\nvalues = [\"1\"]\n", 5, "axis[0].name",
                "empty"},
        BadPlan{"TiedNameOnASecondAxis",
                std::string(Head) + Axis + "name = \"A2\"\nvalues = [\"1\"]\n" + Axis +
                    "name = [\"A1\", \"A2\"]\nvalues = [\"2\"]\n",
                8, "axis[1].name", "a second axis over A2"},
        BadPlan{"AxisAlsoSetUnderItsOtherName",
                std::string(Head) + "[set]\nu3 = \"1\"\n" + Axis + "name = \"vx3\"\nvalues = [\"2\"]\n", 7,
                "axis[0].name", "vx3 is also in [set]"},
        BadPlan{"SetTwiceUnderTwoNames", std::string(Head) + "[set]\nu3 = \"1\"\nvx3 = \"2\"\n", 6, "set.vx3",
                "vx3 is set twice"},
        BadPlan{"PresenceByteTooLarge", std::string(Head) + "[set]\npresent12 = 256\n", 5, "set.present12",
                "at most 255"},
        BadPlan{"SlotOutOfRange", std::string(Head) + "[set]\nx101 = \"1\"\n", 5, "set.x101",
                "no such setting"},
        BadPlan{"HexNotTwentyDigits", std::string(Head) + "[set]\nA1 = \"0x3FFF\"\n", 5, "set.A1", ""},
        BadPlan{"TomlSyntax", std::string(Head) + "steps = = 2\n", 4, "", ""}),
    [](const ::testing::TestParamInfo<BadPlan>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora::cli
