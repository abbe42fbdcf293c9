// A task's settings record: what it holds for each kind of start, that it
// reads back as written, that damaged text is not taken for a record, and
// which differences from the plan count.

#include <gtest/gtest.h>

#include <optional>

#include "cli/sweep/sweep_collect.h"
#include "cli/sweep/sweep_plan.h"
#include "cli/sweep/sweep_record.h"

namespace kelvora::cli {
namespace {

constexpr char Grid[] =
    "steps = 300\ncool = true\ncheckpoint_every = 70\n"
    "[start]\nrandom = { present = 30, box = \"2.5\" }\n"
    "[set]\nD1 = \"9.5\"\n"
    "[[axis]]\nname = \"seed\"\nfrom = 41\nto = 42\n"
    "[[axis]]\nname = \"A1\"\nvalues = [\"0.5\", \"1e-3\"]\n";

// Task 3 of Grid is the second seed with the second A1 value, because the last axis varies fastest
// (3 = 1·2 + 1), so its record must carry seed=42 and A1=1e-3.
TEST(TaskRecord, HoldsThePlansSettingsAndTheTasksValues) {
  const SweepPlan plan = ParseSweepPlan(Grid, "/p/grid.toml");
  const TaskRecord record = ExpectedRecord(plan, 3, StartRecord(plan));
  // The expected text starts with the versioned header line and then has one key=value line each,
  // every one ending in a newline: run settings, then start, set and axis entries. It includes
  // fv=true and log_every=100 even though Grid never sets them, and it keeps the values as the
  // plan wrote them ("1e-3", "2.5").
  EXPECT_EQ(TaskRecordText(record),
            "kelvora sweep task 1\nsteps=300\ncool=true\nfv=true\ncheckpoint_every=70\n"
            "log_every=100\nstart=random\nstart.present=30\nstart.box=2.5\nset.D1=9.5\n"
            "axis.seed=42\naxis.A1=1e-3\n");
}

// A square start has no parameters, so its start record must hold only the start kind.
TEST(TaskRecord, ASquareStartIsNamedOnly) {
  const SweepPlan plan = ParseSweepPlan("steps = 1\n[start]\nsquare = true\n", "/p/s.toml");
  const TaskRecord start = StartRecord(plan);
  // ASSERT stops before start[0] is read if the record is empty.
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0].key + "=" + start[0].value, "start=square");
}

// Every task of Grid must survive text → record → text unchanged, and the parsed record must show
// no difference from the one it came from.
TEST(TaskRecord, ReadsBackAsWritten) {
  const SweepPlan plan = ParseSweepPlan(Grid, "/p/grid.toml");
  for (std::int64_t i = 0; i < 4; ++i) {
    const TaskRecord record = ExpectedRecord(plan, i, StartRecord(plan));
    const std::optional<TaskRecord> back = ParseTaskRecord(TaskRecordText(record));
    ASSERT_TRUE(back.has_value()) << i;
    EXPECT_EQ(TaskRecordText(*back), TaskRecordText(record));
    EXPECT_EQ(FirstDifference(*back, record), std::nullopt);
  }
}

TEST(TaskRecord, DamagedTextIsNoRecord) {
  // Each entry breaks one rule of the format. They are: no text at all, a header without its
  // newline, another format number, a last line without its newline, a line without '=', an empty
  // key, a key given twice, and text with no header.
  for (const char* text : {"", "kelvora sweep task 1", "kelvora sweep task 2\nsteps=1\n",
                           "kelvora sweep task 1\nsteps=1", "kelvora sweep task 1\nsteps\n",
                           "kelvora sweep task 1\n=1\n", "kelvora sweep task 1\nsteps=1\nsteps=1\n",
                           "half a li"}) {
    EXPECT_EQ(ParseTaskRecord(text), std::nullopt) << text;
  }
  // A header line alone is a valid, empty record, so the rejections above come from the broken
  // lines and not from a lack of settings.
  EXPECT_TRUE(ParseTaskRecord("kelvora sweep task 1\n").has_value());
}

// One case of FirstDifference: `recorded` is what a task folder holds, and `difference` is the
// message expected, or nullopt for a match.
struct Edit {
  const char* name;
  TaskRecord recorded;
  std::optional<std::string> difference;
};

class RecordDifferences : public ::testing::TestWithParam<Edit> {};

// The plan gives: steps=300, axis.A1=0.5, start.crc32=0badf00d.
TEST_P(RecordDifferences, NameTheFirstSettingThatDiffers) {
  // The SameNumberOtherText case lists these keys in another order, so the comparison must go by
  // key, not by position.
  const TaskRecord plan = {{"steps", "300"}, {"start", "file"}, {"start.crc32", "0badf00d"}, {"axis.A1", "0.5"}};
  // The first argument is the one the messages call "there", and the second is "the plan". A key
  // only in the plan reads "not set there", and a key only in the recorded record reads "not in
  // the plan".
  EXPECT_EQ(FirstDifference(GetParam().recorded, plan), GetParam().difference);
}

