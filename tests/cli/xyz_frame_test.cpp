// One trajectory frame read back field by field: every number exact, one
// species per colour group, unit masses, momenta equal to the velocities,
// and the settings of the run on the comment line.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <sstream>

#include "cli/config/config_fields.h"
#include "cli_harness.h"
#include "kelvora/extended_text.h"
#include "kelvora/xyz_frame.h"

namespace kelvora::cli::testing {
namespace {

// Fields of one frame as Parse reads it back: the count from the first line, each key=value word
// of the second line, and every later line split on whitespace into its cells.
struct ParsedFrame {
  int count = 0;
  std::map<std::string, std::string> keys;  // comment line, pbc aside
  std::vector<std::vector<std::string>> rows;
};

// The closing words the comment line must end with; Parse checks for them and strips them before
// splitting the rest, so they never reach keys.
constexpr char Pbc[] = " pbc=\"F F F\"";

// Reads the first line as the count and the second as the comment line; a key seen twice makes
// emplace return false and fails the test. Every later line becomes a row, so a blank line among
// them would give an empty row and fail the row-size check.
ParsedFrame Parse(const std::string& text) {
  std::istringstream in(text);
  ParsedFrame f;
  std::string line;
  std::getline(in, line);
  f.count = std::stoi(line);
  std::getline(in, line);
  EXPECT_TRUE(line.ends_with(Pbc)) << line;
  std::istringstream words(line.substr(0, line.size() - std::string(Pbc).size()));
  for (std::string word; words >> word;) {
    const std::size_t eq = word.find('=');
    EXPECT_NE(eq, std::string::npos) << word;
    EXPECT_TRUE(f.keys.emplace(word.substr(0, eq), word.substr(eq + 1)).second) << word;
  }
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    f.rows.emplace_back(std::istream_iterator<std::string>(cells),
                        std::istream_iterator<std::string>());
  }
  return f;
}

// Three present taons per group, odd numbers and values a rounding would
// change, and an absent slot that must not appear.
Model FrameSample() {
  // Starts from the easy square's taons, then clears slot 2 so the frame must skip an absent slot.
  Model m = EasySquare();
  m.TaonPresent[2] = 0;
  // Thirds and sevenths have no finite decimal form, and the huge, tiny and denormal values sit
  // far from ordinary magnitudes, so only an exact decimal rendering reads back to the same bits;
  // -0.0 checks that the sign of zero survives.
  PlaceTaon(m, 60, 1.0L / 3, -2.5e-7L, 1e300L, 0.1L, -0.2L, 1.0L / 7);
  PlaceTaon(m, 80, -0.0L, 7, 8, -1e-4000L, 0, 3);
  PlaceTaon(m, 81, 2, 3, 4, 5, 6, std::numeric_limits<Extended>::denorm_min());
  PlaceTaon(m, 100, 1, 1, 1, -1, -1, -1);
  // Dt and three group parameters get values that likewise need every digit; the comment-line test
  // reads each back and compares bits.
  m.Dt = 0.002L;
  m.GroupParams[A2] = -0.25L;
  m.GroupParams[G3] = 1.5e20L;
  m.GroupParams[C1] = 1.0L / 3;
  return m;
}

// One combination of the two run options and the letters the comment line must show for them.
struct OptionCase {
  bool cool, fv;
  const char* coolText;
  const char* fvText;
};

class XyzFrameOf : public ::testing::TestWithParam<OptionCase> {};

TEST_P(XyzFrameOf, CarriesTheRunsSettingsOnTheCommentLine) {
  const OptionCase& c = GetParam();
  const Model m = FrameSample();
  // The step number and both options go onto the comment line; the two other StepOptions fields
  // are left at zero and false.
  const ParsedFrame f = Parse(XyzFrame(m, 12345, StepOptions{c.cool, c.fv, 0, false}));
  EXPECT_EQ(f.keys.at("Properties"),
            "species:S:1:pos:R:3:id:I:1:group:I:1:masses:R:1:momenta:R:3:velo:R:3");
  EXPECT_EQ(f.keys.at("step"), "12345");
  EXPECT_EQ(f.keys.at("Cool"), c.coolText);
  EXPECT_EQ(f.keys.at("FV"), c.fvText);
  EXPECT_TRUE(SameBits(ExtendedFromDecimal(f.keys.at("dt")), m.Dt));
  for (int p = 0; p < ParamCount; ++p) {
    EXPECT_TRUE(SameBits(ExtendedFromDecimal(f.keys.at(ParamName(p))), m.GroupParams[p]))
        << ParamName(p);
  }
  // Properties, step, Cool, FV and dt make five keys; with one key per group parameter, nothing
  // else may appear.
  EXPECT_EQ(f.keys.size(), 5u + ParamCount);
}

// All four Cool/FV combinations, each test named by its letters, e.g. CoolTFvF.
INSTANTIATE_TEST_SUITE_P(Options, XyzFrameOf,
                         ::testing::Values(OptionCase{false, true, "F", "T"},
                                           OptionCase{true, true, "T", "T"},
                                           OptionCase{false, false, "F", "F"},
                                           OptionCase{true, false, "T", "F"}),
                         [](const auto& p) {
                           return std::string("Cool") + p.param.coolText + "Fv" + p.param.fvText;
                         });

TEST(XyzFrame, RowsHoldEveryPresentTaonExactlyWithItsGroupsSpecies) {
  const Model m = FrameSample();
  const ParsedFrame f = Parse(XyzFrame(m, 0, StepOptions{}));
  std::vector<int> expectedIds;
  // Slots run from 1 to MaxTaons, and the rows must follow them in that order, skipping absent
  // ones.
  for (int i = 1; i <= MaxTaons; ++i) {
    if (m.TaonPresent[i]) expectedIds.push_back(i);
  }
  ASSERT_EQ(f.count, static_cast<int>(expectedIds.size()));
  ASSERT_EQ(f.rows.size(), expectedIds.size());
  // Group 1 is species F, group 2 is S and group 3 is O.
  const std::map<int, std::string> speciesOfGroup = {{1, "F"}, {2, "S"}, {3, "O"}};
  for (std::size_t r = 0; r < f.rows.size(); ++r) {
    const std::vector<std::string>& row = f.rows[r];
    // 13 cells follow Properties: species, three positions, id, group, mass, three momenta, three
    // velocities, so cells 7..9 are momenta and 10..12 velo.
    ASSERT_EQ(row.size(), 13u);
    const int i = expectedIds[r];
    SCOPED_TRACE("taon " + std::to_string(i));
    EXPECT_EQ(row[4], std::to_string(i));
    EXPECT_EQ(row[5], std::to_string(GroupOf(m, i)));
    EXPECT_EQ(row[0], speciesOfGroup.at(GroupOf(m, i)));
    // Every mass is printed as exactly 1.
    EXPECT_EQ(row[6], "1");
    const Extended position[] = {m.PosX[i], m.PosY[i], m.PosZ[i]};
    const Extended velocity[] = {m.VelX[i], m.VelY[i], m.VelZ[i]};
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(SameBits(ExtendedFromDecimal(row[1 + k]), position[k])) << row[1 + k];
      EXPECT_TRUE(SameBits(ExtendedFromDecimal(row[7 + k]), velocity[k])) << row[7 + k];
      // Momenta are compared with the velocities above, so equal text here makes velo exact too.
      EXPECT_EQ(row[10 + k], row[7 + k]) << "velo equals momenta";
    }
  }
}

// With no present taon, the frame is the count 0 and the comment line, each ending in a newline,
// and nothing after.
TEST(XyzFrame, AFrameWithoutPresentTaonsIsJustItsTwoLines) {
  Model m = EasySquare();
  for (int i = 1; i <= MaxTaons; ++i) m.TaonPresent[i] = 0;
  const std::string text = XyzFrame(m, 7, StepOptions{});
  EXPECT_TRUE(text.starts_with("0\nProperties=")) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

}  // namespace
}  // namespace kelvora::cli::testing
