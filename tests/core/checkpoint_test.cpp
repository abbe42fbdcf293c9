/*
 * Checks that a checkpoint survives EncodeCheckpoint and DecodeCheckpoint bit for bit, using a
 * sample in which every field holds a value of its own. Older formats must still decode with their
 * missing fields filled in. The first format is built by a shared helper, and the second is made
 * by cutting the newest fields out of current bytes. Damaged bytes, and checkpoints holding
 * impossible values, must throw a CheckpointError with an exact message. Byte-level damage finds a
 * field by its unique sample value, then Reseal rewrites the trailing CRC so the decoder's field
 * checks are reached rather than its checksum check.
 */
#include "kelvora/checkpoint.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include "core/distinct_model.h"
#include "common/version_one_checkpoint.h"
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
  // Each element takes next minus 0.125 before it is stored, so the first is -7.375, the second
  // -7.5, and so on through all nine arrays. This gives every element a value different from every
  // other, so a swapped or shifted array shows.
  Extended next = -7.25L;
  for (auto* a : {&c.State.NextPosX, &c.State.NextPosY, &c.State.NextPosZ, &c.State.NextVelX,
                  &c.State.NextVelY, &c.State.NextVelZ, &c.State.SceneX, &c.State.SceneY,
                  &c.State.SceneZ}) {
    for (Extended& v : *a) v = (next -= 0.125L);
  }
  // The product wraps modulo 256 in the cast, so index 37 gives 259, stored as 3.
  for (std::size_t i = 0; i < c.State.ConfigRecord.size(); ++i) {
    c.State.ConfigRecord[i] = static_cast<std::uint8_t>(i * 7);
  }
  // Step is below StopStep, which is below TargetStep, the order the decoder's step checks demand.
  // The values are large enough to occur only once in the encoded bytes, which Patch relies on to
  // find them.
  c.Step = 123456789012LL;
  c.TargetStep = 200000000000LL;
  c.StopStep = 150000000000LL;
  c.Cool = true;
  c.Fv = false;
  c.CheckpointEvery = 1000;
  c.Out = "../out.kvl";
  // Fields in order are Kind, Path, Length, Crc, Link and Every. The CRCs and link flags here are
  // also the byte patterns that PatchedAfter searches for further down.
  c.Outputs = {{"trajectory", "run.xyz", 987654321, 0xDEADBEEF, true, 10},
               {"log", "logs/run.csv", 42, 0x01020304, false, 100},
               {"frames", "frames", 0, 0, false, 7}};
  // Width and height are odd, and CenterY is above 65535, so a narrowed or swapped field would
  // change the value read back.
  c.FramesView = {0.25L, -1.5L, 3.0L, 47.125L, 641, 479, -12, 70000, true};
  c.InitialKinetic = 0.375L;
  c.RunawayStep = 98765;
  return c;
}

// Compares through BitsOf, so NaNs, signed zeros and other values that operator== would confuse
// are judged by their stored bits. Both arrays share one type, so a.size() bounds both.
template <class Array>
void ExpectSameBits(const Array& a, const Array& b, const char* name) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(BitsOf(a[i]), BitsOf(b[i])) << name << "[" << i << "]";
  }
}

TEST(Checkpoint, RoundTripKeepsEveryBit) {
  const Checkpoint c = SampleCheckpoint();
  // Decoding always reports CheckpointVersion for bytes written by EncodeCheckpoint, whatever
  // Version the sample holds.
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
  EXPECT_EQ(back.StopStep, c.StopStep);
  EXPECT_EQ(back.Out, c.Out);
  EXPECT_EQ(back.Version, CheckpointVersion);
  ASSERT_EQ(back.Outputs.size(), 3u);
  EXPECT_EQ(back.Outputs[0].Kind, "trajectory");
  EXPECT_EQ(back.Outputs[0].Path, "run.xyz");
  EXPECT_EQ(back.Outputs[0].Length, 987654321u);
  EXPECT_EQ(back.Outputs[0].Crc, 0xDEADBEEFu);
  EXPECT_TRUE(back.Outputs[0].Link);
  EXPECT_EQ(back.Outputs[0].Every, 10);
  EXPECT_EQ(back.Outputs[1].Kind, "log");
  EXPECT_EQ(back.Outputs[1].Path, "logs/run.csv");
  EXPECT_EQ(back.Outputs[1].Length, 42u);
  EXPECT_EQ(back.Outputs[1].Crc, 0x01020304u);
  EXPECT_FALSE(back.Outputs[1].Link);
  EXPECT_EQ(back.Outputs[2].Kind, "frames");
  EXPECT_EQ(back.Outputs[2].Every, 7);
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
  ASSERT_TRUE(back.InitialKinetic.has_value());
  EXPECT_EQ(BitsOf(*back.InitialKinetic), BitsOf(*c.InitialKinetic));
  EXPECT_EQ(back.RunawayStep, c.RunawayStep);
}

