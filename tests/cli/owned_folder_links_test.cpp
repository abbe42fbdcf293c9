// Links planted in the folders the tool owns, the frames folder of a run
// and the task folders of a sweep, are refused and never written through;
// the file they point to stays as it was.

#include <filesystem>

#include "cli/sweep/sweep_plan.h"
#include "cli/sweep/sweep_record.h"
#include "cli_harness.h"

namespace kelvora::cli::testing {
namespace {

using S = std::vector<std::string>;

struct PlantedLink {
  const char* name;
  const char* link;    // planted in the test folder
  const char* target;  // what it points to, relative to the link
  S args;
  bool inTask = false;  // planted in a task folder, beside the task's settings record
};

class PlantedLinks : public CliTest, public ::testing::WithParamInterface<PlantedLink> {};

TEST_P(PlantedLinks, AreRefusedAndWhatTheyPointToIsKept) {
  const PlantedLink& c = GetParam();
  Save(EasySquare(), "IN.kvl");
  Put(PathOf("grid.toml"), "steps = 20\n[start]\nfile = \"IN.kvl\"\n"
                           "[[axis]]\nname = \"dt\"\nvalues = [\"0.001\"]\n");
  const std::string in = Slurp(PathOf("IN.kvl"));
  const std::filesystem::path link = PathOf(c.link);
  std::filesystem::create_directories(link.parent_path());
  if (c.inTask) {
    // A task folder that holds run files is only taken up again beside the
    // record of the settings it was started with.
    const SweepPlan plan = ReadSweepPlan(PathOf("grid.toml"));
    Put((link.parent_path() / TaskRecordName).string(),
        TaskRecordText(ExpectedRecord(plan, 0, StartRecord(plan))));
  }
  std::filesystem::create_symlink(c.target, link);
  const CliResult r = Cli(c.args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, std::string("kelvora-cli: ") + c.link + " is a symbolic link; remove it.\n");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Slurp(PathOf("IN.kvl")), in);
  EXPECT_FALSE(Exists("made.csv"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedLinks,
    ::testing::Values(
        PlantedLink{"FirstFrame", "frames/frame_000000.png", "../IN.kvl",
                    S{"run", "IN.kvl", "out.kvl", "--steps", "3", "--frames", "frames"}},
        PlantedLink{"LaterFrame", "frames/frame_000001.png", "../IN.kvl",
                    S{"run", "IN.kvl", "out.kvl", "--steps", "3", "--frames", "frames"}},
        PlantedLink{"TaskOut", "grid.d/task-0000/out.kvl", "../../IN.kvl",
                    S{"sweep", "grid.toml", "--task", "0", "--quiet"}, true},
        PlantedLink{"TaskRunLog", "grid.d/task-0000/run.csv", "../../IN.kvl",
                    S{"sweep", "grid.toml", "--task", "0", "--quiet"}, true},
        PlantedLink{"TaskLogToNowhere", "grid.d/task-0000/run.csv", "../../made.csv",
                    S{"sweep", "grid.toml", "--task", "0", "--quiet"}, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The user's own link to a whole output file still writes the file it
// names, as every output does.
TEST_F(CliTest, ALinkGivenAsOutStillWritesItsFile) {
  Save(EasySquare(), "IN.kvl");
  std::filesystem::create_symlink("real.kvl", PathOf("out.kvl"));
  const CliResult r = Cli({"run", "IN.kvl", "out.kvl", "--steps", "1", "--quiet"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf("out.kvl")));
  EXPECT_TRUE(Exists("real.kvl"));
}

}  // namespace
}  // namespace kelvora::cli::testing