// The lambda turns each Edit's name into the test's name, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordDifferences,
    ::testing::Values(
        Edit{"SameText", {{"steps", "300"}, {"start", "file"}, {"start.crc32", "0badf00d"}, {"axis.A1", "0.5"}}, std::nullopt},
        Edit{"SameNumberOtherText", {{"axis.A1", "0.50"}, {"start.crc32", "0badf00d"}, {"start", "file"}, {"steps", "300"}}, std::nullopt},
        Edit{"HexOfTheSameNumber", {{"steps", "300"}, {"start", "file"}, {"start.crc32", "0badf00d"}, {"axis.A1", "0x3FFE8000000000000000"}}, std::nullopt},
        Edit{"OtherValue", {{"steps", "300"}, {"start", "file"}, {"start.crc32", "0badf00d"}, {"axis.A1", "5"}},
             "axis.A1 is 5 there and 0.5 in the plan"},
        Edit{"CloseButNotTheSame", {{"steps", "300"}, {"start", "file"}, {"start.crc32", "0badf00d"}, {"axis.A1", "0.5000000000000000001"}},
             "axis.A1 is 0.5000000000000000001 there and 0.5 in the plan"},
        Edit{"OtherStartFile", {{"steps", "300"}, {"start", "file"}, {"start.crc32", "12345678"}, {"axis.A1", "0.5"}},
             "the start file has changed (CRC-32 12345678 there, 0badf00d now)"},
        Edit{"AxisAdded", {{"steps", "300"}, {"start", "file"}, {"start.crc32", "0badf00d"}},
             "axis.A1 is 0.5 in the plan and not set there"},
        Edit{"SettingRemoved", {{"steps", "300"}, {"start", "file"}, {"start.crc32", "0badf00d"}, {"axis.A1", "0.5"}, {"set.B2", "1"}},
             "set.B2 is 1 there and not in the plan"}),
    [](const ::testing::TestParamInfo<Edit>& p) { return std::string(p.param.name); });

// A spreadsheet takes a cell starting with these for a formula; anything
// else is written as CSV writes it.
TEST(CollectCells, FormulaLikeTextGetsAnApostrophe) {
  // Each pair is cell text → expected CSV cell. Only a leading =, +, -, @ or tab earns the
  // apostrophe ("a=b" stays as it is). A CR or a comma also forces CSV quotes, around the
  // apostrophe too. Inner quotes are doubled, and the empty cell stays empty.
  const std::pair<const char*, const char*> cells[] = {
      {"=1+2", "'=1+2"},         {"+1", "'+1"},   {"-1", "'-1"},       {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "'\tx"},           {"\rx", "\"'\rx\""}, {"=a,b", "\"'=a,b\""}, {"done", "done"},
      {"a=b", "a=b"},            {"", ""},        {"say \"hi\"", "\"say \"\"hi\"\"\""}};
  for (const auto& [text, cell] : cells) EXPECT_EQ(TextCell(text), cell) << text;
}

}  // namespace
}  // namespace kelvora::cli

namespace kelvora::cli {
namespace {

// The new kinds of axis are recorded like the others, so an edit of one is
// found as a change of the task's settings (and --rerun-changed reruns it).
TEST(TaskRecord, SwitchStartAndTiedAxesShowTheirChanges) {
  // Every case shares this start. Only the axis text differs between `before` and `after`, and the
  // compared record is task 0's.
  const std::string start = "steps = 5\n[start]\nrandom = { seed = 1 }\n";
  const auto record = [&](const std::string& axes) {
    const SweepPlan plan = ParseSweepPlan(start + axes, "/p/grid.toml");
    return ExpectedRecord(plan, 0, StartRecord(plan));
  };
  // `before` plays the recorded folder ("there") and `after` the edited plan.
  const struct {
    const char* name;
    std::string before, after;
    std::optional<std::string> difference;
  } cases[] = {
      {"SameFlag", "[[axis]]\nname = \"fv\"\nvalues = [false]\n",
       "[[axis]]\nname = \"fv\"\nvalues = [false, true]\n", std::nullopt},
      {"OtherFlag", "[[axis]]\nname = \"fv\"\nvalues = [false]\n", "[[axis]]\nname = \"fv\"\nvalues = [true]\n",
       "axis.fv is false there and true in the plan"},
      {"OtherCount", "[[axis]]\nname = \"present\"\nvalues = [20]\n",
       "[[axis]]\nname = \"present\"\nvalues = [30]\n", "axis.present is 20 there and 30 in the plan"},
      {"ANameTiedOn", "[[axis]]\nname = [\"A1\", \"A2\"]\nvalues = [\"0.5\"]\n",
       "[[axis]]\nname = [\"A1\", \"A2\", \"A3\"]\nvalues = [\"0.5\"]\n",
       "axis.A3 is 0.5 in the plan and not set there"},
      {"ATiedNameDropped", "[[axis]]\nname = [\"A1\", \"A2\"]\nvalues = [\"0.5\"]\n",
       "[[axis]]\nname = \"A1\"\nvalues = [\"0.5\"]\n", "axis.A2 is 0.5 there and not in the plan"},
  };
  for (const auto& c : cases) {
    // Tied names each get their own axis.NAME entry, so adding A3 or dropping A2 shows up as that
    // one name set or not set.
    EXPECT_EQ(FirstDifference(record(c.before), record(c.after)), c.difference) << c.name;
  }
}

}  // namespace
}  // namespace kelvora::cli