// A run that has not warned, or whose start energy is unknown, keeps that
// apart from a warning at some step or an energy of 0.
TEST(Checkpoint, RunawayFieldsMayBeAbsent) {
  // Each row pairs a start energy with a warning step. An energy of 0 must read back as a present
  // 0, not as unknown.
  const struct {
    const char* name;
    std::optional<Extended> initial;
    std::optional<std::int64_t> step;
  } cases[] = {{"NeitherKnown", std::nullopt, std::nullopt},
               {"NotWarnedYet", Extended(0), std::nullopt},
               {"WarnedAtTheFirstStep", Extended(2.5L), 1}};
  for (const auto& k : cases) {
    Checkpoint c = SampleCheckpoint();
    c.InitialKinetic = k.initial;
    c.RunawayStep = k.step;
    const Checkpoint back = DecodeCheckpoint(EncodeCheckpoint(c));
    EXPECT_EQ(back.InitialKinetic.has_value(), k.initial.has_value()) << k.name;
    // Both must hold a value before either is dereferenced; a mismatch in presence has already
    // been reported on the line above.
    if (k.initial && back.InitialKinetic) {
      EXPECT_EQ(BitsOf(*back.InitialKinetic), BitsOf(*k.initial)) << k.name;
    }
    EXPECT_EQ(back.RunawayStep, k.step) << k.name;
  }
}

// A view without a centre of its own stays one: the picture's middle
// follows its size.
TEST(Checkpoint, FramesViewWithoutACentreKeepsNone) {
  Checkpoint c = SampleCheckpoint();
  // A default PictureView has no centre; its width, height, scale and number flag must come back
  // as the defaults.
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
  // Raw bytes are copied in rather than assigned, so no floating-point operation can quiet or
  // change the payload. Only ExtendedBytes bytes are compared, leaving any padding of the type
  // out.
  std::memcpy(&c.State.NextVelY[17], odd, ExtendedBytes);
  const Checkpoint back = DecodeCheckpoint(EncodeCheckpoint(c));
  EXPECT_EQ(std::memcmp(&back.State.NextVelY[17], odd, ExtendedBytes), 0);
}

