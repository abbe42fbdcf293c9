// Outputs that would overwrite one another or an input, under any spelling
// of the same file: refused as a usage mistake before anything is read or
// written. A run's OUT may still be its IN.

#include <sys/stat.h>

#include <iterator>

#include "cli/convert/config_csv.h"
#include "cli_harness.h"

namespace kelvora::cli::testing {
namespace {

namespace fs = std::filesystem;

// Names placed in the folder beside in.kvl before the run.
struct Link {
  // The name made in the test folder; with hard set, target is the file it is linked to, otherwise
  // the text stored in the symbolic link, which resolves from the test folder because the link
  // sits there.
  const char* name;
  const char* target;
  bool hard;
};

// A status of 2 is a refusal as a usage mistake; 0 means the command must run and print nothing to
// standard error.
struct AliasCase {
  const char* name;
  std::vector<Link> links;
  std::vector<std::string> args;
  int status;
  std::string error;  // what follows "kelvora-cli: " on the first line
};

// Lets googletest print a failing case by its name rather than as raw bytes of the struct.
void PrintTo(const AliasCase& c, std::ostream* os) { *os << c.name; }

class OutputAlias : public CliTest, public ::testing::WithParamInterface<AliasCase> {
 protected:
  // in.kvl and in.csv are made first, because a hard link needs its target to exist; a symbolic
  // link may point to a file that is never written, as t.xyz to b.kvl does.
  void SetUp() override {
    CliTest::SetUp();
    Save(EasySquare(), "in.kvl");
    Put(PathOf("in.csv"), ConfigToCsv(EasySquare()));
    fs::create_directory(folder_ / "sub");
    // The link text "sub" resolves beside the link, so subLink/b.kvl and sub/b.kvl reach the same
    // file by different paths.
    fs::create_directory_symlink("sub", folder_ / "subLink");
    for (const Link& l : GetParam().links) {
      if (l.hard) {
        fs::create_hard_link(folder_ / l.target, folder_ / l.name);
      } else {
        fs::create_symlink(l.target, folder_ / l.name);
      }
    }
  }
};

TEST_P(OutputAlias, IsRefusedUnlessRunsOutReplacesIn) {
  const AliasCase& c = GetParam();
  // Snapshots of both inputs and of the folder listing, taken before the command, so that a
  // refusal can be shown to have changed nothing.
  const std::string input = RecordOf(PathOf("in.kvl"));
  const std::string csv = Slurp(PathOf("in.csv"));
  const std::vector<std::string> before = Entries();
  const CliResult r = Cli(c.args);
  EXPECT_EQ(r.status, c.status) << r.err;
  if (c.status == 2) {
    // Only the first line is compared; when standard error has no newline, find gives npos and
    // substr takes the whole text.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "kelvora-cli: " + c.error);
    EXPECT_NE(r.err.find("usage: kelvora-cli " + c.args[0]), std::string::npos) << r.err;
    EXPECT_EQ(RecordOf(PathOf("in.kvl")), input);
    EXPECT_EQ(Slurp(PathOf("in.csv")), csv);
    EXPECT_EQ(Entries(), before);
    // The linked-folder case would write into sub, so an empty sub shows that neither OUT nor the
    // trajectory was made.
    EXPECT_TRUE(fs::is_empty(folder_ / "sub"));
  } else {
    EXPECT_EQ(r.err, "");
  }
}

using S = std::vector<std::string>;
using L = std::vector<Link>;

// Each error quotes the second name as the user typed it ('./sub/../b.kvl', 't.xyz'), not a
// resolved path; the hard-link case shows that sameness is judged by the file reached rather than
// by the spelling, and the OutIs cases show that a run may replace its own input.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputAlias,
    ::testing::Values(
        AliasCase{"TrajectoryIsOut", L{},
                  S{"run", "in.kvl", "b.kvl", "--steps", "1", "--trajectory", "b.kvl"}, 2,
                  "OUT.kvl and --trajectory name the same file 'b.kvl'"},
        AliasCase{"TrajectoryIsOutSpelledOtherwise", L{},
                  S{"run", "in.kvl", "b.kvl", "--steps", "1", "--trajectory", "./sub/../b.kvl"}, 2,
                  "OUT.kvl and --trajectory name the same file './sub/../b.kvl'"},
        AliasCase{"TrajectoryLinksToOutNotYetWritten", L{{"t.xyz", "b.kvl", false}},
                  S{"run", "in.kvl", "b.kvl", "--steps", "1", "--trajectory", "t.xyz"}, 2,
                  "OUT.kvl and --trajectory name the same file 't.xyz'"},
        AliasCase{"OutAndTrajectoryThroughALinkedFolder", L{},
                  S{"run", "in.kvl", "sub/b.kvl", "--steps", "1", "--trajectory", "subLink/b.kvl"},
                  2, "OUT.kvl and --trajectory name the same file 'subLink/b.kvl'"},
        AliasCase{"TrajectoryIsIn", L{},
                  S{"run", "in.kvl", "out.kvl", "--steps", "1", "--trajectory", "in.kvl"}, 2,
                  "IN.kvl and --trajectory name the same file 'in.kvl'"},
        AliasCase{"TrajectoryIsAHardLinkOfIn", L{{"h.xyz", "in.kvl", true}},
                  S{"run", "in.kvl", "out.kvl", "--steps", "1", "--trajectory", "h.xyz"}, 2,
                  "IN.kvl and --trajectory name the same file 'h.xyz'"},
        AliasCase{"TrajectoryIsASymlinkToIn", L{{"s.xyz", "in.kvl", false}},
                  S{"run", "in.kvl", "out.kvl", "--steps", "1", "--trajectory", "s.xyz"}, 2,
                  "IN.kvl and --trajectory name the same file 's.xyz'"},
        AliasCase{"OutIsIn", L{}, S{"run", "in.kvl", "in.kvl", "--steps", "1", "--quiet"}, 0, ""},
        AliasCase{"OutIsALinkToIn", L{{"o.kvl", "in.kvl", false}},
                  S{"run", "in.kvl", "o.kvl", "--steps", "1", "--quiet"}, 0, ""},
        AliasCase{"OutIsInWithATrajectory", L{},
                  S{"run", "in.kvl", "in.kvl", "--steps", "1", "--quiet", "--trajectory", "t.xyz"}, 0, ""},
        AliasCase{"ExportOntoItsInput", L{{"e.csv", "in.kvl", false}},
                  S{"export", "in.kvl", "e.csv"}, 2, "IN.kvl and OUT name the same file 'e.csv'"},
        AliasCase{"ImportOntoItsInput", L{{"i.kvl", "in.csv", false}},
                  S{"import", "in.csv", "i.kvl"}, 2, "IN and OUT.kvl name the same file 'i.kvl'"},
        AliasCase{"ExportDistinct", L{}, S{"export", "in.kvl", "e.csv"}, 0, ""},
        AliasCase{"ImportDistinct", L{}, S{"import", "in.csv", "i.kvl"}, 0, ""},
        AliasCase{"AllDistinct", L{},
                  S{"run", "in.kvl", "out.kvl", "--steps", "1", "--quiet", "--trajectory", "t.xyz"}, 0,
                  ""}),
    [](const auto& p) { return std::string(p.param.name); });

// A trajectory behind a symbolic link is written into the file the link
// names, which keeps its permission bits; the link stays a link.
TEST_F(CliTest, ASymlinkedTrajectoryKeepsItsLinkAndMode) {
  Save(EasySquare(), "in.kvl");
  fs::create_directory(folder_ / "data");
  Put(PathOf("data/run.xyz"), "an earlier trajectory");
  // Mode 0640 is set so that the check below can tell whether the write kept the existing file's
  // permission bits.
  ASSERT_EQ(::chmod(PathOf("data/run.xyz").c_str(), 0640), 0);
  fs::create_symlink("data/run.xyz", folder_ / "t.xyz");
  const CliResult r = Cli({"run", "in.kvl", "out.kvl", "--steps", "2", "--trajectory", "t.xyz"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Writing through the link must leave t.xyz a link with its text unchanged, not a regular file
  // put in its place.
  EXPECT_TRUE(fs::is_symlink(folder_ / "t.xyz"));
  EXPECT_EQ(fs::read_symlink(folder_ / "t.xyz"), "data/run.xyz");
  const std::string frames = Slurp(PathOf("data/run.xyz"));
  EXPECT_TRUE(frames.starts_with("4\n")) << frames.substr(0, 40);  // the easy square's taons
  EXPECT_NE(frames.find(" step=2 "), std::string::npos);
  // 0640 reads as owner read and write plus group read, the bits set before the run.
  EXPECT_EQ(fs::status(folder_ / "data" / "run.xyz").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Only OUT is new in the test folder: the trajectory went through the link and no other file was
  // left beside it.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"data", "in.kvl", "out.kvl", "t.xyz"}));
  // data still holds just run.xyz, so no temporary or extra file was left next to the trajectory.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "data"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kelvora::cli::testing
