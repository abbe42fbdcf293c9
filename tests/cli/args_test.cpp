// The option parser: a repeatable option keeps every value in order, any
// other option is still refused when given twice.

#include <gtest/gtest.h>

#include "cli/args.h"
#include "cli/cli_errors.h"

namespace kelvora::cli {
namespace {

// Only "set" carries the third flag, and it is the one option the tests expect to repeat; "quiet"
// takes no value, while "set" and "dt" need one.
const std::vector<OptionInfo> Known = {{"set", true, true}, {"dt", true}, {"quiet", false}};

TEST(RepeatableOption, KeepsEveryValueInCommandLineOrder) {
  const ParsedArgs a = ParseArgs(
      "run", {"in", "--set", "A1=1", "--dt", "0.5", "--set=B1=2", "out", "--set", "A1=3"}, Known);
  // Both the "--set A1=1" and "--set=B1=2" forms are collected; the value keeps everything after
  // the first "=", so it stays "B1=2".
  EXPECT_EQ(a.Values("set"), (std::vector<std::string>{"A1=1", "B1=2", "A1=3"}));
  EXPECT_EQ(a.Value("dt"), "0.5");
  // Words that are neither an option nor an option's value stay positionals, in command-line
  // order.
  EXPECT_EQ(a.positionals, (std::vector<std::string>{"in", "out"}));
  EXPECT_TRUE(a.Values("quiet").empty());
  EXPECT_FALSE(a.Has("quiet"));
}

TEST(RepeatableOption, OthersAreStillRefusedWhenGivenTwice) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--dt", "1", "--dt=2"}, "option '--dt' given twice"},
      {{"--quiet", "--quiet"}, "option '--quiet' given twice"},
      {{"--set"}, "option '--set' needs a value"},
  };
  for (const auto& [words, message] : cases) {
    try {
      ParseArgs("run", words, Known);
      // Reached only if ParseArgs returned without throwing; the case's message names which case
      // it was.
      ADD_FAILURE() << message << ": accepted";
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
}  // namespace kelvora::cli