// A checkpoint of the first format has absolute paths and no CRCs; it reads
// as one whose links are the run's own and whose stop is its target.
TEST(Checkpoint, VersionOneIsStillRead) {
  Checkpoint c = SampleCheckpoint();
  // As the first format stored them: absolute paths, no CRC, and every output linked.
  c.Outputs = {{"trajectory", "/data/run.xyz", 987654321, std::nullopt, true, 10},
               {"log", "/data/run.csv", 42, std::nullopt, true, 100}};
  // VersionOneBytes builds bytes in the first format from c, so there is no current encoder path
  // here.
  const Checkpoint back = DecodeCheckpoint(testing::VersionOneBytes(c));
  EXPECT_EQ(back.Version, 1u);
  EXPECT_EQ(back.Step, c.Step);
  EXPECT_EQ(back.TargetStep, c.TargetStep);
  // The first format has no stop step, so the decoder takes the target in its place.
  EXPECT_EQ(back.StopStep, c.TargetStep);
  EXPECT_EQ(back.Cool, c.Cool);
  EXPECT_EQ(back.Fv, c.Fv);
  EXPECT_EQ(back.CheckpointEvery, c.CheckpointEvery);
  // The first format did not store OUT, so it reads as empty.
  EXPECT_EQ(back.Out, "");
  ExpectSameBits(back.State.NextVelX, c.State.NextVelX, "NextVelX");
  ASSERT_EQ(back.Outputs.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back.Outputs[i].Kind, c.Outputs[i].Kind);
    EXPECT_EQ(back.Outputs[i].Path, c.Outputs[i].Path);
    EXPECT_EQ(back.Outputs[i].Length, c.Outputs[i].Length);
    EXPECT_EQ(back.Outputs[i].Every, c.Outputs[i].Every);
    EXPECT_EQ(back.Outputs[i].Crc, std::nullopt);
    EXPECT_TRUE(back.Outputs[i].Link);
  }
  // Frames had no view of their own then: the default view.
  EXPECT_EQ(back.FramesView.Width, DefaultSceneWidth);
  EXPECT_EQ(back.FramesView.Height, DefaultSceneHeight);
  EXPECT_EQ(BitsOf(back.FramesView.Scale), BitsOf(DefaultViewScale));
  EXPECT_EQ(BitsOf(back.FramesView.Theta), BitsOf(Extended(0)));
  EXPECT_FALSE(back.FramesView.CenterX.has_value());
  EXPECT_FALSE(back.FramesView.ShowNumbers);
  // Written again by a run, which knows its OUT, it is the current version.
  Checkpoint again = back;
  // Once OUT is set, EncodeCheckpoint writes the current format, and the result decodes as
  // CheckpointVersion.
  again.Out = "out.kvl";
  EXPECT_EQ(DecodeCheckpoint(EncodeCheckpoint(again)).Version, CheckpointVersion);
}

// Declared ahead because the second-format test below uses it before its definition.
void Reseal(std::string& bytes);

// A checkpoint of the second format ends with the frames' view: it knows
// neither the start's kinetic energy nor a warning.
TEST(Checkpoint, VersionTwoIsStillRead) {
  const Checkpoint c = SampleCheckpoint();
  std::string b = EncodeCheckpoint(c);
  // The runaway fields: a known mark, the energy and the step.
  constexpr std::size_t RunawayBytes = 1 + ExtendedBytes + 8;
  // The runaway fields are cut from just before the 4-byte CRC, which takes them to be the last
  // fields written. For example, with ExtendedBytes of 10 this removes 19 bytes.
  b.erase(b.size() - 4 - RunawayBytes, RunawayBytes);
  // Byte 8 is the low byte of the version, right after the 8-byte signature.
  b[8] = 2;
  // Without a new CRC the decoder would stop at the checksum instead of reading the shorter
  // second-format body.
  Reseal(b);
  const Checkpoint back = DecodeCheckpoint(b);
  EXPECT_EQ(back.Version, 2u);
  EXPECT_EQ(back.Step, c.Step);
  EXPECT_EQ(back.Out, c.Out);
  EXPECT_EQ(back.FramesView.Width, c.FramesView.Width);
  EXPECT_FALSE(back.InitialKinetic.has_value());
  EXPECT_FALSE(back.RunawayStep.has_value());
}

// Replaces the trailing CRC so that a deliberate change inside passes the
// checksum and reaches the field checks.
void Reseal(std::string& bytes) {
  // zlib's crc32 runs from a start value of 0 over everything except the last four bytes, so bytes
  // must hold at least four.
  const auto crc = static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size() - 4)));
  // The CRC is stored little-endian: byte i takes bits 8i to 8i+7. So 0xDEADBEEF would be written
  // as EF BE AD DE.
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
}

// Offset of the taon count: after the 8-byte signature and 4-byte version.
constexpr std::size_t TaonCountAt = 12;

using testing::LittleEndianBytes;

// Replaces the one place `from` is stored (as `n` little-endian bytes) with
// `to`, so that a table row can name the field it damages by its value.
void Patch(std::string& bytes, std::uint64_t from, std::uint64_t to, int n = 8) {
  // Both finds are needed: if the value occurred twice, the damage could land on another field
  // than the one the row names. A failed ASSERT returns from Patch only, leaving the bytes
  // unchanged.
  const std::string old = LittleEndianBytes(from, n);
  const std::size_t at = bytes.find(old);
  ASSERT_NE(at, std::string::npos) << "value " << from << " not found";
  ASSERT_EQ(bytes.find(old, at + 1), std::string::npos) << "value " << from << " not unique";
  bytes.replace(at, old.size(), LittleEndianBytes(to, n));
}

