#include "kelvora/checkpoint.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <limits>

#include "core/distinct_model.h"
#include "kelvora/png_file.h"

namespace kelvora {
namespace {

using testing::BitsOf;
using testing::DistinctModel;

// A checkpoint in which every field differs from its default, the next-step
// and view arrays included, which no configuration file would keep.
Checkpoint SampleCheckpoint() {
  Checkpoint c;
  c.State = DistinctModel();
  Extended next = -7.25L;
  for (auto* a : {&c.State.NextPosX, &c.State.NextPosY, &c.State.NextPosZ, &c.State.NextVelX,
                  &c.State.NextVelY, &c.State.NextVelZ, &c.State.SceneX, &c.State.SceneY,
                  &c.State.SceneZ}) {
    for (Extended& v : *a) v = (next -= 0.125L);
  }
  for (std::size_t i = 0; i < c.State.ConfigRecord.size(); ++i) {
    c.State.ConfigRecord[i] = static_cast<std::uint8_t>(i * 7);
  }
  c.Step = 123456789012LL;
  c.TargetStep = 200000000000LL;
  c.Cool = true;
  c.Fv = false;
  c.CheckpointEvery = 1000;
  c.Outputs = {{"trajectory", "/data/run.xyz", 987654321, 10}, {"log", "/data/run.csv", 42, 100},
               {"frames", "/data/frames", 0, 5}};
  c.FramesView = {0.25L, -1.5L, 3.0L, 47.125L, 641, 479, -12, 70000, true};
  return c;
}

template <class Array>
void ExpectSameBits(const Array& a, const Array& b, const char* name) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(BitsOf(a[i]), BitsOf(b[i])) << name << "[" << i << "]";
  }
}

TEST(Checkpoint, RoundTripKeepsEveryBit) {
  const Checkpoint c = SampleCheckpoint();
  const Checkpoint back = DecodeCheckpoint(EncodeCheckpoint(c));
  const Model& m = c.State;
  const Model& r = back.State;
  EXPECT_EQ(r.TaonCount, m.TaonCount);
  EXPECT_EQ(BitsOf(r.Dt), BitsOf(m.Dt));
  ExpectSameBits(r.GroupParams, m.GroupParams, "GroupParams");
  EXPECT_EQ(r.TaonPresent, m.TaonPresent);
  ExpectSameBits(r.PosX, m.PosX, "PosX");
  ExpectSameBits(r.VelZ, m.VelZ, "VelZ");
  ExpectSameBits(r.NextPosY, m.NextPosY, "NextPosY");
  ExpectSameBits(r.NextVelX, m.NextVelX, "NextVelX");
  ExpectSameBits(r.NextVelZ, m.NextVelZ, "NextVelZ");
  ExpectSameBits(r.SceneZ, m.SceneZ, "SceneZ");
  EXPECT_EQ(r.ConfigRecord, m.ConfigRecord);
  EXPECT_EQ(back.Step, c.Step);
  EXPECT_EQ(back.TargetStep, c.TargetStep);
  EXPECT_EQ(back.Cool, c.Cool);
  EXPECT_EQ(back.Fv, c.Fv);
  EXPECT_EQ(back.CheckpointEvery, c.CheckpointEvery);
  ASSERT_EQ(back.Outputs.size(), 3u);
  EXPECT_EQ(back.Outputs[0].Kind, "trajectory");
  EXPECT_EQ(back.Outputs[0].Path, "/data/run.xyz");
  EXPECT_EQ(back.Outputs[0].Length, 987654321u);
  EXPECT_EQ(back.Outputs[0].Every, 10);
  EXPECT_EQ(back.Outputs[1].Kind, "log");
  EXPECT_EQ(back.Outputs[1].Length, 42u);
  EXPECT_EQ(back.Outputs[2].Kind, "frames");
  const PictureView& v = back.FramesView;
  EXPECT_EQ(BitsOf(v.Theta), BitsOf(c.FramesView.Theta));
  EXPECT_EQ(BitsOf(v.Phi), BitsOf(c.FramesView.Phi));
  EXPECT_EQ(BitsOf(v.Psi), BitsOf(c.FramesView.Psi));
  EXPECT_EQ(BitsOf(v.Scale), BitsOf(c.FramesView.Scale));
  EXPECT_EQ(v.Width, 641);
  EXPECT_EQ(v.Height, 479);
  EXPECT_EQ(v.CenterX, -12);
  EXPECT_EQ(v.CenterY, 70000);
  EXPECT_TRUE(v.ShowNumbers);
}

