// A sweep folder copied or moved part-way, with its plan, goes on in the new
// place to the bits of an unbroken run and never touches the old place.

#include "sweep_harness.h"

namespace kelvora::cli::testing {
namespace {

constexpr char RelocatePlan[] =
    "steps = 20000\ncool = true\ncheckpoint_every = 500\n[start]\nfile = \"start.kvl\"\n"
    "[[axis]]\nname = \"dt\"\nvalues = [\"0.001\", \"0.0011\", \"0.0012\"]\n";

class SweepRelocateTest : public SweepTest {
 protected:
  // a/grid.toml and a/start.kvl, and a `--jobs 2` sweep of it stopped by
  // TERM once its first two tasks have checkpoints.
  void StopASweepInA() {
    WritePlan("grid.toml", RelocatePlan);
    std::filesystem::create_directories(PathOf("a"));
    std::filesystem::copy_file(PathOf("start.kvl"), PathOf("a/start.kvl"));
    std::filesystem::copy_file(PathOf("grid.toml"), PathOf("a/grid.toml"));
    const int raw = SweepStoppedByTerm("a/grid.toml", "--jobs", "2", [&] {
      return std::filesystem::exists(Task(0, "run.ckpt", "a/grid.d")) &&
             std::filesystem::exists(Task(1, "run.ckpt", "a/grid.d"));
    });
    ASSERT_NE(raw, -1);
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 130) << "the sweep finished before it was stopped";
    ASSERT_FALSE(std::filesystem::exists(Task(0, "result.csv", "a/grid.d")));
  }

  // The sweep in `place` finishes, each task equal to its plain run.
  void FinishIn(const std::string& place) {
    const CliResult rest = Cli({"sweep", place + "/grid.toml", "--jobs", "2", "--quiet"});
    ASSERT_EQ(rest.status, 0) << rest.err;
    for (int i = 0; i < 3; ++i) {
      const PlainFiles& plain = PlainOf(i);
      EXPECT_EQ(Slurp(Task(i, "out.kvl", place + "/grid.d")), plain.out) << "task " << i;
      EXPECT_EQ(Slurp(Task(i, "run.csv", place + "/grid.d")), plain.log) << "task " << i;
    }
  }

 private:
  struct PlainFiles {
    std::string out, log;
  };

  // The plain run of task `index`, run once however many places finish:
  // its bits are the same each time, and under the sanitizers each run of
  // 20000 steps takes seconds.
  const PlainFiles& PlainOf(int index) {
    auto [at, added] = plain_.try_emplace(index);
    if (added) {
      const CliResult r = PlainRun("grid.toml", index, "plain.kvl", "plain.csv");
      EXPECT_EQ(r.status, 0) << r.err;
      at->second = {Slurp(PathOf("plain.kvl")), Slurp(PathOf("plain.csv"))};
    }
    return at->second;
  }

  std::map<int, PlainFiles> plain_;
};

TEST_F(SweepRelocateTest, ACopyGoesOnAloneAndTheOriginalIsUntouched) {
  StopASweepInA();
  std::filesystem::copy(PathOf("a"), PathOf("b"), std::filesystem::copy_options::recursive);
  const auto original = Snapshot("a");
  FinishIn("b");
  EXPECT_EQ(Snapshot("a"), original);
  // The original still goes on by itself too.
  FinishIn("a");
}

TEST_F(SweepRelocateTest, AMovedSweepGoesOnInItsNewPlace) {
  StopASweepInA();
  std::filesystem::rename(PathOf("a"), PathOf("c"));
  FinishIn("c");
  EXPECT_FALSE(Exists("a"));
}

}  // namespace
}  // namespace kelvora::cli::testing