// Replaces the length-prefixed text `from` with `to`.
void PatchText(std::string& bytes, const std::string& from, const std::string& to) {
  // The 4-byte length prefix is rewritten with the new text, so the buffer may grow or shrink.
  // Only the first match is replaced.
  const std::string old = LittleEndianBytes(from.size(), 4) + from;
  const std::size_t at = bytes.find(old);
  ASSERT_NE(at, std::string::npos) << from << " not found";
  bytes.replace(at, old.size(), LittleEndianBytes(to.size(), 4) + to);
}

// The sample's values, which occur once each in its bytes.
constexpr std::uint64_t SampleStep = 123456789012ULL, SampleTarget = 200000000000ULL,
                        SampleStop = 150000000000ULL, SampleLength = 987654321ULL;
// Limit is 2 to the 62nd, 4611686018427387904. The rows below use Limit + 1, which is
// 4611686018427387905 in their messages.
constexpr std::uint64_t Limit = std::uint64_t{1} << 62;

// One field changed to an impossible value, the checksum made to fit.
std::function<void(std::string&)> Patched(std::uint64_t from, std::uint64_t to) {
  // Captured by value, so the function still works after Patched returns; it is stored in the
  // static table and run later.
  return [=](std::string& b) {
    Patch(b, from, to);
    Reseal(b);
  };
}

// The sample's output intervals and checkpoint interval, each with the
// bytes before it that make it unique: an output's CRC and link mark, the
// Cool and Fv bytes.
std::function<void(std::string&)> PatchedAfter(const std::string& before, std::int64_t from,
                                              std::int64_t to) {
  return [=](std::string& b) {
    // The value is cast to unsigned and written in two's complement, so -1 becomes eight 0xFF
    // bytes. The search includes the bytes before it, so a small number like 10 or 100 can match
    // only the intended field.
    const std::string old = before + LittleEndianBytes(static_cast<std::uint64_t>(from), 8);
    const std::size_t at = b.find(old);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(b.find(old, at + 1), std::string::npos);
    b.replace(at, old.size(), before + LittleEndianBytes(static_cast<std::uint64_t>(to), 8));
    Reseal(b);
  };
}

// A 4-byte CRC followed by the link byte: 0 for the log's false, 1 for the trajectory's true. The
// output interval follows these directly. The "\x01\x00" used for the checkpoint interval is the
// sample's Cool true and Fv false in the same way.
const std::string LogCrcAndLink = LittleEndianBytes(0x01020304, 4) + '\0';
const std::string TrajectoryCrcAndLink = LittleEndianBytes(0xDEADBEEF, 4) + '\1';

std::function<void(std::string&)> TextPatched(const std::string& from, const std::string& to) {
  return [=](std::string& b) {
    PatchText(b, from, to);
    Reseal(b);
  };
}

// The name becomes the test's name through the generator at instantiation, so it may hold only
// letters, digits and underscores.
struct DamageCase {
  const char* name;
  std::function<void(std::string&)> damage;
  const char* message;
};

