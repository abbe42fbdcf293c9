// "--set NAME=VALUE" read and applied directly: each name reaches exactly
// its bytes of the configuration record, with the value's exact bits, and
// every bad name or value is refused without touching the model.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/config/setting_option.h"
#include "common/case_name.h"
#include "kelvora/config_record.h"
#include "kelvora/extended_text.h"
#include "kelvora/random_start.h"

namespace kelvora::cli {
namespace {

using namespace record_layout;

// A start in which every slot is present and every number differs from the
// values the cases set.
Model Start() {
  RandomStartOptions o;
  o.seed = 3;
  Model m = MakeRandomStart(o);
  // Slot 8 is made absent, so present8=255 must turn a zero byte into 255, and the x8 case shows
  // that a position is still written into a slot that is not present.
  m.TaonPresent[8] = 0;
  return m;
}

// The Model is taken by value, so packing its ConfigRecord leaves the caller's model as it was;
// the bytes come back as a string so that two records can be compared byte by byte.
std::string Packed(Model m) {
  PackConfigRecord(m);
  return std::string(reinterpret_cast<const char*>(m.ConfigRecord.data()), m.ConfigRecord.size());
}

// The bytes that differ between two records, as [first, last].
std::pair<std::size_t, std::size_t> ChangedRange(const std::string& a, const std::string& b) {
  // first starts past the end and last at zero, so identical records give first greater than last,
  // which the first test reports as "nothing changed"; b is read at every index of a, so it must
  // be at least as long.
  std::size_t first = a.size(), last = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k] != b[k]) {
      first = std::min(first, k);
      last = k;
    }
  }
  return {first, last};
}

struct ValueCase {
  const char* name;
  const char* value;
  std::size_t offset;      // where the value lands in the record
  const char* storedHex;   // its ten bytes as ExtendedToHex writes them; empty: a presence byte
  int presenceByte = -1;
};

// gtest prints a failing parameter through this overload, so a case shows as, e.g., "x1=3" rather
// than as raw struct bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name << "=" << c.value; }

class SettingValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SettingValue, ChangesExactlyItsBytesOfTheRecord) {
  const ValueCase& c = GetParam();
  Model m = Start();
  const std::string before = Packed(m);
  // Only the model changes; the record is packed again from it afterwards, so the test checks what
  // PackConfigRecord makes of the new value.
  ApplySetting("square", m, c.name, c.value);
  const std::string after = Packed(m);
  const std::size_t size = c.presenceByte >= 0 ? 1 : ExtendedBytes;
  const auto [first, last] = ChangedRange(before, after);
  ASSERT_LE(first, last) << "nothing changed";
  // Every changed byte must lie in [offset, offset + size); e.g. present7 may change only the byte
  // at PresentByteOffset(7).
  EXPECT_GE(first, c.offset);
  EXPECT_LT(last, c.offset + size);
  if (c.presenceByte >= 0) {
    EXPECT_EQ(static_cast<unsigned char>(after[c.offset]), c.presenceByte);
  } else {
    Extended stored;
    // The bytes are copied out of the string rather than read in place, so the comparison does not
    // depend on the record's alignment.
    std::memcpy(&stored, after.data() + c.offset, ExtendedBytes);
    EXPECT_EQ(ExtendedToHex(stored), c.storedHex);
  }
}

TEST_P(SettingValue, LeavesTheTaonReadyToStepFromTheNewValue) {
  const ValueCase& c = GetParam();
  Model m = Start();
  ApplySetting("square", m, c.name, c.value);
  // Slots run from 1 to MaxTaons inclusive, and every slot is checked, not only the one set;
  // SameBits compares bits, so w98's -0 must be copied with its sign.
  for (int i = 1; i <= MaxTaons; ++i) {
    EXPECT_TRUE(SameBits(m.NextPosX[i], m.PosX[i]) && SameBits(m.SceneX[i], m.PosX[i]) &&
                SameBits(m.NextPosY[i], m.PosY[i]) && SameBits(m.SceneY[i], m.PosY[i]) &&
                SameBits(m.NextPosZ[i], m.PosZ[i]) && SameBits(m.SceneZ[i], m.PosZ[i]) &&
                SameBits(m.NextVelX[i], m.VelX[i]) && SameBits(m.NextVelY[i], m.VelY[i]) &&
                SameBits(m.NextVelZ[i], m.VelZ[i]))
        << "slot " << i;
  }
}

// Aliases u, v and w land on the same offsets as vx, vy and vz. A value may carry a sign or an
// exponent, or be 0x with 20 hex digits, stored as given in either letter case.
INSTANTIATE_TEST_SUITE_P(
    Names, SettingValue,
    ::testing::Values(
        ValueCase{"dt", "0.1", DtOffset, "3FFBCCCCCCCCCCCCCCCD"},
        ValueCase{"A1", "2", ParamOffset(A1), "40008000000000000000"},
        ValueCase{"G1", "1e1", ParamOffset(G1), "4002A000000000000000"},
        ValueCase{"B2", "+0.25", ParamOffset(B2), "3FFD8000000000000000"},
        ValueCase{"D2", "0x7FFF8000000000000001", ParamOffset(D2), "7FFF8000000000000001"},
        ValueCase{"G3", "-0.5", ParamOffset(G3), "BFFE8000000000000000"},
        ValueCase{"x1", "3", TaonValueOffset(PosXOffset, 1), "4000C000000000000000"},
        ValueCase{"y100", "-inf", TaonValueOffset(PosYOffset, 100), "FFFF8000000000000000"},
        ValueCase{"z50", "0x00000000000000000001", TaonValueOffset(PosZOffset, 50),
                  "00000000000000000001"},
        // A subnormal result is a value; so is a zero written with any exponent.
        ValueCase{"z49", "4e-4951", TaonValueOffset(PosZOffset, 49), "00000000000000000001"},
        ValueCase{"z48", "-0e-99999", TaonValueOffset(PosZOffset, 48), "80000000000000000000"},
        ValueCase{"vx12", "1", TaonValueOffset(VelXOffset, 12), "3FFF8000000000000000"},
        ValueCase{"u13", "1", TaonValueOffset(VelXOffset, 13), "3FFF8000000000000000"},
        ValueCase{"vy7", "0.5", TaonValueOffset(VelYOffset, 7), "3FFE8000000000000000"},
        ValueCase{"v9", "0x3ffe8000000000000000", TaonValueOffset(VelYOffset, 9),
                  "3FFE8000000000000000"},
        ValueCase{"vz99", "-2", TaonValueOffset(VelZOffset, 99), "C0008000000000000000"},
        ValueCase{"w98", "-0", TaonValueOffset(VelZOffset, 98), "80000000000000000000"},
        ValueCase{"x8", "1", TaonValueOffset(PosXOffset, 8), "3FFF8000000000000000"},
        ValueCase{"present7", "0", PresentByteOffset(7), "", 0},
        ValueCase{"present8", "255", PresentByteOffset(8), "", 255},
        ValueCase{"present100", "2", PresentByteOffset(100), "", 2}),
    [](const ::testing::TestParamInfo<ValueCase>& p) {
      // gtest allows only letters, digits and underscores in a test name, so name and value each
      // pass through SpelledCaseName before being joined.
      return kelvora::testing::SpelledCaseName(p.param.name) + "_" +
             kelvora::testing::SpelledCaseName(p.param.value);
    });

struct RefusedCase {
  const char* name;
  const char* value;
  std::string message;  // after "--set '<name>': "
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name << "=" << c.value; }

class RefusedSetting : public ::testing::TestWithParam<RefusedCase> {};

// "import" is passed so the test also shows that the error carries the command it was given;
// packing before and after shows that a refused setting changed no slot.
TEST_P(RefusedSetting, IsAUsageErrorNamingItAndLeavesTheModel) {
  const RefusedCase& c = GetParam();
  Model m = Start();
  const std::string before = Packed(m);
  try {
    ApplySetting("import", m, c.name, c.value);
    FAIL() << "accepted";
  } catch (const UsageError& e) {
    EXPECT_EQ(e.command(), "import");
    EXPECT_EQ(std::string(e.what()), "--set '" + std::string(c.name) + "': " + c.message);
  }
  EXPECT_EQ(Packed(m), before);
}

// Shared by every name the parser cannot place at all; a known prefix with a bad slot number gets
// its own message instead.
const std::string UnknownName =
    "unknown name (dt, A1..G3, or x, y, z, vx, vy, vz or present with a slot number, e.g. x12)";

// Names are case-sensitive (a1, DT), only the listed letters and groups 1 to 3 exist, and dt takes
// no slot; a prefix with no digits, zero, a leading zero, trailing letters or a slot over 100 gets
// the slot message.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedSetting,
    ::testing::Values(
        RefusedCase{"", "1", UnknownName},
        RefusedCase{"E1", "1", UnknownName},
        RefusedCase{"a1", "1", UnknownName},
        RefusedCase{"A4", "1", UnknownName},
        RefusedCase{"A0", "1", UnknownName},
        RefusedCase{"DT", "1", UnknownName},
        RefusedCase{"xx1", "1", UnknownName},
        RefusedCase{"speed1", "1", UnknownName},
        RefusedCase{"x", "1", "the taon slot after 'x' must be 1 to 100"},
        RefusedCase{"present", "1", "the taon slot after 'present' must be 1 to 100"},
        RefusedCase{"x0", "1", "the taon slot after 'x' must be 1 to 100"},
        RefusedCase{"vz101", "1", "the taon slot after 'vz' must be 1 to 100"},
        RefusedCase{"x012", "1", "the taon slot after 'x' must be 1 to 100"},
        RefusedCase{"x1a", "1", "the taon slot after 'x' must be 1 to 100"},
        RefusedCase{"dt2", "1", UnknownName},
        RefusedCase{"x99999999999", "1", "the taon slot after 'x' must be 1 to 100"}),
    [](const ::testing::TestParamInfo<RefusedCase>& p) {
      return "Name" + kelvora::testing::SpelledCaseName(p.param.name);
    });

// 1e-99999 is refused, though the accepted -0e-99999 has the same exponent: only a nonzero value
// that cannot be held is out of range. Hex needs exactly 20 digits; a presence byte, a decimal
// integer 0 to 255.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedSetting,
    ::testing::Values(
        RefusedCase{"x1", "abc", "'abc' is not a valid floating point value"},
        RefusedCase{"x1", "", "'' is not a valid floating point value"},
        RefusedCase{"dt", "1,5", "'1,5' is not a valid floating point value"},
        RefusedCase{"A1", "1e99999", "'1e99999' is out of range"},
        RefusedCase{"A1", "-1e99999", "'-1e99999' is out of range"},
        RefusedCase{"A1", "1.2e4932", "'1.2e4932' is out of range"},
        RefusedCase{"dt", "1e-99999", "'1e-99999' is out of range"},
        RefusedCase{"x1", "-0.0001e-4947", "'-0.0001e-4947' is out of range"},
        RefusedCase{"A1", "0x123", "'0x123' is not 20 hexadecimal digits after 0x"},
        RefusedCase{"A1", "0x3FFF800000000000000G",
                    "'0x3FFF800000000000000G' is not 20 hexadecimal digits after 0x"},
        RefusedCase{"A1", "0x3FFF80000000000000000",
                    "'0x3FFF80000000000000000' is not 20 hexadecimal digits after 0x"},
        RefusedCase{"present1", "-1", "'-1' is out of range (0 to 255)"},
        RefusedCase{"present1", "256", "'256' is out of range (0 to 255)"},
        RefusedCase{"present1", "1.5", "'1.5' is not a valid integer value"},
        RefusedCase{"present1", "0x01", "'0x01' is not a valid integer value"}),
    [](const ::testing::TestParamInfo<RefusedCase>& p) {
      return kelvora::testing::SpelledCaseName(p.param.name) + "_" +
             kelvora::testing::SpelledCaseName(p.param.value);
    });

TEST(SettingList, AppliesEveryAssignmentAndSplitsAtTheFirstEquals) {
  Model m = Start();
  ApplySettings("run", m, {"A1=0.5", "x5=0x3FFF8000000000000000", "present5=0"});
  EXPECT_EQ(m.GroupParams[A1], 0.5L);
  EXPECT_EQ(m.PosX[5], 1.0L);
  EXPECT_EQ(m.TaonPresent[5], 0);
  try {
    // The word is split at its first '=', so x1 receives the value "1=2" and the error names that
    // value.
    ApplySettings("run", m, {"x1=1=2"});
    FAIL() << "accepted";
  } catch (const UsageError& e) {
    EXPECT_EQ(std::string(e.what()), "--set 'x1': '1=2' is not a valid floating point value");
  }
}

TEST(SettingList, RefusesAWordWithoutEqualsAndANameGivenTwice) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"A1"}, "--set 'A1' is not NAME=VALUE"},
      {{"A1=1", "B1=2", "A1=3"}, "--set 'A1' given twice"},
      {{"w5=1", "vz5=2"}, "--set 'vz5' given twice"},
      {{"present5=1", "present5=1"}, "--set 'present5' given twice"},
  };
  // Each list starts from a fresh model: even the valid "A1=1" and "B1=2" before a repeated A1
  // leave no trace, so the whole list is checked before any of it is applied; w5 and vz5 count as
  // one name.
  for (const auto& [words, message] : cases) {
    Model m = Start();
    const std::string before = Packed(m);
    try {
      ApplySettings("run", m, words);
      ADD_FAILURE() << message << ": accepted";
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_EQ(Packed(m), before) << "a refused list changes nothing: " << message;
  }
}

TEST(SettingList, NamesEachSettingAsTheCsvHeaderDoesAndSpotsTheTimeStep) {
  const std::vector<Setting> settings =
      ParseSettings("run", {"u3=1", "v4=1", "w5=1", "x6=1", "present7=1", "C2=1"});
  std::vector<std::string> names;
  for (const Setting& s : settings) names.push_back(s.name);
  // Aliases come back under the CSV header's spelling, in the order given; the other names are
  // kept as written.
  EXPECT_EQ(names, (std::vector<std::string>{"vx3", "vy4", "vz5", "x6", "present7", "C2"}));
  // SetsDt is true only when dt is among the settings, and an empty list gives false.
  EXPECT_FALSE(SetsDt(settings));
  EXPECT_TRUE(SetsDt(ParseSettings("run", {"A1=1", "dt=0.002"})));
  EXPECT_FALSE(SetsDt({}));
}

}  // namespace
}  // namespace kelvora::cli
