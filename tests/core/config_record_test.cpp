/*
 * Checks the byte layout of the configuration record. PackConfigRecord must put Dt, the group
 * parameters, the six per-taon arrays and the presence bytes at fixed offsets and leave the unused
 * ranges alone. UnpackConfigRecord must load those bytes back without changing a bit, even for
 * NaNs, infinities and invalid 80-bit encodings. A model of distinct values shows where each field
 * lands, a seeded random record makes the round trip, and a presence byte of 2 must survive both
 * ways.
 */
#include "kelvora/config_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "distinct_model.h"

namespace kelvora {
namespace {

using namespace record_layout;
using testing::BitsOf;
using testing::Bytes10;
using testing::DistinctModel;

// Copies the 10 bytes at `offset` out of the packed record so they can be compared with BitsOf of
// a field; offset plus 10 must lie within the record.
Bytes10 RecordBits(const Model& m, std::size_t offset) {
  Bytes10 b;
  std::memcpy(b.data(), m.ConfigRecord.data() + offset, b.size());
  return b;
}

// True inside the gap after the group parameters and for every byte from the tail offset to the
// end of the record; these are the bytes that Pack must leave as they were.
bool IsUnusedByte(std::size_t offset) {
  return (offset >= UnusedAfterParamsOffset && offset < UnusedAfterParamsOffset + UnusedAfterParamsSize) ||
         offset >= UnusedTailOffset;
}

// One expected placement: a label for failure messages, an accessor that returns the field of a
// given model by reference, and the byte offset where that field's 10 bytes must appear.
struct OffsetCase {
  const char* field;
  std::function<const Extended&(const Model&)> value;
  std::size_t offset;
};

// DistinctModel gives every real a different value, so a field packed at the wrong offset shows as
// a byte mismatch. The per-taon arrays start 1000 bytes apart, and slot i sits at base + 10 × (i -
// 1): PosX[100] is at 192 + 990 = 1182, and PosY[1] is at 192 + 1000 = 1192.
TEST(PackConfigRecord, PutsEveryFieldAtItsOffset) {
  Model m = DistinctModel();
  PackConfigRecord(m);
  const OffsetCase cases[] = {
      {"Dt", [](const Model& x) -> const Extended& { return x.Dt; }, 0},
      {"A1", [](const Model& x) -> const Extended& { return x.GroupParams[A1]; }, 10},
      {"B1", [](const Model& x) -> const Extended& { return x.GroupParams[B1]; }, 20},
      {"G1", [](const Model& x) -> const Extended& { return x.GroupParams[G1]; }, 60},
      {"A2", [](const Model& x) -> const Extended& { return x.GroupParams[A2]; }, 70},
      {"F2", [](const Model& x) -> const Extended& { return x.GroupParams[F2]; }, 110},
      {"A3", [](const Model& x) -> const Extended& { return x.GroupParams[A3]; }, 130},
      {"G3", [](const Model& x) -> const Extended& { return x.GroupParams[G3]; }, 180},
      {"PosX[1]", [](const Model& x) -> const Extended& { return x.PosX[1]; }, 192},
      {"PosX[2]", [](const Model& x) -> const Extended& { return x.PosX[2]; }, 202},
      {"PosX[100]", [](const Model& x) -> const Extended& { return x.PosX[100]; }, 1182},
      {"PosY[1]", [](const Model& x) -> const Extended& { return x.PosY[1]; }, 1192},
      {"PosZ[1]", [](const Model& x) -> const Extended& { return x.PosZ[1]; }, 2192},
      {"VelX[1]", [](const Model& x) -> const Extended& { return x.VelX[1]; }, 3192},
      {"VelY[1]", [](const Model& x) -> const Extended& { return x.VelY[1]; }, 4192},
      {"VelZ[1]", [](const Model& x) -> const Extended& { return x.VelZ[1]; }, 5192},
      {"VelZ[100]", [](const Model& x) -> const Extended& { return x.VelZ[100]; }, 6182},
  };
  for (const OffsetCase& c : cases) {
    EXPECT_EQ(RecordBits(m, c.offset), BitsOf(c.value(m))) << c.field << " at " << c.offset;
  }
  // The presence bytes are one per slot starting at 6192, so slot 100 is at 6192 + 99 = 6291.
  EXPECT_EQ(m.ConfigRecord[6192], m.TaonPresent[1]);
  EXPECT_EQ(m.ConfigRecord[6291], m.TaonPresent[100]);
}

// Packs the same model into one record prefilled with 0x00 and one prefilled with 0xFF. Every byte
// Pack writes ends equal in both, and each unused byte keeps its fill. This shows that Pack
// neither skips a used byte nor touches an unused one.
TEST(PackConfigRecord, WritesEveryByteButTheUnusedOnes) {
  Model zeros = DistinctModel();
  Model ones = DistinctModel();
  zeros.ConfigRecord.fill(0x00);
  ones.ConfigRecord.fill(0xFF);
  PackConfigRecord(zeros);
  PackConfigRecord(ones);
  for (std::size_t k = 0; k < ConfigRecordSize; ++k) {
    if (IsUnusedByte(k)) {
      EXPECT_EQ(zeros.ConfigRecord[k], 0x00) << k;
      EXPECT_EQ(ones.ConfigRecord[k], 0xFF) << k;
    } else {
      EXPECT_EQ(zeros.ConfigRecord[k], ones.ConfigRecord[k]) << k;
    }
  }
}

class RandomRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixed seed makes every run build the same record.
    std::mt19937 rng(4711);
    for (auto& b : original) b = static_cast<std::uint8_t>(rng());
    // Encodings that arithmetic would change or refuse.
    PutBits(DtOffset, 0x8000000000000001ull, 0x7FFF);                   // signalling NaN
    PutBits(ParamOffset(A1), 0xC000000000000123ull, 0xFFFF);            // quiet NaN, payload
    PutBits(ParamOffset(B1), 0x8000000000000000ull, 0x7FFF);            // +infinity
    PutBits(ParamOffset(C1), 0x0000000000000001ull, 0x0000);            // smallest denormal
    PutBits(ParamOffset(D1), 0x8000000000000000ull, 0x0000);            // pseudo-denormal
    PutBits(TaonValueOffset(PosXOffset, 1), 0x1234567800000000ull, 0x3FFF);  // unnormal
    PutBits(TaonValueOffset(PosXOffset, 2), 0x0000000000000000ull, 0x7FFF);  // pseudo-infinity
    PutBits(TaonValueOffset(VelZOffset, 100), 0x0ull, 0x8000);           // negative zero
    // With the count at MaxTaons, every slot from 1 to 100 is unpacked and packed.
    m.TaonCount = MaxTaons;
    m.ConfigRecord = original;
  }