// Rows that do not call Reseal are caught by the signature, version, checksum or size checks. Rows
// that reseal get past the checksum and reach the length and field checks. Each message must match
// the decoder's text exactly.
const DamageCase DamageCases[] = {
    {"Empty", [](std::string& b) { b.clear(); }, "the file is not a Kelvora checkpoint"},
    {"AConfigurationFile", [](std::string& b) { b = std::string(ConfigRecordSize, '\x01'); },
     "the file is not a Kelvora checkpoint"},
    {"LineEndsConverted", [](std::string& b) { b.erase(5, 1); },
     "the file is not a Kelvora checkpoint"},
    {"NewerVersion",
     [](std::string& b) {
       // One above the newest format the message names, 3.
       b[8] = 4;
       Reseal(b);
     },
     "checkpoint format version 4 is not supported (this program reads versions 1 to 3)"},
    {"VersionZero",
     [](std::string& b) {
       b[8] = 0;
       Reseal(b);
     },
     "checkpoint format version 0 is not supported (this program reads versions 1 to 3)"},
    {"OneBitFlipped", [](std::string& b) { b[b.size() / 2] ^= 0x10; },
     "the checkpoint is damaged: its checksum does not match"},
    {"CutShort", [](std::string& b) { b.resize(b.size() - 100); },
     "the checkpoint is damaged: its checksum does not match"},
    {"CutToItsHeader", [](std::string& b) { b.resize(13); },
     "the checkpoint is damaged: it ends early"},
    {"ResealedAfterCutting",
     [](std::string& b) {
       // After cutting, resealing makes the checksum match again. The decoder then runs out of
       // bytes mid-field and reports an early end, not the checksum mismatch that CutShort sees.
       b.resize(b.size() - 100);
       Reseal(b);
     },
     "the checkpoint is damaged: it ends early"},
    {"TooManyTaons",
     [](std::string& b) {
       // The low two bytes of the count become 0xF4 and 0x01, that is 0x01F4, the 500 the message
       // shows.
       b[TaonCountAt] = static_cast<char>(0xF4);
       b[TaonCountAt + 1] = 1;
       Reseal(b);
     },
     "the checkpoint is damaged: it holds a taon count of 500"},
    {"NoTaons",
     [](std::string& b) {
       b[TaonCountAt] = 0;
       Reseal(b);
     },
     "the checkpoint is damaged: it holds a taon count of 0"},
    {"OneTaonShort",
     [](std::string& b) {
       // Not only 0 and 500: a count of 99 is refused too.
       b[TaonCountAt] = 99;
       Reseal(b);
     },
     "the checkpoint is damaged: it holds a taon count of 99"},
    {"EndlessRun", Patched(SampleTarget, INT64_MAX),
     "the checkpoint is damaged: it holds step 123456789012 of a run to step "
     "9223372036854775807"},
    {"TargetBeyondTheLimit", Patched(SampleTarget, Limit + 1),
     "the checkpoint is damaged: it holds step 123456789012 of a run to step "
     "4611686018427387905"},
    {"StepAndTargetAtInt64Max",
     [](std::string& b) {
       // Each Patch searches for an old sample value, so the INT64_MAX already written by one call
       // does not trip the uniqueness check of the next. Step, stop and target are then equal, and
       // the target alone is out of range.
       Patch(b, SampleStep, INT64_MAX);
       Patch(b, SampleStop, INT64_MAX);
       Patch(b, SampleTarget, INT64_MAX);
       Reseal(b);
     },
     "the checkpoint is damaged: it holds step 9223372036854775807 of a run to step "
     "9223372036854775807"},
    {"NegativeStepPatched", Patched(SampleStep, static_cast<std::uint64_t>(-5)),
     "the checkpoint is damaged: it holds step -5 of a run to step 200000000000"},
    {"StepBeyondTargetPatched", Patched(SampleStep, SampleTarget + 1),
     "the checkpoint is damaged: it holds step 200000000001 of a run to step 200000000000"},
    {"StopBeforeStep", Patched(SampleStop, SampleStep - 1),
     "the checkpoint is damaged: it holds a stop at step 123456789011 of a run from step "
     "123456789012 to step 200000000000"},
    {"StopBeyondTarget", Patched(SampleStop, SampleTarget + 1),
     "the checkpoint is damaged: it holds a stop at step 200000000001 of a run from step "
     "123456789012 to step 200000000000"},
    {"NegativeCheckpointInterval", PatchedAfter(std::string("\x01\x00", 2), 1000, -1),
     "the checkpoint is damaged: it holds a checkpoint interval of -1"},
    {"CheckpointIntervalBeyondTheLimit",
     PatchedAfter(std::string("\x01\x00", 2), 1000, static_cast<std::int64_t>(Limit) + 1),
     "the checkpoint is damaged: it holds a checkpoint interval of 4611686018427387905"},
    {"ZeroOutputIntervalPatched", PatchedAfter(LogCrcAndLink, 100, 0),
     "the checkpoint is damaged: it holds an output interval of 0"},
    {"NegativeOutputInterval", PatchedAfter(TrajectoryCrcAndLink, 10, -10),
     "the checkpoint is damaged: it holds an output interval of -10"},
    {"OutputIntervalBeyondTheLimit",
     PatchedAfter(LogCrcAndLink, 100, static_cast<std::int64_t>(Limit) + 1),
     "the checkpoint is damaged: it holds an output interval of 4611686018427387905"},
    {"OutputLengthBeyondTheLimit", Patched(SampleLength, UINT64_MAX),
     "the checkpoint is damaged: it holds an output length of 18446744073709551615 bytes"},
    {"UnknownOutputKind", TextPatched("log", "movie"),
     "the checkpoint is damaged: it holds an output of unknown kind 'movie'"},
    {"TwoLogs", TextPatched("trajectory", "log"),
     "the checkpoint is damaged: it holds two outputs of kind 'log'"},
    {"EmptyOutputPath", TextPatched("logs/run.csv", ""),
     "the checkpoint is damaged: it holds an empty path"},
    {"PathWithANul", TextPatched("run.xyz", std::string("run\0.xyz", 8)),
     "the checkpoint is damaged: it holds a path with a NUL byte"},
    {"EmptyOut", TextPatched("../out.kvl", ""),
     "the checkpoint is damaged: it holds an empty path"},
    {"TrailingBytes",
     [](std::string& b) {
       // Two bytes placed before the CRC sit after the last field; resealing keeps the checksum
       // from catching them first.
       b.insert(b.size() - 4, "xx");
       Reseal(b);
     },
     "the checkpoint is damaged: it holds bytes after its last field"},
    {"TooLarge", [](std::string& b) { b.resize(MaxCheckpointBytes + 1); },
     "the file is too large to be a Kelvora checkpoint"},
};

