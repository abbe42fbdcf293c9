// kvl -> CSV/JSON -> kvl through the built program, for ordinary values and
// for every kind of bit pattern a record can hold.

#include <cstring>
#include <limits>

#include "cli/config_csv.h"
#include "cli/config_json.h"
#include "cli/extended_text.h"
#include "cli_harness.h"
#include "kelvora/errors.h"

namespace kelvora::cli::testing {
namespace {

Extended FromBits(std::uint64_t significand, std::uint16_t signExponent) {
  Extended v = 0;
  std::memcpy(&v, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &signExponent, 2);
  return v;
}

// Every odd encoding in one model: NaN payloads of both kinds and signs,
// infinities, denormals, pseudo-denormals, unnormals, negative zero, and
// presence bytes other than 0 and 1.
Model SpecialValues() {
  Model m = RandomCloud(11, 20);
  using L = std::numeric_limits<Extended>;
  const Extended specials[] = {
      FromBits(0xC000000000012345ull, 0x7FFF),  // quiet NaN with a payload
      FromBits(0x8000000000000001ull, 0xFFFF),  // negative signalling NaN
      FromBits(0x4000000000000000ull, 0x7FFF),  // pseudo-NaN (integer bit clear)
      L::infinity(),
      -L::infinity(),
      L::denorm_min(),
      -FromBits(0x00000000DEADBEEFull, 0x0000),  // negative denormal
      FromBits(0x8000000000000000ull, 0x0000),  // pseudo-denormal
      FromBits(0x4000000000000000ull, 0x3FFF),  // unnormal
      -0.0L,
      L::max(),
      L::min(),
      0.1L,
  };
  int k = 0;
  for (const Extended& v : specials) {
    std::memcpy(&m.GroupParams[k % ParamCount], &v, ExtendedBytes);
    std::memcpy(&m.PosX[30 + k], &v, ExtendedBytes);
    std::memcpy(&m.VelZ[60 + k], &v, ExtendedBytes);
    ++k;
  }
  std::memcpy(&m.Dt, &specials[0], ExtendedBytes);
  m.TaonPresent[5] = 2;
  m.TaonPresent[6] = 255;
  m.TaonPresent[100] = 0x80;
  return m;
}

struct TripCase {
  const char* name;
  Model (*make)();
  const char* extension;
};

Model Cloud() { return RandomCloud(5, 70); }

class RoundTrip : public CliTest, public ::testing::WithParamInterface<TripCase> {};

TEST_P(RoundTrip, GivesBackTheSameMeaningfulBytes) {
  const TripCase& c = GetParam();
  Model m = c.make();
  // Unused bytes of the source are not part of the text form.
  m.ConfigRecord[record_layout::UnusedTailOffset] = 0x5A;
  Save(m, "in.kvl");
  const std::string text = std::string("in.") + c.extension;
  const CliResult exported = Cli({"export", "in.kvl", text});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const CliResult imported = Cli({"import", text, "back.kvl"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(MeaningfulBytes(RecordOf(PathOf("back.kvl"))),
            MeaningfulBytes(RecordOf(PathOf("in.kvl"))));
  EXPECT_EQ(exported.out + exported.err + imported.out + imported.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip,
                         ::testing::Values(TripCase{"SquareCsv", EasySquare, "csv"},
                                           TripCase{"SquareJson", EasySquare, "json"},
                                           TripCase{"CloudCsv", Cloud, "csv"},
                                           TripCase{"CloudJson", Cloud, "json"},
                                           TripCase{"SpecialCsv", SpecialValues, "csv"},
                                           TripCase{"SpecialJson", SpecialValues, "JSON"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CliTest, ExportMayOverwriteAndImportMayReplaceItsSource) {
  Save(EasySquare(), "a.kvl");
  ASSERT_EQ(Cli({"export", "a.kvl", "a.csv"}).status, 0);
  ASSERT_EQ(Cli({"export", "a.kvl", "a.csv"}).status, 0);
  ASSERT_EQ(Cli({"import", "a.csv", "a.kvl"}).status, 0);
  Model square = EasySquare();
  EXPECT_EQ(MeaningfulBytes(RecordOf(PathOf("a.kvl"))), MeaningfulBytes(RecordBytes(square)));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.csv", "a.kvl"}));
}

// Hand-written numbers: a decimal alone, or a decimal that agrees with its
// hex though written differently, is read; a stale hex is refused.
struct PairCase {
  const char* name;
  const char* decimal;
  const char* hex;
  const char* expectedHex;  // nullptr: refused
};

class NumberPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(NumberPair, ReadsOrRefuses) {
  const PairCase& c = GetParam();
  if (c.expectedHex == nullptr) {
    EXPECT_THROW(ExtendedFromPair(c.decimal, c.hex), ConvertError);
  } else {
    EXPECT_EQ(ExtendedToHex(ExtendedFromPair(c.decimal, c.hex)), c.expectedHex);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberPair,
    ::testing::Values(
        PairCase{"DecimalAlone", "1", "", "3FFF8000000000000000"},
        PairCase{"AgreeingPairWrittenOtherwise", "1.000", "3fff8000000000000000",
                 "3FFF8000000000000000"},
        PairCase{"HexAlone", "", "3FFF8000000000000000", "3FFF8000000000000000"},
        PairCase{"NegativeZero", "-0", "", "80000000000000000000"},
        PairCase{"NegativeInfinity", "-inf", "", "FFFF8000000000000000"},
        PairCase{"NaNKeepsTheHexPayload", "nan", "7FFFC000000000012345", "7FFFC000000000012345"},
        PairCase{"StaleHex", "2", "3FFF8000000000000000", nullptr},
        PairCase{"NaNWithANumbersHex", "nan", "3FFF8000000000000000", nullptr},
        PairCase{"ShortHex", "1", "3FFF80000000000000", nullptr},
        PairCase{"HexWithANonDigit", "1", "3FFF80000000000000G0", nullptr},
        PairCase{"BothEmpty", "", "", nullptr}, PairCase{"DecimalComma", "1,5", "", nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ConfigText, CsvAndJsonOfTheSameModelReadBackAlike) {
  Model m = RandomCloud(9, 30);
  Model fromCsv = StartupModel(), fromJson = StartupModel();
  ConfigFromCsv(ConfigToCsv(m), fromCsv);
  ConfigFromJson(ConfigToJson(m), fromJson);
  EXPECT_EQ(RecordBytes(fromCsv), RecordBytes(m));
  EXPECT_EQ(RecordBytes(fromJson), RecordBytes(m));
}

TEST(ConfigText, JsonTakesBareNumbersAndWords) {
  Model m = EasySquare();
  std::string json = ConfigToJson(m);
  const std::string dt = "\"dt\": {\"value\": 0.001, \"hex\": \"3FF583126E978D4FDF3B\"}";
  ASSERT_NE(json.find(dt), std::string::npos);
  json.replace(json.find(dt), dt.size(), "\"dt\": 2.5e-3");
  const std::string a1 = "\"A1\": {\"value\": 1, \"hex\": \"3FFF8000000000000000\"}";
  json.replace(json.find(a1), a1.size(), "\"A1\": \"-inf\"");
  Model read = StartupModel();
  ConfigFromJson(json, read);
  EXPECT_EQ(read.Dt, 0.0025L);
  EXPECT_EQ(read.GroupParams[A1], -std::numeric_limits<Extended>::infinity());
}

}  // namespace
}  // namespace kelvora::cli::testing