  // Writes one 80-bit value into the record: the 8 significand bytes, then the 2 sign-and-exponent
  // bytes, in host byte order.
  void PutBits(std::size_t offset, std::uint64_t significand, std::uint16_t signExponent) {
    std::memcpy(original.data() + offset, &significand, 8);
    std::memcpy(original.data() + offset + 8, &signExponent, 2);
  }

  Bytes10 OriginalBits(std::size_t offset) const {
    Bytes10 b;
    std::memcpy(b.data(), original.data() + offset, b.size());
    return b;
  }

  ConfigRecordBuffer original{};
  Model m;
};

// Filling the record with 0x5A between unpack and pack forces pack to rewrite each used byte from
// the model. A bit lost on the way, such as a quieted NaN, then shows as a mismatch, and every
// unused byte must still read 0x5A.
TEST_F(RandomRecord, UnpackThenPackRestoresEveryUsedByte) {
  UnpackConfigRecord(m);
  m.ConfigRecord.fill(0x5A);
  PackConfigRecord(m);
  for (std::size_t k = 0; k < ConfigRecordSize; ++k) {
    EXPECT_EQ(m.ConfigRecord[k], IsUnusedByte(k) ? 0x5A : original[k]) << "byte " << k;
  }
}

// Unpack loads each position into three arrays (PosX, SceneX, NextPosX and so on) and each
// velocity into its Next array, all with the exact stored bits.
TEST_F(RandomRecord, UnpackSetsSceneAndNextArraysToTheLoadedBits) {
  UnpackConfigRecord(m);
  for (int i = 1; i <= MaxTaons; ++i) {
    const Bytes10 x = OriginalBits(TaonValueOffset(PosXOffset, i));
    const Bytes10 y = OriginalBits(TaonValueOffset(PosYOffset, i));
    const Bytes10 z = OriginalBits(TaonValueOffset(PosZOffset, i));
    EXPECT_EQ(BitsOf(m.PosX[i]), x) << i;
    EXPECT_EQ(BitsOf(m.SceneX[i]), x) << i;
    EXPECT_EQ(BitsOf(m.NextPosX[i]), x) << i;
    EXPECT_EQ(BitsOf(m.SceneY[i]), y) << i;
    EXPECT_EQ(BitsOf(m.NextPosY[i]), y) << i;
    EXPECT_EQ(BitsOf(m.SceneZ[i]), z) << i;
    EXPECT_EQ(BitsOf(m.NextPosZ[i]), z) << i;
    EXPECT_EQ(BitsOf(m.NextVelX[i]), OriginalBits(TaonValueOffset(VelXOffset, i))) << i;
    EXPECT_EQ(BitsOf(m.NextVelY[i]), OriginalBits(TaonValueOffset(VelYOffset, i))) << i;
    EXPECT_EQ(BitsOf(m.NextVelZ[i]), OriginalBits(TaonValueOffset(VelZOffset, i))) << i;
    EXPECT_EQ(m.TaonPresent[i], original[PresentByteOffset(i)]) << i;
  }
  EXPECT_EQ(BitsOf(m.Dt), OriginalBits(DtOffset));
  EXPECT_EQ(BitsOf(m.GroupParams[G3]), OriginalBits(180));
}

// A presence byte is kept at its value, not reduced to 0 or 1. PresentByteOffset(7) is 6192 + 6 =
// 6198. Slot 9 is never set here, so it must unpack as 0.
TEST(ConfigRecordPresence, ByteTwoIsKeptAsTwo) {
  Model m;
  m.TaonCount = MaxTaons;
  m.ConfigRecord[PresentByteOffset(7)] = 2;
  m.ConfigRecord[PresentByteOffset(8)] = 1;
  UnpackConfigRecord(m);
  EXPECT_EQ(m.TaonPresent[7], 2);
  EXPECT_EQ(m.TaonPresent[8], 1);
  EXPECT_EQ(m.TaonPresent[9], 0);
  // Zeroing the record before packing shows that the bytes at 6198 and 6199 come from TaonPresent.
  m.ConfigRecord.fill(0);
  PackConfigRecord(m);
  EXPECT_EQ(m.ConfigRecord[6198], 2);
  EXPECT_EQ(m.ConfigRecord[6199], 1);
}

}  // namespace
}  // namespace kelvora