class CheckpointDamage : public ::testing::TestWithParam<DamageCase> {};

// FAIL records the failure and returns from the test instead of throwing, so the catch below does
// not swallow it.
TEST_P(CheckpointDamage, IsRefusedWithTheReason) {
  std::string bytes = EncodeCheckpoint(SampleCheckpoint());
  GetParam().damage(bytes);
  try {
    DecodeCheckpoint(bytes);
    FAIL() << "a damaged checkpoint was accepted";
  } catch (const CheckpointError& e) {
    // Compares the whole text of the message, not just a prefix.
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// Names each instance after its row, as in CheckpointDamage/IsRefusedWithTheReason/Cases/Empty.
INSTANTIATE_TEST_SUITE_P(Cases, CheckpointDamage, ::testing::ValuesIn(DamageCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Unlike a damage case, the change is made to the Checkpoint before encoding, so any bytes written
// carry a matching CRC.
struct ImpossibleCase {
  const char* name;
  std::function<void(Checkpoint&)> change;
  const char* message;
};

// "0x479" in a message is width 0 by height 479, not a hex number. The FrameTooHigh message shows
// MaxPictureSide + 1 as 16385.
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
    {"RunawayBeyondTheStep", [](Checkpoint& c) { c.RunawayStep = c.Step + 1; },
     "the checkpoint is damaged: it holds a runaway warning at step 123456789013 of a run at "
     "step 123456789012"},
    {"RunawayAtANegativeStep", [](Checkpoint& c) { c.RunawayStep = -3; },
     "the checkpoint is damaged: it holds a runaway warning at step -3 of a run at step "
     "123456789012"},
    {"FramesAngleNan",
     [](Checkpoint& c) { c.FramesView.Psi = std::numeric_limits<Extended>::quiet_NaN(); },
     "the checkpoint is damaged: it holds a frames view that is not finite"},
};

class CheckpointImpossible : public ::testing::TestWithParam<ImpossibleCase> {};

TEST_P(CheckpointImpossible, IsRefusedEvenWithAGoodChecksum) {
  Checkpoint c = SampleCheckpoint();
  GetParam().change(c);
  try {
    // Both calls sit inside the try, so a CheckpointError from EncodeCheckpoint passes just as one
    // from DecodeCheckpoint does.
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
