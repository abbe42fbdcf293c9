// Plans nested too deeply for the TOML reader's recursion are refused with
// their line before it sees them, whatever the shape of the nesting; plans
// of ordinary depth and brackets inside strings and comments pass.

#include <gtest/gtest.h>

#include <string>

#include "cli/cli_errors.h"
#include "cli/sweep/sweep_plan.h"
#include "cli/sweep/sweep_plan_depth.h"
#include "cli_harness.h"

namespace kelvora::cli {
namespace {

std::string Repeat(const std::string& part, int times) {
  std::string text;
  text.reserve(part.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// `levels` levels of each shape, starting on line 3; a shape over many lines
// is refused on the line where its 101st level opens.
struct Shape {
  const char* name;
  std::string (*text)(int levels);
  int refusedAtLine = 3;
};

// Pairs of an array holding an inline table, then plain arrays to make up
// exactly `n` levels.
std::string ArraysOfInlineTables(int n) {
  const int pairs = (n - 1) / 2;
  const int arrays = n - 2 * pairs;
  return "x = " + Repeat("[{a = ", pairs) + Repeat("[", arrays) + Repeat("]", arrays) +
         Repeat("}]", pairs) + "\n";
}

const Shape Shapes[] = {
    {"TableHeader", [](int n) { return "[a" + Repeat(".a", n - 1) + "]\n"; }},
    {"QuotedHeader", [](int n) { return "[\"a\"" + Repeat(".'a'", n - 1) + "]\n"; }},
    // [[…]] adds the array that holds the tables.
    {"ArrayOfTables", [](int n) { return "[[a" + Repeat(".a", n - 2) + "]]\n"; }},
    {"DottedKey", [](int n) { return "a" + Repeat(".a", n - 1) + " = 1\n"; }},
    // x is level 1, holding the outermost array.
    {"Arrays", [](int n) { return "x = " + Repeat("[", n) + Repeat("]", n) + "\n"; }},
    {"InlineTables", [](int n) { return "x = " + Repeat("{a = ", n - 1) + "1" + Repeat("}", n - 1) + "\n"; }},
    {"ArraysOfInlineTables", ArraysOfInlineTables},
    {"ArraysOverLines", [](int n) { return "x = " + Repeat("[\n", n) + Repeat("]\n", n); }, 103},
};

std::string Plan(const Shape& s, int levels) {
  return "# a plan\nsteps = 10\n" + s.text(levels);
}

class DeepPlans : public ::testing::TestWithParam<Shape> {};

TEST_P(DeepPlans, AHundredThousandLevelsAreRefusedWithTheirLine) {
  try {
    ParseSweepPlan(Plan(GetParam(), 100000), "deep.toml");
    FAIL() << "a plan of 100000 levels was read";
  } catch (const DataError& e) {
    EXPECT_EQ(e.line(), GetParam().refusedAtLine);
    EXPECT_EQ(e.path(), "deep.toml");
    EXPECT_NE(std::string(e.what()).find("nests deeper than 100 levels"), std::string::npos) << e.what();
  }
}

// The limit counts levels exactly: 100 pass the check (and the reader then
// names what is wrong with such a plan), 101 do not.
TEST_P(DeepPlans, TheLimitIsAHundredLevels) {
  EXPECT_NO_THROW(CheckPlanNesting(Plan(GetParam(), 100)));
  EXPECT_THROW(CheckPlanNesting(Plan(GetParam(), 102)), DataError);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DeepPlans, ::testing::ValuesIn(Shapes),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

TEST(PlanNesting, OneLevelMoreThanTheLimitIsRefused) {
  EXPECT_NO_THROW(CheckPlanNesting("x = " + Repeat("[", 100) + Repeat("]", 100) + "\n"));
  EXPECT_THROW(CheckPlanNesting("x = " + Repeat("[", 101) + Repeat("]", 101) + "\n"), DataError);
  EXPECT_NO_THROW(CheckPlanNesting("[a" + Repeat(".a", 99) + "]\n"));
  EXPECT_THROW(CheckPlanNesting("[a" + Repeat(".a", 100) + "]\n"), DataError);
  // The keys of a table add to its header's depth.
  EXPECT_THROW(CheckPlanNesting("[a" + Repeat(".a", 98) + "]\nb.c = 1\n"), DataError);
}

TEST(PlanNesting, BracketsInStringsAndCommentsAreNotLevels) {
  const std::string many = Repeat("[{", 5000);
  for (const std::string& text :
       {"x = \"" + many + "\"\n", "x = '" + many + "'\n", "x = \"\"\"\n" + many + "\n\"\"\"\n",
        "x = '''" + many + "'''\n", "# " + many + "\nx = 1\n", "x = \"\\\"" + many + "\"\n",
        "\"" + many + "\" = 1\n", std::string("x = [\"]\", '}', \"\"\"]]\"\"\"] # ]\n")}) {
    EXPECT_NO_THROW(CheckPlanNesting(text)) << text.substr(0, 40);
  }
}

// Levels close again: many shallow tables and lists in a row are not deep.
TEST(PlanNesting, SiblingsDoNotAddUp) {
  EXPECT_NO_THROW(CheckPlanNesting(Repeat("[[axis]]\nname = \"A1\"\nvalues = [[1], {a = [2]}]\n", 500)));
  EXPECT_NO_THROW(CheckPlanNesting("x = [" + Repeat("[[1]], ", 5000) + "]\n"));
}

class DeepPlanCommand : public testing::CliTest {};

TEST_F(DeepPlanCommand, SweepRefusesItWithoutCrashing) {
  testing::Put(PathOf("deep.toml"), "steps = 10\n[a" + Repeat(".a", 99999) + "]\n");
  const testing::CliResult r = Cli({"sweep", "deep.toml", "--list"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("deep.toml, line 2: the plan nests deeper than 100 levels"), std::string::npos)
      << r.err.substr(0, 200);
  EXPECT_FALSE(Exists("deep.d"));
}

}  // namespace
}  // namespace kelvora::cli