// A view without a centre of its own stays one: the picture's middle
// follows its size.
TEST(Checkpoint, FramesViewWithoutACentreKeepsNone) {
  Checkpoint c = SampleCheckpoint();
  c.FramesView = PictureView{};
  const PictureView back = DecodeCheckpoint(EncodeCheckpoint(c)).FramesView;
  EXPECT_FALSE(back.CenterX.has_value());
  EXPECT_FALSE(back.CenterY.has_value());
  EXPECT_EQ(back.Width, DefaultSceneWidth);
  EXPECT_EQ(back.Height, DefaultSceneHeight);
  EXPECT_EQ(BitsOf(back.Scale), BitsOf(DefaultViewScale));
  EXPECT_FALSE(back.ShowNumbers);
}

TEST(Checkpoint, KeepsNanPayloadsExactly) {
  Checkpoint c = SampleCheckpoint();
  std::uint8_t odd[ExtendedBytes] = {1, 2, 3, 4, 5, 6, 7, 0xC0, 0xFF, 0x7F};  // a quiet NaN
  std::memcpy(&c.State.NextVelY[17], odd, ExtendedBytes);
  const Checkpoint back = DecodeCheckpoint(EncodeCheckpoint(c));
  EXPECT_EQ(std::memcmp(&back.State.NextVelY[17], odd, ExtendedBytes), 0);
}

// The bytes of the frames view at the end of a version-2 checkpoint: four
// reals, width, height, whether centred, the centre, numbers.
constexpr std::size_t FramesViewBytes = 4 * ExtendedBytes + 4 + 4 + 1 + 4 + 4 + 1;

void Reseal(std::string& bytes);

// A checkpoint written before frames had a view of their own still
// resumes, its frames in the default view.
TEST(Checkpoint, VersionOneReadsWithTheDefaultFramesView) {
  std::string bytes = EncodeCheckpoint(SampleCheckpoint());
  bytes.erase(bytes.size() - 4 - FramesViewBytes, FramesViewBytes);
  bytes[8] = 1;
  Reseal(bytes);
  const Checkpoint back = DecodeCheckpoint(bytes);
  EXPECT_EQ(back.Step, SampleCheckpoint().Step);
  ASSERT_EQ(back.Outputs.size(), 3u);
  EXPECT_EQ(back.FramesView.Width, DefaultSceneWidth);
  EXPECT_EQ(back.FramesView.Height, DefaultSceneHeight);
  EXPECT_EQ(BitsOf(back.FramesView.Scale), BitsOf(DefaultViewScale));
  EXPECT_EQ(BitsOf(back.FramesView.Theta), BitsOf(Extended(0)));
  EXPECT_FALSE(back.FramesView.CenterX.has_value());
  EXPECT_FALSE(back.FramesView.ShowNumbers);
}

// Replaces the trailing CRC so that a deliberate change inside passes the
// checksum and reaches the field checks.
void Reseal(std::string& bytes) {
  const auto crc = static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size() - 4)));
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
}

// Offset of the taon count: after the 8-byte signature and 4-byte version.
constexpr std::size_t TaonCountAt = 12;

struct DamageCase {
  const char* name;
  std::function<void(std::string&)> damage;
  const char* message;
};

