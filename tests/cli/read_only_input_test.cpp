// Every command only reads its input, so an input the user may not write is
// read all the same.

#include <sys/stat.h>
#include <unistd.h>

#include "cli_harness.h"

namespace kelvora::cli::testing {
namespace {

struct ReadOnlyCase {
  const char* name;
  const char* input;
  std::vector<std::string> args;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyInput : public CliTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyInput, IsRead) {
  const ReadOnlyCase& c = GetParam();
  Save(EasySquare(), "square.kvl");
  ASSERT_EQ(Cli({"export", "square.kvl", "square.csv"}).status, 0);
  ASSERT_EQ(::chmod(PathOf(c.input).c_str(), 0444), 0);
  // Root may write any file, so as root the command runs as nobody, in a
  // folder open to all.
  std::string prefix;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  const CliResult r = Cli(c.args, prefix);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ReadOnlyInput,
    ::testing::Values(ReadOnlyCase{"Show", "square.kvl", {"show", "square.kvl"}},
                      ReadOnlyCase{"Export", "square.kvl", {"export", "square.kvl", "out.json"}},
                      ReadOnlyCase{"Run", "square.kvl",
                                   {"run", "square.kvl", "out.kvl", "--steps", "2", "--quiet"}},
                      ReadOnlyCase{"Import", "square.csv", {"import", "square.csv", "out.kvl"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora::cli::testing
