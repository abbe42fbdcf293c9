// The run driver as a front end other than the tool uses it: its hooks
// decide when it stops and hear what it says, and OUT may be left out.

#include "kelvora/run_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/temp_folder.h"
#include "kelvora/config_io.h"
#include "kelvora/extended_text.h"
#include "kelvora/random_start.h"

namespace kelvora {
namespace {

// Each test runs the same seeded start through RunSession, with files in the temp folder. It
// compares the result against a reference that Stepped builds with plain RunModelStep calls.
class RunSessionTest : public testing::TempFolderTest {
 protected:
  // A fixed seed of 17 with 20 present taons returns the same model on every call, so Stepped can
  // rebuild the run's starting point on its own.
  static Model Start() {
    RandomStartOptions o;
    o.seed = 17;
    o.present = 20;
    return MakeRandomStart(o);
  }
  // Threads is 1 both here and in Stepped, so the session and the reference step under the same
  // options.
  RunPlan Plan(std::int64_t steps) const {
    RunPlan p;
    p.out = PathOf("out.kvl");
    p.targetStep = steps;
    p.step.Threads = 1;
    // These log settings give a header plus one row per step from step 0: 3 steps give 1 + 4
    // lines, and 4 steps give 1 + 5.
    p.log = GrowingOutputPlan{PathOf("run.csv"), 1, std::nullopt};
    return p;
  }
  // The model after `steps` plain steps, to compare a run's state with.
  static Model Stepped(std::int64_t steps) {
    Model m = Start();
    StepOptions o;
    o.Threads = 1;
    for (std::int64_t k = 0; k < steps; ++k) RunModelStep(m, o);
    return m;
  }
  // Only PosX and VelZ are compared, over slots 1 to MaxTaons, as a sample of the state.
  static bool SamePositions(const Model& a, const Model& b) {
    for (int i = 1; i <= MaxTaons; ++i) {
      if (!SameBits(a.PosX[i], b.PosX[i]) || !SameBits(a.VelZ[i], b.VelZ[i])) return false;
    }
    return true;
  }
  // Counts '\n' characters, so a last line without a newline would not be counted.
  static std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }
};

TEST_F(RunSessionTest, AStopRequestEndsTheRunWithItsFilesSaved) {
  Model m = Start();
  std::vector<std::int64_t> stepped;
  int asked = 0;
  RunHooks hooks;
  hooks.stepped = [&](std::int64_t k) { stepped.push_back(k); };
  // Asked before each step: the fourth question comes after step 3.
  hooks.stopRequested = [&] { return ++asked == 4; };
  RunPlan plan = Plan(10);
  // A checkpoint path is set so the test can check that an interrupted run still writes it.
  plan.checkpoint = PathOf("run.ckpt");
  const RunOutcome outcome = RunSession(m, plan, hooks);
  // Three steps finished before the stop. The hook heard 1, 2 and 3, and both the live model and
  // out.kvl match the three-step reference.
  EXPECT_EQ(outcome.end, RunEnd::Interrupted);
  EXPECT_EQ(outcome.stepsDone, 3);
  EXPECT_EQ(stepped, (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_TRUE(SamePositions(m, Stepped(3)));
  EXPECT_TRUE(SamePositions(LoadConfiguration(PathOf("out.kvl")), Stepped(3)));
  EXPECT_EQ(Lines(Contents(PathOf("run.csv"))), 1u + 4u);  // header, steps 0..3
  EXPECT_TRUE(std::filesystem::exists(PathOf("run.ckpt")));
}

TEST_F(RunSessionTest, AFinishedRunSaysNothingAndWritesOut) {
  Model m = Start();
  int said = 0;
  RunHooks hooks;
  // Both message hooks share one counter, so any fault or runaway message in this clean five-step
  // run would make it nonzero.
  hooks.faulted = hooks.runaway = [&](const std::string&) { ++said; };
  const RunOutcome outcome = RunSession(m, Plan(5), hooks);
  EXPECT_EQ(outcome.end, RunEnd::Finished);
  EXPECT_EQ(outcome.stepsDone, 5);
  EXPECT_EQ(said, 0);
  EXPECT_TRUE(SamePositions(LoadConfiguration(PathOf("out.kvl")), Stepped(5)));
}

TEST_F(RunSessionTest, AFaultIsReportedBeforeOutIsWritten) {
  Model m = Start();
  m.GroupParams[ParamOf(1, 1)] = 0;  // B1 0: the first step divides by it
  std::vector<std::string> lines;
  bool outBeforeMessage = false;
  RunHooks hooks;
  hooks.faulted = [&](const std::string& line) {
    // Records whether out.kvl already exists when the fault line arrives, which checks that the
    // message comes before out is written.
    outBeforeMessage = std::filesystem::exists(PathOf("out.kvl"));
    lines.push_back(line);
  };
  const RunOutcome outcome = RunSession(m, Plan(5), hooks);
  EXPECT_EQ(outcome.end, RunEnd::Faulted);
  // The fault hits step 1, so no step completed and stepsDone is 0. The single line is "step 1: "
  // + faultText + ".\n".
  ASSERT_EQ(outcome.faultStep, 1);
  EXPECT_EQ(outcome.stepsDone, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "step 1: " + outcome.faultText + ".\n");
  EXPECT_FALSE(outBeforeMessage);
  EXPECT_TRUE(std::filesystem::exists(PathOf("out.kvl")));
}

TEST_F(RunSessionTest, WithoutOutOnlyTheOutputsAreWritten) {
  Model m = Start();
  RunPlan plan = Plan(4);
  // An empty out path writes no configuration, which leaves run.csv as the folder's only entry.
  plan.out.clear();
  // Called without hooks, through the two-argument form.
  EXPECT_EQ(RunSession(m, plan).end, RunEnd::Finished);
  EXPECT_TRUE(SamePositions(m, Stepped(4)));
  EXPECT_EQ(EntryCount(), 1u);
  EXPECT_EQ(Lines(Contents(PathOf("run.csv"))), 1u + 5u);
}

}  // namespace
}  // namespace kelvora