const DamageCase DamageCases[] = {
    {"Empty", [](std::string& b) { b.clear(); }, "the file is not a Kelvora checkpoint"},
    {"AConfigurationFile", [](std::string& b) { b = std::string(ConfigRecordSize, '\x01'); },
     "the file is not a Kelvora checkpoint"},
    {"LineEndsConverted", [](std::string& b) { b.erase(5, 1); },
     "the file is not a Kelvora checkpoint"},
    {"NewerVersion",
     [](std::string& b) {
       b[8] = 3;
       Reseal(b);
     },
     "checkpoint format version 3 is not supported (this program reads versions 1 to 2)"},
    {"VersionZero",
     [](std::string& b) {
       b[8] = 0;
       Reseal(b);
     },
     "checkpoint format version 0 is not supported (this program reads versions 1 to 2)"},
    {"OneBitFlipped", [](std::string& b) { b[b.size() / 2] ^= 0x10; },
     "the checkpoint is damaged: its checksum does not match"},
    {"CutShort", [](std::string& b) { b.resize(b.size() - 100); },
     "the checkpoint is damaged: its checksum does not match"},
    {"CutToItsHeader", [](std::string& b) { b.resize(13); },
     "the checkpoint is damaged: it ends early"},
    {"ResealedAfterCutting",
     [](std::string& b) {
       b.resize(b.size() - 100);
       Reseal(b);
     },
     "the checkpoint is damaged: it ends early"},
    {"TooManyTaons",
     [](std::string& b) {
       b[TaonCountAt] = static_cast<char>(0xF4);
       b[TaonCountAt + 1] = 1;
       Reseal(b);
     },
     "the checkpoint is damaged: it holds a taon count of 500"},
    {"TrailingBytes",
     [](std::string& b) {
       b.insert(b.size() - 4, "xx");
       Reseal(b);
     },
     "the checkpoint is damaged: it holds bytes after its last field"},
    {"TooLarge", [](std::string& b) { b.resize(MaxCheckpointBytes + 1); },
     "the file is too large to be a Kelvora checkpoint"},
};

class CheckpointDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(CheckpointDamage, IsRefusedWithTheReason) {
  std::string bytes = EncodeCheckpoint(SampleCheckpoint());
  GetParam().damage(bytes);
  try {
    DecodeCheckpoint(bytes);
    FAIL() << "a damaged checkpoint was accepted";
  } catch (const CheckpointError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckpointDamage, ::testing::ValuesIn(DamageCases),
                         [](const auto& p) { return std::string(p.param.name); });

struct ImpossibleCase {
  const char* name;
  std::function<void(Checkpoint&)> change;
  const char* message;
};

const ImpossibleCase ImpossibleCases[] = {
    {"StepBeyondTarget", [](Checkpoint& c) { c.Step = c.TargetStep + 1; },
     "the checkpoint is damaged: it holds step 200000000001 of a run to step 200000000000"},
    {"NegativeStep", [](Checkpoint& c) { c.Step = -1; },
     "the checkpoint is damaged: it holds step -1 of a run to step 200000000000"},
    {"ZeroOutputInterval", [](Checkpoint& c) { c.Outputs[1].Every = 0; },
     "the checkpoint is damaged: it holds an output interval of 0"},
    {"LongPath", [](Checkpoint& c) { c.Outputs[0].Path = std::string(5000, 'a'); },
     "the checkpoint is damaged: it holds a path of 5000 bytes"},
    {"FrameWidthZero", [](Checkpoint& c) { c.FramesView.Width = 0; },
     "the checkpoint is damaged: it holds a frame size of 0x479"},
    {"FrameTooHigh", [](Checkpoint& c) { c.FramesView.Height = MaxPictureSide + 1; },
     "the checkpoint is damaged: it holds a frame size of 641x16385"},
    {"FramesScaleInfinite",
     [](Checkpoint& c) { c.FramesView.Scale = std::numeric_limits<Extended>::infinity(); },
     "the checkpoint is damaged: it holds a frames view that is not finite"},
    {"FramesAngleNan",
     [](Checkpoint& c) { c.FramesView.Psi = std::numeric_limits<Extended>::quiet_NaN(); },
     "the checkpoint is damaged: it holds a frames view that is not finite"},
};

class CheckpointImpossible : public ::testing::TestWithParam<ImpossibleCase> {};

TEST_P(CheckpointImpossible, IsRefusedEvenWithAGoodChecksum) {
  Checkpoint c = SampleCheckpoint();
  GetParam().change(c);
  try {
    DecodeCheckpoint(EncodeCheckpoint(c));
    FAIL() << "an impossible checkpoint was accepted";
  } catch (const CheckpointError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckpointImpossible, ::testing::ValuesIn(ImpossibleCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora
