// Pictures from the tool: `render` draws the taon image as the core's
// canvas does in the view its options name, and `run --frames` writes one
// picture per K steps, numbered on through a resume.

#include <sys/stat.h>

#include "cli_harness.h"
#include "common/png_pixels.h"
#include "kelvora/config_io.h"
#include "kelvora/number_text.h"
#include "kelvora/scene_picture.h"
#include "kelvora/view_fit.h"

namespace kelvora::cli::testing {
namespace {

using S = std::vector<std::string>;
using kelvora::testing::DecodePng;

// Every test here starts from in.kvl, a configuration made by RandomCloud.
class PictureTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    Save(RandomCloud(21, 100), "in.kvl");
  }
  // The pixels of the PNG file `name`; empty when it is missing or no PNG.
  std::vector<std::uint8_t> PixelsOf(const std::string& name) const {
    // A missing or broken file gives an empty vector, which never equals a drawn picture, so the
    // comparison below fails instead of crashing.
    const auto decoded = DecodePng(Slurp(PathOf(name)));
    return decoded ? decoded->rgb : std::vector<std::uint8_t>{};
  }
  // The expected pixels come straight from the core's DrawTaonPicture on the configuration as
  // loaded from the file, so the tool's output is held to the library's drawing bit for bit.
  std::vector<std::uint8_t> Expected(const std::string& name, const PictureView& view) const {
    return DrawTaonPicture(LoadConfiguration(PathOf(name)), view).Image().Rgb;
  }
  // A failing ASSERT here ends only this helper; the calling test goes on after the failure is
  // recorded.
  void ExpectRun(const S& args) const {
    const CliResult r = Cli(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
};

// ---- render ----

struct ViewCase {
  // options are appended after "render in.kvl out.png"; view is the PictureView they should give.
  const char* name;
  S options;
  PictureView view;
};

// Starts from a default PictureView and applies one change, so each case spells out only the
// fields that differ from the defaults.
PictureView With(void (*change)(PictureView&)) {
  PictureView v;
  change(v);
  return v;
}

// Angles are expected through ParseFloat with a '.' separator, the same parse the option text
// gets, so the long doubles match exactly; "2.5e0" checks exponent form, "--centre=-4000,9000" the
// joined form that keeps the minus sign from reading as an option, and "640X480" an upper-case X.
const ViewCase ViewCases[] = {
    {"Defaults", {}, PictureView{}},
    {"Theta", {"--theta", "0.35"}, With([](PictureView& v) { v.Theta = ParseFloat("0.35", '.'); })},
    {"Phi", {"--phi", "-1.2"}, With([](PictureView& v) { v.Phi = ParseFloat("-1.2", '.'); })},
    {"Psi", {"--psi", "2.5e0"}, With([](PictureView& v) { v.Psi = 2.5L; })},
    {"Scale", {"--scale", "333"}, With([](PictureView& v) { v.Scale = 333; })},
    {"Size", {"--size", "101x67"}, With([](PictureView& v) { v.Width = 101, v.Height = 67; })},
    {"Centre", {"--centre", "300,98"}, With([](PictureView& v) { v.CenterX = 300, v.CenterY = 98; })},
    {"FarCentre", {"--centre=-4000,9000"}, With([](PictureView& v) { v.CenterX = -4000, v.CenterY = 9000; })},
    {"Numbers", {"--numbers"}, With([](PictureView& v) { v.ShowNumbers = true; })},
    {"Everything",
     {"--theta", "0.1", "--phi", "0.2", "--psi", "0.3", "--scale", "80", "--size", "640X480", "--numbers"},
     With([](PictureView& v) {
       // Comma operators chain the assignments inside one expression statement.
       v.Theta = ParseFloat("0.1", '.'), v.Phi = ParseFloat("0.2", '.'), v.Psi = ParseFloat("0.3", '.');
       v.Scale = 80, v.Width = 640, v.Height = 480, v.ShowNumbers = true;
     })},
};

class RenderView : public PictureTest, public ::testing::WithParamInterface<ViewCase> {};

// Width and height are checked apart from the pixels, so a wrong size shows as a size failure and
// not only as a pixel mismatch.
TEST_P(RenderView, DrawsTheCoresPictureOfThatView) {
  S args = {"render", "in.kvl", "out.png"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  ExpectRun(args);
  const auto decoded = DecodePng(Slurp(PathOf("out.png")));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, GetParam().view.Width);
  EXPECT_EQ(decoded->height, GetParam().view.Height);
  EXPECT_EQ(decoded->rgb, Expected("in.kvl", GetParam().view));
}

INSTANTIATE_TEST_SUITE_P(Options, RenderView, ::testing::ValuesIn(ViewCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The view --fit gives `name`'s taons from `base` (angles and size).
PictureView Fitted(const Model& m, PictureView base) {
  // base, after FitView has worked on it, is the view the tool should draw; a fit that is not
  // Fitted records a failure but still returns that view.
  EXPECT_EQ(FitView(m, base).outcome, FitOutcome::Fitted);
  return base;
}

// base holds the angles, size and numbers flag the fit starts from; the fit sets scale and centre.
struct FitCase {
  const char* name;
  S options;
  PictureView base;
};

// The second case shows that --psi, --size and --numbers combine with --fit and are kept by it.
const FitCase FitCases[] = {
    {"Alone", {"--fit"}, PictureView{}},
    {"WithAnglesSizeAndNumbers",
     {"--fit", "--psi", "1.5", "--size", "64x48", "--numbers"},
     With([](PictureView& v) { v.Psi = 1.5L, v.Width = 64, v.Height = 48, v.ShowNumbers = true; })},
};

class RenderFit : public PictureTest, public ::testing::WithParamInterface<FitCase> {};

// A successful fit writes nothing to standard error, unlike the unfit cases below.
TEST_P(RenderFit, DrawsTheFittedView) {
  S args = {"render", "in.kvl", "out.png"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const CliResult r = Cli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const PictureView view = Fitted(LoadConfiguration(PathOf("in.kvl")), GetParam().base);
  EXPECT_EQ(PixelsOf("out.png"), Expected("in.kvl", view));
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderFit, ::testing::ValuesIn(FitCases),
                         [](const auto& p) { return std::string(p.param.name); });

// present is passed to `random --present`.
struct UnfitCase {
  const char* name;
  const char* present;  // taons of the random start
  const char* err;
};

// With nothing to fit the picture is the default view's, and says why.
class RenderUnfit : public PictureTest, public ::testing::WithParamInterface<UnfitCase> {};

// The expected view is the default with only the size changed, so the refused fit must have kept
// the default scale and centre.
TEST_P(RenderUnfit, KeepsTheDefaultViewAndSaysSo) {
  ExpectRun({"random", "few.kvl", "--seed", "3", "--present", GetParam().present});
  const CliResult r = Cli({"render", "few.kvl", "out.png", "--fit", "--size", "80x60"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, GetParam().err);
  PictureView view;
  view.Width = 80, view.Height = 60;
  EXPECT_EQ(PixelsOf("out.png"), Expected("few.kvl", view));
}

// Zero present taons and a single one get different reasons, though both keep the default view.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderUnfit,
    ::testing::Values(
        UnfitCase{"NoTaon", "0", "--fit: no taon is present; the default scale and centre are kept\n"},
        UnfitCase{"OneTaon", "1",
                  "--fit: every present taon is at one point; the default scale and centre are "
                  "kept\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// Two renders of one view must match byte for byte; the differing theta render shows that the
// comparison can fail at all.
TEST_F(PictureTest, RenderOfTheSameViewGivesTheSameBytes) {
  ExpectRun({"render", "in.kvl", "a.png", "--numbers"});
  ExpectRun({"render", "in.kvl", "b.png", "--numbers"});
  EXPECT_EQ(Slurp(PathOf("a.png")), Slurp(PathOf("b.png")));
  ExpectRun({"render", "in.kvl", "c.png", "--theta", "0.5"});
  EXPECT_NE(Slurp(PathOf("a.png")), Slurp(PathOf("c.png")));
}

// message need only appear somewhere in standard error; status 2 is the usage-mistake exit.
struct BadRenderCase {
  const char* name;
  S args;
  int status;
  const char* message;  // a part of standard error
};

// 16385 is refused as a width while 640 is taken; "0,5" is refused because numbers are read with a
// '.' separator only; FitWithCentre gives --fit last to show that order does not matter.
const BadRenderCase BadRenderCases[] = {
    {"SizeWithoutHeight", {"--size", "640"}, 2, "--size: '640' is not of the form 596x195"},
    {"SizeThreeSides", {"--size", "1x2x3"}, 2, "--size: '1x2x3' is not of the form 596x195"},
    {"SizeZero", {"--size", "0x10"}, 2, "--size"},
    {"SizeTooLarge", {"--size", "16385x10"}, 2, "--size"},
    {"SizeNotANumber", {"--size", "wxh"}, 2, "--size"},
    {"CentreOneNumber", {"--centre", "300"}, 2, "--centre: '300' is not of the form 300,98"},
    {"CentreTooFar", {"--centre", "1,99999999"}, 2, "--centre"},
    {"ThetaNotANumber", {"--theta", "half"}, 2, "--theta: 'half' is not a valid floating point value"},
    {"ScaleInfinite", {"--scale", "inf"}, 2, "--scale: 'inf' is not a finite number"},
    {"PhiNan", {"--phi", "nan"}, 2, "--phi: 'nan' is not a finite number"},
    {"CommaDecimal", {"--psi", "0,5"}, 2, "--psi"},
    {"UnknownOption", {"--zoom", "3"}, 2, "--zoom"},
    {"FitWithScale", {"--fit", "--scale", "3"}, 2, "--fit and --scale cannot be given together"},
    {"FitWithCentre", {"--centre", "1,2", "--fit"}, 2, "--fit and --centre cannot be given together"},
    {"FitTakesNoValue", {"--fit=yes"}, 2, "option '--fit' takes no value"},
};

class RenderRefuses : public PictureTest, public ::testing::WithParamInterface<BadRenderCase> {};

// A refused option must stop the command before out.png is created.
TEST_P(RenderRefuses, BadOptionsWriteNothing) {
  S args = {"render", "in.kvl", "out.png"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const CliResult r = Cli(args);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("usage: kelvora-cli render"), std::string::npos) << r.err;
  EXPECT_FALSE(Exists("out.png"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderRefuses, ::testing::ValuesIn(BadRenderCases),
                         [](const auto& p) { return std::string(p.param.name); });

// File errors exit with 1 and name the path as it was given; a usage mistake such as OUT being IN
// exits with 2.
TEST_F(PictureTest, RenderFileErrorsNameTheFile) {
  CliResult r = Cli({"render", "missing.kvl", "out.png"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: missing.kvl: File not found.\n");
  r = Cli({"render", "in.kvl", "none/out.png"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: none/out.png: File not found.\n");
  // kept.png is made read-only so that the render must fail to open it and leave "earlier" in
  // place.
  Put(PathOf("kept.png"), "earlier");
  ::chmod(PathOf("kept.png").c_str(), 0444);
  r = Cli({"render", "in.kvl", "kept.png"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: kept.png: File access denied.\n");
  EXPECT_EQ(Slurp(PathOf("kept.png")), "earlier");
  r = Cli({"render", "in.kvl", "in.kvl"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("IN.kvl and OUT.png name the same file"), std::string::npos) << r.err;
  // After all four failures the folder holds only what the test put there.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"in.kvl", "kept.png"}));
}

// ---- run --frames ----

// Frame n of a run shows the state after n x K steps: the same picture
// render draws of the configuration a run of that many steps leaves.
TEST_F(PictureTest, FramesShowEveryKthStepNumberedFromZero) {
  // The frames folder is made beforehand; the MissingFolder case below shows that the tool does
  // not create it.
  std::filesystem::create_directory(PathOf("frames"));
  // With 7 steps and a frame every 3, frames fall at steps 0, 3 and 6; step 9 is past the end, so
  // there are three frames.
  ExpectRun({"run", "in.kvl", "out.kvl", "--steps", "7", "--frames", "frames", "--frames-every", "3",
             "--quiet"});
  // Frames go only into their folder; nothing else is added beside OUT.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"frames", "in.kvl", "out.kvl"}));
  std::vector<std::string> frames;
  for (const auto& e : std::filesystem::directory_iterator(PathOf("frames"))) {
    frames.push_back(e.path().filename().string());
  }
  // directory_iterator gives no order, so the names are sorted before comparing.
  std::sort(frames.begin(), frames.end());
  EXPECT_EQ(frames, (S{"frame_000000.png", "frame_000001.png", "frame_000002.png"}));
  // Frame n must equal a fresh run of 3n steps drawn in the default view, which needs runs to be
  // repeatable; n = 0 is a run of zero steps, the start itself.
  for (int n = 0; n < 3; ++n) {
    const std::string state = "step" + std::to_string(3 * n) + ".kvl";
    ExpectRun({"run", "in.kvl", state, "--steps", std::to_string(3 * n), "--quiet"});
    EXPECT_EQ(PixelsOf("frames/frame_00000" + std::to_string(n) + ".png"), Expected(state, PictureView{}))
        << "frame " << n;
  }
  // Frames 0 and 2 must differ, showing that the steps moved the taons and the checks above are
  // not all of one picture.
  EXPECT_NE(PixelsOf("frames/frame_000000.png"), PixelsOf("frames/frame_000002.png"));
}

// Without --frames-every a frame is written after every step, plus frame 0 for the start: 2 steps
// give three frames; the trailing slash in "f/" is accepted.
TEST_F(PictureTest, FramesEveryStepByDefault) {
  std::filesystem::create_directory(PathOf("f"));
  ExpectRun({"run", "in.kvl", "out.kvl", "--steps", "2", "--frames", "f/", "--quiet"});
  for (const char* name : {"f/frame_000000.png", "f/frame_000001.png", "f/frame_000002.png"}) {
    EXPECT_FALSE(PixelsOf(name).empty()) << name;
  }
  EXPECT_FALSE(Exists("f/frame_000003.png"));
}

// The frames take render's view options; --fit fits the start and keeps
// that view for every later frame.
class FramesView : public PictureTest, public ::testing::WithParamInterface<FitCase> {};

// 4 steps with a frame every 2 give frames 0, 1 and 2 at steps 0, 2 and 4.
TEST_P(FramesView, EveryFrameInTheViewOfTheOptions) {
  std::filesystem::create_directory(PathOf("frames"));
  S args = {"run", "in.kvl", "out.kvl", "--steps", "4", "--frames", "frames", "--frames-every", "2",
            "--quiet"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  ExpectRun(args);
  // With --fit the expected view is fitted once to the start in.kvl and then used for every frame,
  // not refitted to each later state.
  const bool fit = std::find(args.begin(), args.end(), "--fit") != args.end();
  const PictureView view =
      fit ? Fitted(LoadConfiguration(PathOf("in.kvl")), GetParam().base) : GetParam().base;
  for (int n = 0; n <= 2; ++n) {
    const std::string state = "step" + std::to_string(2 * n) + ".kvl";
    ExpectRun({"run", "in.kvl", state, "--steps", std::to_string(2 * n), "--quiet"});
    EXPECT_EQ(PixelsOf("frames/frame_00000" + std::to_string(n) + ".png"), Expected(state, view))
        << "frame " << n;
  }
}

// The two fit cases are reused, plus one that sets every view option by hand, including the centre
// that --fit would refuse.
const FitCase FrameViewCases[] = {
    FitCases[0],
    FitCases[1],
    {"NoFit",
     {"--theta", "0.35", "--scale", "60", "--size", "101x67", "--centre", "40,30", "--numbers"},
     With([](PictureView& v) {
       v.Theta = ParseFloat("0.35", '.'), v.Scale = 60, v.Width = 101, v.Height = 67;
       v.CenterX = 40, v.CenterY = 30, v.ShowNumbers = true;
     })},
};

INSTANTIATE_TEST_SUITE_P(Cases, FramesView, ::testing::ValuesIn(FrameViewCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The view is part of the run: a resume draws its frames in it, the view
// options cannot change it, and the split run's frames are the unbroken one's.
TEST_F(PictureTest, ResumeKeepsTheFramesView) {
  // whole runs 6 steps at once; split runs 2, checkpoints, and is resumed for 4 more, so both
  // should end with frames 0 to 6.
  for (const char* dir : {"whole", "split"}) std::filesystem::create_directory(PathOf(dir));
  const S view = {"--fit", "--theta", "0.6", "--size", "99x41"};
  S whole = {"run", "in.kvl", "whole.kvl", "--steps", "6", "--frames", "whole", "--quiet"};
  whole.insert(whole.end(), view.begin(), view.end());
  ExpectRun(whole);
  S split = {"run", "in.kvl", "split.kvl", "--steps", "2", "--frames", "split", "--quiet",
             "--checkpoint", "c.ckpt"};
  split.insert(split.end(), view.begin(), view.end());
  ExpectRun(split);
  // The resume gets no view options, so its frames can match only if the view was kept with the
  // checkpoint.
  ExpectRun({"resume", "c.ckpt", "split.kvl", "--steps", "4", "--quiet"});
  for (int n = 0; n <= 6; ++n) {
    // The name is built by appending one digit, so it holds only for n up to 9.
    const std::string name = "/frame_00000" + std::to_string(n) + ".png";
    ASSERT_TRUE(Exists("split" + name)) << name;
    EXPECT_EQ(Slurp(PathOf("split" + name)), Slurp(PathOf("whole" + name))) << name;
  }
  // Each view option is refused on resume with status 2, since the view is fixed by the
  // checkpoint.
  for (const S& option : {S{"--theta", "1"}, S{"--fit"}, S{"--size", "10x10"}, S{"--numbers"}}) {
    S args = {"resume", "c.ckpt", "x.kvl"};
    args.insert(args.end(), option.begin(), option.end());
    const CliResult r = Cli(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(option[0] + " cannot be used with resume"), std::string::npos) << r.err;
  }
}

// A resumed run numbers on, and frames after its checkpoint that an earlier
// continuation already wrote come out the same again.
TEST_F(PictureTest, ResumeContinuesTheFramesOfTheUnbrokenRun) {
  // The whole run makes a frame every 2 steps over 12, frames 0 to 6; the split run stops at step
  // 4 after frames 0 to 2.
  for (const char* dir : {"whole", "split"}) std::filesystem::create_directory(PathOf(dir));
  ExpectRun({"run", "in.kvl", "whole.kvl", "--steps", "12", "--frames", "whole", "--frames-every", "2",
             "--quiet"});
  ExpectRun({"run", "in.kvl", "split.kvl", "--steps", "4", "--frames", "split", "--frames-every", "2",
             "--checkpoint", "c.ckpt", "--quiet"});
  // The checkpoint at step 4 is copied before the first resume, so that a later continuation can
  // start from step 4 again.
  std::filesystem::copy_file(PathOf("c.ckpt"), PathOf("early.ckpt"));
  // This resume goes to step 8 and writes frames 3 and 4.
  ExpectRun({"resume", "c.ckpt", "split.kvl", "--steps", "4", "--quiet"});
  const std::string frame4 = Slurp(PathOf("split/frame_000004.png"));
  // Resuming the step-4 copy for 8 steps writes frames 3 to 6, so frame 4 is written a second time
  // and must come out as before.
  ExpectRun({"resume", "early.ckpt", "split.kvl", "--steps", "8", "--quiet"});
  EXPECT_EQ(Slurp(PathOf("split/frame_000004.png")), frame4);
  for (int n = 0; n <= 6; ++n) {
    const std::string name = "/frame_00000" + std::to_string(n) + ".png";
    ASSERT_TRUE(Exists("split" + name)) << name;
    EXPECT_EQ(Slurp(PathOf("split" + name)), Slurp(PathOf("whole" + name))) << name;
  }
  // 12 steps at every 2 end with frame 6.
  EXPECT_FALSE(Exists("split/frame_000007.png"));
  // The frames folder, like the view, belongs to the checkpoint and cannot be changed on resume.
  const CliResult r = Cli({"resume", "c.ckpt", "x.kvl", "--frames", "other"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--frames cannot be used with resume"), std::string::npos) << r.err;
}

// err must begin standard error; some cases give only its start.
struct BadFramesCase {
  const char* name;
  S options;
  int status;
  const char* err;
};

// FolderIsAFile checks only up to the path, without the reason that follows it.
const BadFramesCase BadFramesCases[] = {
    {"MissingFolder", {"--frames", "none"}, 1, "kelvora-cli: none/frame_000000.png: File not found.\n"},
    {"FolderIsAFile", {"--frames", "plain"}, 1, "kelvora-cli: plain/frame_000000.png: "},
    {"FirstFrameWriteProtected", {"--frames", "ro"}, 1,
     "kelvora-cli: ro/frame_000000.png: File access denied.\n"},
    {"EveryWithoutFrames", {"--frames-every", "2"}, 2, "kelvora-cli: --frames-every needs --frames\n"},
    {"EveryZero", {"--frames", "ok", "--frames-every", "0"}, 2, "kelvora-cli: --frames-every"},
    {"FramesIsIn", {"--frames", "in.kvl"}, 2, "kelvora-cli: IN.kvl and --frames name the same file"},
    {"FramesIsOut", {"--frames", "out.kvl"}, 2, "kelvora-cli: OUT.kvl and --frames name the same file"},
    {"ViewWithoutFrames", {"--theta", "1"}, 2, "kelvora-cli: --theta needs --frames\n"},
    {"FitWithoutFrames", {"--fit"}, 2, "kelvora-cli: --fit needs --frames\n"},
    {"FitWithScale", {"--frames", "ok", "--fit", "--scale", "9"}, 2,
     "kelvora-cli: --fit and --scale cannot be given together\n"},
    {"BadFrameSize", {"--frames", "ok", "--size", "0x5"}, 2, "kelvora-cli: --size must be at least 1\n"},
};

class FramesRefused : public PictureTest, public ::testing::WithParamInterface<BadFramesCase> {};

// Checked before the first step, so that a long run cannot fail at its end.
TEST_P(FramesRefused, BeforeTheFirstStep) {
  // ro holds a write-protected first frame, ok is an empty folder, and plain is a file where a
  // folder is expected.
  for (const char* dir : {"ro", "ok"}) std::filesystem::create_directory(PathOf(dir));
  Put(PathOf("plain"), "a file");
  Put(PathOf("ro/frame_000000.png"), "keep");
  ::chmod(PathOf("ro/frame_000000.png").c_str(), 0444);
  // With two billion steps, a check made only after stepping would not finish in time; the refusal
  // has to come first.
  S args = {"run", "in.kvl", "out.kvl", "--steps", "2000000000", "--quiet"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const CliResult r = Cli(args);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_TRUE(r.err.starts_with(GetParam().err)) << r.err;
  // No OUT, no frame in ok, and the protected frame unchanged: nothing was written before the
  // refusal.
  EXPECT_FALSE(Exists("out.kvl"));
  EXPECT_TRUE(std::filesystem::is_empty(PathOf("ok")));
  EXPECT_EQ(Slurp(PathOf("ro/frame_000000.png")), "keep");
}

INSTANTIATE_TEST_SUITE_P(Cases, FramesRefused, ::testing::ValuesIn(BadFramesCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora::cli::testing
