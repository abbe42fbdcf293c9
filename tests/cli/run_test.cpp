// kelvora-cli run against the core driven directly.

#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>

#include "kelvora/extended_text.h"
#include "kelvora/gzip_member.h"
#include "kelvora/xyz_frame.h"

#include "cli_harness.h"
#include "gzip_reading.h"
#include "kelvora/config_file.h"
#include "kelvora/config_record.h"
#include "kelvora/errors.h"
#include "kelvora/model_step.h"

namespace kelvora::cli::testing {
namespace {

// The model as the program's Open leaves it after reading `path`.
Model Opened(const std::string& path) {
  // The read is checked with EXPECT, not ASSERT. A failed load still unpacks and returns what the
  // model holds, so the test fails later on a mismatch instead of stopping here.
  Model m = StartupModel();
  EXPECT_EQ(ReadConfigRecord(m, path).outcome, ReadOutcome::Loaded);
  UnpackConfigRecord(m);
  return m;
}

// The result of driving the core directly: the model after the last completed step, plus the
// 1-based number and message of a step that threw ArithmeticError.
struct CoreRun {
  Model model;
  int faultStep = 0;  // 0: no fault
  std::string faultText;
};

// `steps` steps of the core from the file, stopping at a fault.
CoreRun RunCore(const std::string& path, int steps, const StepOptions& options,
                std::optional<Extended> dt = std::nullopt) {
  // The model starts as Opened leaves it. A given dt overrides the file's, matching the --dt that
  // the CLI case passes.
  CoreRun run{Opened(path), 0, ""};
  if (dt) run.model.Dt = *dt;
  // k counts from 1, so faultStep is the number of the failing step, the same K as the CLI's "step
  // K:". With zero steps the loop never runs and the model is the file as read.
  for (int k = 1; k <= steps; ++k) {
    try {
      // When a step throws, the catch breaks out at once, so run.model keeps whatever the failing
      // step left in it; the fault tests compare the CLI's output against exactly that state.
      RunModelStep(run.model, options);
    } catch (const ArithmeticError& e) {
      run.faultStep = k;
      run.faultText = e.what();
      break;
    }
  }
  return run;
}

// One CLI run and the core options meant to reproduce it. The flags and options must describe the
// same settings, and dt is the --dt text the core parses with strtold.
struct AgreeCase {
  const char* name;
  bool cloud;  // a random cloud instead of the easy square
  int steps;
  std::vector<std::string> flags;
  StepOptions options;
  const char* dt;  // --dt text, or nullptr
};

class RunAgrees : public CliTest, public ::testing::WithParamInterface<AgreeCase> {};

TEST_P(RunAgrees, BitForBitWithTheCore) {
  const AgreeCase& c = GetParam();
  Save(c.cloud ? RandomCloud(7, 40) : EasySquare(), "in.kvl");
  std::vector<std::string> args{"run", "in.kvl", "out.kvl", "--steps", std::to_string(c.steps)};
  args.insert(args.end(), c.flags.begin(), c.flags.end());
  std::optional<Extended> dt;
  if (c.dt != nullptr) {
    args.insert(args.end(), {"--dt", c.dt});
    // strtold reads the very text the CLI is given, so the core's dt and the CLI's can agree bit
    // for bit.
    dt = std::strtold(c.dt, nullptr);
  }
  const CliResult r = Cli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  // No progress line when standard error is not a terminal; only the
  // closing line, and not even that with --quiet.
  const bool quiet = std::find(c.flags.begin(), c.flags.end(), "--quiet") != c.flags.end();
  // The pattern covers the whole text as exactly one line, for example "300 steps in 2 s, ...\n".
  // Any progress line before it makes the match fail.
  EXPECT_TRUE(quiet ? r.err.empty()
                    : std::regex_match(r.err, std::regex("\\d+ steps? in \\d+ s, [^\n]*\n")))
      << r.err;
  // The core runs from the same in.kvl the CLI read, with the options and dt of this case.
  CoreRun expected = RunCore(PathOf("in.kvl"), c.steps, c.options, dt);
  // A fault in the core means the case itself is wrong, not the CLI, so the comparison is skipped.
  ASSERT_EQ(expected.faultStep, 0) << expected.faultText;
  // The whole record is compared, so the parameters, dt and every taon array must agree bit for
  // bit.
  EXPECT_EQ(RecordOf(PathOf("out.kvl")), RecordBytes(expected.model));
}

// Builds StepOptions in field order: cooling, FV rules, thread count, then a fourth member left
// false. Cases without --threads use thread count 0.
StepOptions Opts(bool cool, bool fv, int threads = 0) { return {cool, fv, threads, false}; }

// Each case's name becomes its test name. The flags and Opts of a case must say the same thing,
// for example "--threads=2" with thread count 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunAgrees,
    ::testing::Values(
        AgreeCase{"SquareDefault", false, 300, {}, Opts(false, true), nullptr},
        AgreeCase{"SquareNoFv", false, 300, {"--no-fv"}, Opts(false, false), nullptr},
        AgreeCase{"SquareCool", false, 300, {"--cool"}, Opts(true, true), nullptr},
        AgreeCase{"SquareDt", false, 200, {"--quiet"}, Opts(false, true), "0.0025"},
        AgreeCase{"SquareZeroSteps", false, 0, {}, Opts(false, true), nullptr},
        AgreeCase{"CloudDefault", true, 60, {}, Opts(false, true), nullptr},
        AgreeCase{"CloudCoolNoFvOneThread", true, 60, {"--cool", "--no-fv", "--threads", "1"},
                  Opts(true, false, 1), nullptr},
        AgreeCase{"CloudTwoThreads", true, 60, {"--threads=2"}, Opts(false, true, 2), nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CliTest, OutMayNameInAndKeepsTheUnusedBytes) {
  Model m = EasySquare();
  // Marker bytes in the record's unused areas. The whole-record comparison below needs the core's
  // RecordBytes to carry them too, not only the CLI's output.
  m.ConfigRecord[record_layout::UnusedAfterParamsOffset] = 0xAB;
  m.ConfigRecord[record_layout::UnusedTailOffset + 3] = 0xCD;
  Save(m, "in.kvl");
  // The core runs from in.kvl before the CLI writes over that same file, so it still reads the
  // original input.
  const CoreRun expected = RunCore(PathOf("in.kvl"), 25, StepOptions{});
  const CliResult r = Cli({"run", "in.kvl", "in.kvl", "--steps", "25"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string out = RecordOf(PathOf("in.kvl"));
  Model core = expected.model;
  EXPECT_EQ(out, RecordBytes(core));
  EXPECT_EQ(static_cast<unsigned char>(out[record_layout::UnusedAfterParamsOffset]), 0xAB);
  EXPECT_EQ(static_cast<unsigned char>(out[record_layout::UnusedTailOffset + 3]), 0xCD);
  // Writing over the input leaves in.kvl as the only entry in the folder.
  EXPECT_EQ(Entries(), std::vector<std::string>{"in.kvl"});
}

// The easy square with two more taons in one place: the forces of the first
// time step divide by zero.
Model CoincidentTaons() {
  Model m = EasySquare();
  // Taons 10 and 11 both sit at (0.5, 0.5, 0.5), which is why the expected message names that
  // pair.
  PlaceTaon(m, 10, 0.5L, 0.5L, 0.5L);
  PlaceTaon(m, 11, 0.5L, 0.5L, 0.5L);
  return m;
}

TEST_F(CliTest, FaultInTheTimeStepLeavesTheLastCompletedStep) {
  Save(CoincidentTaons(), "in.kvl");
  const CliResult r = Cli({"run", "in.kvl", "out.kvl", "--steps", "10"});
  // Status 3 is a fault during stepping, here in step 1. The message is the core's text with the
  // cause added in parentheses.
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err,
            "step 1: Floating point division by zero (taons 10 and 11 are at the same place).\n");
  // The current arrays are those of step 0: the file as it was read.
  EXPECT_EQ(RecordOf(PathOf("out.kvl")), RecordOf(PathOf("in.kvl")));
}

TEST_F(CliTest, FaultInTheFvRulesLeavesThatStepsState) {
  // B1 * 2 + B3 = 0, so the wall rule divides by zero once taon 2 rises
  // above 2.5, some steps into the run.
  Model m = EasySquare();
  // Clears taons 1 through 4. PlaceTaon below makes taon 2 present again at its own place.
  for (int i = 1; i <= 4; ++i) m.TaonPresent[i] = 0;
  // 2 · (-0.5) + 1 = 0, the zero divisor of the wall rule.
  m.GroupParams[B1] = -0.5L;
  m.GroupParams[B3] = 1;
  m.Dt = 0.125L;
  PlaceTaon(m, 2, 0, 0, 2, 0, 0, 1);
  Save(m, "in.kvl");
  const CoreRun expected = RunCore(PathOf("in.kvl"), 50, StepOptions{});
  // The fault must come after step 1, so the written state is a later step's, not the file as
  // read.
  ASSERT_GT(expected.faultStep, 1);
  ASSERT_EQ(expected.faultText, "Floating point division by zero");

  const CliResult r = Cli({"run", "in.kvl", "out.kvl", "--steps", "50"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "step " + std::to_string(expected.faultStep) +
                       ": Floating point division by zero (2 B1 + B3 is 0).\n");
  Model core = expected.model;
  const std::string out = RecordOf(PathOf("out.kvl"));
  // Unlike a fault in the time step, here the written record is the faulted step's own state,
  // equal to what the core left.
  EXPECT_EQ(out, RecordBytes(core));
  // Step K's copy pass has run: taon 2 is already above the wall.
  Extended z2 = 0;
  // Reads taon 2's z straight from the record bytes at its offset, ExtendedBytes long.
  std::memcpy(&z2, out.data() + record_layout::TaonValueOffset(record_layout::PosZOffset, 2),
              ExtendedBytes);
  EXPECT_GT(z2, 2.5L);
}

// Splits a trajectory into frames of rows of whitespace-separated words.
struct Frame {
  std::string comment;
  std::vector<std::vector<std::string>> rows;
};

// Each frame is a count line, a comment line, then up to count rows. stoi throws if a leading line
// does not begin with a number.
std::vector<Frame> Frames(const std::string& text) {
  std::istringstream in(text);
  std::vector<Frame> frames;
  std::string line;
  while (std::getline(in, line)) {
    Frame f;
    const int count = std::stoi(line);
    std::getline(in, f.comment);
    // Stops when the text runs out, so a truncated frame keeps fewer rows than its count says.
    for (int k = 0; k < count && std::getline(in, line); ++k) {
      std::istringstream words(line);
      f.rows.emplace_back(std::istream_iterator<std::string>(words),
                          std::istream_iterator<std::string>());
    }
    frames.push_back(std::move(f));
  }
  return frames;
}

TEST_F(CliTest, TrajectoryHoldsTheStartAndEveryKthStepExactly) {
  Save(RandomCloud(3, 12), "in.kvl");
  const CliResult r = Cli({"run", "in.kvl", "out.kvl", "--steps", "10", "--trajectory",
                           "t.xyz", "--every", "4"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Frame> frames = Frames(Slurp(PathOf("t.xyz")));
  ASSERT_EQ(frames.size(), 4u);  // steps 0, 4 and 8, and the last step, 10
  for (std::size_t f = 0; f < frames.size(); ++f) {
    // Frame 3 is the last step, 10, which is written even though 10 is not a multiple of 4.
    const int step = f == 3 ? 10 : static_cast<int>(4 * f);
    SCOPED_TRACE("step " + std::to_string(step));
    EXPECT_NE(frames[f].comment.find("Properties=species:S:1:pos:R:3:id:I:1:group:I:1:masses:R:1:"
                                     "momenta:R:3:velo:R:3 "),
              std::string::npos);
    EXPECT_NE(frames[f].comment.find(" step=" + std::to_string(step) + " "), std::string::npos);
    // The core is rerun from the start for each frame to get the exact state at that step.
    const Model core = RunCore(PathOf("in.kvl"), step, StepOptions{}).model;
    ASSERT_EQ(frames[f].rows.size(), 12u);
    for (const auto& row : frames[f].rows) {
      // Thirteen columns, following the Properties header: species, three of pos, id, group, mass,
      // three of momenta, three of velo.
      ASSERT_EQ(row.size(), 13u);
      // Rows are matched by their id column, so their order within a frame does not matter.
      const int i = std::stoi(row[4]);
      ASSERT_TRUE(core.TaonPresent[i]);
      EXPECT_EQ(row[0], GroupSpecies[GroupOf(core, i)]);
      EXPECT_EQ(std::stoi(row[5]), GroupOf(core, i));
      EXPECT_EQ(row[6], "1");
      // The velocity twice: as momenta at mass 1, and as velo.
      const Extended expected[] = {core.PosX[i], core.PosY[i], core.PosZ[i], core.VelX[i],
                                   core.VelY[i], core.VelZ[i],   core.VelX[i], core.VelY[i],
                                   core.VelZ[i]};
      const int columns[] = {1, 2, 3, 7, 8, 9, 10, 11, 12};
      for (int k = 0; k < 9; ++k) {
        // SameBits on the decoded decimal demands that the text round-trips to the exact Extended
        // value, not just a close one.
        EXPECT_TRUE(SameBits(ExtendedFromDecimal(row[columns[k]]), expected[k]))
            << "taon " << i << " column " << columns[k] << ": " << row[columns[k]];
      }
    }
  }
}

// The text of each frame, as the run wrote it.
std::vector<std::string> FrameTexts(const std::string& text) {
  // Unlike Frames, this keeps each frame's text as written. The inner loop runs count + 1 times,
  // taking the comment line and then count rows.
  std::istringstream in(text);
  std::vector<std::string> frames;
  std::string line;
  while (std::getline(in, line)) {
    std::string frame = line + "\n";
    const int count = std::stoi(line);
    for (int k = 0; k <= count && std::getline(in, line); ++k) frame += line + "\n";
    frames.push_back(frame);
  }
  return frames;
}

TEST_F(CliTest, CompressedTrajectoryHoldsThePlainFramesAGzipMemberEach) {
  Save(RandomCloud(3, 12), "in.kvl");
  // The same run goes to a plain name, a .gz name and an upper-case .GZ name. The last two must
  // give equal bytes, so the suffix is matched regardless of case.
  for (const char* name : {"t.xyz", "t.xyz.gz", "T.XYZ.GZ"}) {
    const CliResult r = Cli({"run", "in.kvl", "out.kvl", "--steps", "25", "--trajectory", name,
                             "--every", "10", "--quiet"});
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
  }
  const std::string plain = Slurp(PathOf("t.xyz"));
  const std::vector<std::string> frames = FrameTexts(plain);
  ASSERT_EQ(frames.size(), 4u);  // steps 0, 10, 20 and the last, 25
  EXPECT_NE(frames[3].find(" step=25 "), std::string::npos);
  const std::string gz = Slurp(PathOf("t.xyz.gz"));
  ASSERT_TRUE(gz.starts_with("\x1f\x8b")) << "not gzip";
  const Gunzipped back = GunzipFile(PathOf("t.xyz.gz"));
  EXPECT_TRUE(back.ok);
  EXPECT_EQ(back.text, plain);
  std::string members;
  // Each frame is its own gzip member, so the file is the plain frames' members laid end to end.
  // Gunzipping all the members gives back the plain text.
  for (const std::string& frame : frames) members += GzipMember(frame);
  EXPECT_EQ(gz, members);
  EXPECT_EQ(Slurp(PathOf("T.XYZ.GZ")), gz);
}

TEST_F(CliTest, EqualRunsGiveEqualCompressedTrajectories) {
  Save(RandomCloud(8, 40), "in.kvl");
  const auto run = [&](const std::string& name, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"run", "in.kvl", "out.kvl", "--steps", "30", "--quiet",
                                     "--trajectory", name, "--every", "7"};
    args.insert(args.end(), extra.begin(), extra.end());
    const CliResult r = Cli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return Slurp(PathOf(name));
  };
  const std::string first = run("a.xyz.gz", {"--threads", "1"});
  // The thread count must not change the compressed bytes, while --cool must, so the comparison
  // can tell different runs apart.
  EXPECT_EQ(run("b.xyz.gz", {"--threads", "2"}), first);
  EXPECT_NE(run("c.xyz.gz", {"--cool"}), first);
}

TEST_F(CliTest, TrajectoryThatCannotBeWrittenStopsBeforeTheRun) {
  Save(EasySquare(), "in.kvl");
  const CliResult r =
      Cli({"run", "in.kvl", "out.kvl", "--steps", "5", "--trajectory", "no/such/t.xyz"});
  // An unwritable trajectory path ends with status 1 before stepping, and neither out.kvl nor a
  // trajectory file is left behind.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: no/such/t.xyz: File not found.\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"in.kvl"});
}

TEST_F(CliTest, TrajectoryOfAFaultedRunEndsAtTheLastCompletedStep) {
  Save(CoincidentTaons(), "in.kvl");
  const CliResult r = Cli({"run", "in.kvl", "out.kvl", "--steps", "3", "--trajectory", "t.xyz"});
  EXPECT_EQ(r.status, 3);
  const std::vector<Frame> frames = Frames(Slurp(PathOf("t.xyz")));
  // Step 1 faults, so only step 0's frame exists. Its six rows are the square's taons plus taons
  // 10 and 11.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].rows.size(), 6u);
  // out.kvl is written even on a fault.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"in.kvl", "out.kvl", "t.xyz"}));
}

}  // namespace
}  // namespace kelvora::cli::testing
