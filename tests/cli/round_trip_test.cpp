// kvl -> CSV/JSON -> kvl through the built program, for ordinary values and
// for every kind of bit pattern a record can hold.

#include <charconv>
#include <cstring>
#include <limits>

#include "cli/cli_errors.h"
#include "cli/convert/config_csv.h"
#include "cli/convert/config_json.h"
#include "cli/convert/json_reader.h"
#include "cli_harness.h"
#include "kelvora/errors.h"
#include "kelvora/extended_text.h"

namespace kelvora::cli::testing {
namespace {

// Builds an extended value from its parts: the 64-bit significand in bytes 0 to 7 and the sign and
// exponent in bytes 8 and 9. Starting from zero leaves any further bytes of the type zero.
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
  // The base model that the special values are written into.
  Model m = RandomCloud(11, 20);
  using Limits = std::numeric_limits<Extended>;
  // Thirteen values, each with its own bit pattern for the text forms to keep.
  const Extended specials[] = {
      FromBits(0xC000000000012345ull, 0x7FFF),  // quiet NaN with a payload
      FromBits(0x8000000000000001ull, 0xFFFF),  // negative signalling NaN
      FromBits(0x4000000000000000ull, 0x7FFF),  // pseudo-NaN (integer bit clear)
      Limits::infinity(),
      -Limits::infinity(),
      Limits::denorm_min(),
      -FromBits(0x00000000DEADBEEFull, 0x0000),  // negative denormal
      FromBits(0x8000000000000000ull, 0x0000),  // pseudo-denormal
      FromBits(0x4000000000000000ull, 0x3FFF),  // unnormal
      -0.0L,
      Limits::max(),
      Limits::min(),
      0.1L,
  };
  int k = 0;
  for (const Extended& v : specials) {
    // memcpy puts the exact bytes in place. The parameter index wraps modulo ParamCount.
    std::memcpy(&m.GroupParams[k % ParamCount], &v, ExtendedBytes);
    // With k from 0 to 12, the values fill PosX of slots 30 to 42 and VelZ of slots 60 to 72.
    std::memcpy(&m.PosX[30 + k], &v, ExtendedBytes);
    std::memcpy(&m.VelZ[60 + k], &v, ExtendedBytes);
    ++k;
  }
  // Dt gets the quiet NaN with its payload.
  std::memcpy(&m.Dt, &specials[0], ExtendedBytes);
  // Presence bytes other than 0 and 1 must also come back unchanged.
  m.TaonPresent[5] = 2;
  m.TaonPresent[6] = 255;
  m.TaonPresent[100] = 0x80;
  return m;
}

struct TripCase {
  const char* name;
  // Builds the model for the case. It takes no arguments, hence TripCloud below.
  Model (*make)();
  const char* extension;
};

// Wraps RandomCloud with fixed arguments to fit the make pointer.
Model TripCloud() { return RandomCloud(5, 70); }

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
  // The record rebuilt from text must match the source in everything but the unused bytes.
  EXPECT_EQ(MeaningfulBytes(RecordOf(PathOf("back.kvl"))),
            MeaningfulBytes(RecordOf(PathOf("in.kvl"))));
  // Nothing may appear on any stream. In particular, no value counts as replaced by its decimal.
  EXPECT_EQ(exported.out + exported.err + imported.out + imported.err, "");
}

// SpecialJson uses "JSON", so the test requires the upper-case extension to be taken as JSON.
INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip,
                         ::testing::Values(TripCase{"SquareCsv", EasySquare, "csv"},
                                           TripCase{"SquareJson", EasySquare, "json"},
                                           TripCase{"CloudCsv", TripCloud, "csv"},
                                           TripCase{"CloudJson", TripCloud, "json"},
                                           TripCase{"SpecialCsv", SpecialValues, "csv"},
                                           TripCase{"SpecialJson", SpecialValues, "JSON"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CliTest, ExportMayOverwriteAndImportMayReplaceItsSource) {
  Save(EasySquare(), "a.kvl");
  ASSERT_EQ(Cli({"export", "a.kvl", "a.csv"}).status, 0);
  // The second export writes over the existing a.csv, which must succeed.
  ASSERT_EQ(Cli({"export", "a.kvl", "a.csv"}).status, 0);
  // The import writes a.kvl, the file the exports were read from.
  ASSERT_EQ(Cli({"import", "a.csv", "a.kvl"}).status, 0);
  Model square = EasySquare();
  EXPECT_EQ(MeaningfulBytes(RecordOf(PathOf("a.kvl"))), MeaningfulBytes(RecordBytes(square)));
  // Only the two files remain, so neither command leaves a temporary file behind.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.csv", "a.kvl"}));
}

// Hand-written numbers: a decimal alone, or a decimal that names its hex
// though written differently, is read; malformed numbers are refused.
struct PairCase {
  const char* name;
  const char* decimal;
  const char* hex;
  const char* expectedHex;  // nullptr: refused
};

// Prints both strings so a failing case shows its input.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.decimal << " / " << c.hex; }

class NumberPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(NumberPair, ReadsOrRefuses) {
  const PairCase& c = GetParam();
  if (c.expectedHex == nullptr) {
    // A refused pair throws ConvertError rather than returning a value.
    EXPECT_THROW(ExtendedFromPair(c.decimal, c.hex), ConvertError);
  } else {
    EXPECT_EQ(ExtendedToHex(ExtendedFromPair(c.decimal, c.hex)), c.expectedHex);
  }
}

// The hex is taken in either case, with or without 0x or 0X, but only with all 20 digits. Either
// half may be empty alone; both empty is refused. A decimal comma and trailing text are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberPair,
    ::testing::Values(
        PairCase{"DecimalAlone", "1", "", "3FFF8000000000000000"},
        PairCase{"AgreeingPairWrittenOtherwise", "1.000", "3fff8000000000000000",
                 "3FFF8000000000000000"},
        PairCase{"HexAlone", "", "3FFF8000000000000000", "3FFF8000000000000000"},
        PairCase{"HexWithPrefix", "1", "0x3FFF8000000000000000", "3FFF8000000000000000"},
        PairCase{"HexAloneWithUpperPrefix", "", "0X3fff8000000000000000", "3FFF8000000000000000"},
        PairCase{"NegativeZero", "-0", "", "80000000000000000000"},
        PairCase{"NegativeInfinity", "-inf", "", "FFFF8000000000000000"},
        PairCase{"NegativeInfinityAsJsonToolsWriteIt", "-Infinity", "", "FFFF8000000000000000"},
        PairCase{"NaNKeepsTheHexPayload", "nan", "7FFFC000000000012345", "7FFFC000000000012345"},
        PairCase{"NaNAsJsonToolsWriteIt", "NaN", "7FFFC000000000012345", "7FFFC000000000012345"},
        PairCase{"ShortHex", "1", "3FFF80000000000000", nullptr},
        PairCase{"ShortHexWithPrefix", "1", "0x3FFF80000000000000", nullptr},
        PairCase{"DoublePrefix", "1", "0x0x3FFF80000000000000", nullptr},
        PairCase{"HexWithANonDigit", "1", "3FFF80000000000000G0", nullptr},
        PairCase{"DecimalWithTrailingText", "2x", "3FFF8000000000000000", nullptr},
        PairCase{"DecimalWithTwoSigns", "+-2", "3FFF8000000000000000", nullptr},
        PairCase{"BothEmpty", "", "", nullptr}, PairCase{"DecimalComma", "1,5", "", nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

// A stored value and the decimal some tool handed back beside its hex:
// whether the hex still stands, or the decimal replaces it.
struct RewriteCase {
  const char* name;
  Extended stored;
  std::string decimal;
  bool hexStands;
};

// What a double-precision tool prints for `v`: the shortest decimal of the
// nearest double, as jq and Python do.
std::string AsDoubleTool(Extended v) {
  // 64 bytes is ample for the shortest form of any double.
  char buf[64];
  // Without a precision, to_chars writes the shortest decimal that reads back to the same double.
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v));
  return std::string(buf, r.ptr);
}

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class DecimalRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(DecimalRewrite, KeepsTheHexOnlyWhileTheDecimalStillNamesIt) {
  const RewriteCase& c = GetParam();
  // The hex always carries the 0x prefix here, which ReadNumberPair accepts as the pair cases
  // show.
  const PairReading reading = ReadNumberPair(c.decimal, "0x" + ExtendedToHex(c.stored));
  if (c.hexStands) {
    EXPECT_EQ(ExtendedToHex(reading.value), ExtendedToHex(c.stored));
    EXPECT_FALSE(reading.replaced.has_value());
    // With nothing replaced, there is no note to print.
    EXPECT_EQ(ReplacementNote("x1", reading), std::nullopt);
  } else {
    // An edit takes the decimal's own value, and replaced keeps the stored value for the note.
    EXPECT_EQ(ExtendedToHex(reading.value), ExtendedToHex(ExtendedFromDecimal(c.decimal)));
    ASSERT_TRUE(reading.replaced.has_value());
    EXPECT_EQ(ExtendedToHex(*reading.replaced), ExtendedToHex(c.stored));
  }
}

const Extended Third = 1.0L / 3;
// 1e400 lies beyond the largest double, about 1.8e308, but within the extended range, so tools
// that use doubles cannot print it.
const Extended PastDoubles = 1e400L;
using ExtLimits = std::numeric_limits<Extended>;

// The cases accept 15 significant digits and the shortest double, but not 13 digits. Huge values
// may come back as the largest double or as infinity of the same sign, but not of the opposite
// sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalRewrite,
    ::testing::Values(
        RewriteCase{"ExactDecimal", Third, ExtendedToDecimal(Third), true},
        RewriteCase{"DoubleOfAThird", Third, AsDoubleTool(Third), true},
        RewriteCase{"DoubleOfANegative", -0.7482613019860256123L,
                    AsDoubleTool(-0.7482613019860256123L), true},
        RewriteCase{"FifteenDigitsOfAThird", Third, "0.333333333333333", true},
        RewriteCase{"FifteenDigitsRoundedUp", 2 * Third, "0.666666666666667", true},
        RewriteCase{"ThirteenDigitsIsAnEdit", Third, "0.3333333333333", false},
        RewriteCase{"NeighbourDoubleShowsTheSameDigits", Third, "0.33333333333333337", true},
        RewriteCase{"FifteenthDigitChangedIsAnEdit", Third, "0.333333333333334", false},
        RewriteCase{"NegativeZeroAsZero", -0.0L, "0", true},
        RewriteCase{"ZeroAsNegativeZero", 0.0L, "-0.0", true},
        RewriteCase{"TinyAsZero", 1e-4000L, "0", true},
        RewriteCase{"HugeAsLargestDouble", PastDoubles, "1.7976931348623157e+308", true},
        RewriteCase{"HugeAsInfinity", PastDoubles, "Infinity", true},
        RewriteCase{"HugeWrittenPastDoubles", PastDoubles, "1e400", true},
        RewriteCase{"HugeAsOppositeInfinity", PastDoubles, "-Infinity", false},
        RewriteCase{"NegativeHugeAsLargest", -PastDoubles, "-1.7976931348623157e308", true},
        RewriteCase{"LargestDoubleIsAnEditOfAFiniteValue", 1.0L, "1.7976931348623157e+308", false},
        RewriteCase{"InfinityAsInfinity", ExtLimits::infinity(), "Infinity", true},
        RewriteCase{"NanAsAnyNan", ExtLimits::quiet_NaN(), "NaN", true},
        RewriteCase{"NumberForNanIsAnEdit", ExtLimits::quiet_NaN(), "1", false},
        RewriteCase{"NanForNumberIsAnEdit", 1.0L, "nan", false},
        RewriteCase{"PlusSignedDecimal", 1.0L, "+1", true},
        RewriteCase{"HalfForOne", 1.0L, "0.5", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DecimalRewrite, NoteNamesTheFieldAndBothValues) {
  const PairReading reading = ReadNumberPair("0.5", "3FFF8000000000000000");
  // The note prints the new decimal, then the stored value in decimal.
  EXPECT_EQ(ReplacementNote("A1", reading), "A1: 0.5 replaces the stored 1");
}

TEST(ConfigText, CsvAndJsonOfTheSameModelReadBackAlike) {
  Model m = RandomCloud(9, 30);
  Model fromCsv = StartupModel(), fromJson = StartupModel();
  // Each reader fills a startup model, so every field of the record must come from the text.
  ConfigFromCsv(ConfigToCsv(m), fromCsv);
  ConfigFromJson(ConfigToJson(m), fromJson);
  // RecordBytes compares whole records here, with no unused bytes left out.
  EXPECT_EQ(RecordBytes(fromCsv), RecordBytes(m));
  EXPECT_EQ(RecordBytes(fromJson), RecordBytes(m));
}

TEST(ConfigText, JsonTakesBareNumbersAndWords) {
  Model m = EasySquare();
  std::string json = ConfigToJson(m);
  // The exact text the export writes for dt, so the ASSERT shows whether the format changed.
  const std::string dt = "\"dt\": {\"value\": 0.001, \"hex\": \"3FF583126E978D4FDF3B\"}";
  ASSERT_NE(json.find(dt), std::string::npos);
  // A bare number with no hex beside it.
  json.replace(json.find(dt), dt.size(), "\"dt\": 2.5e-3");
  const std::string a1 = "\"A1\": {\"value\": 1, \"hex\": \"3FFF8000000000000000\"}";
  // A quoted word alone stands for a number too.
  json.replace(json.find(a1), a1.size(), "\"A1\": \"-inf\"");
  Model read = StartupModel();
  ConfigFromJson(json, read);
  EXPECT_EQ(read.Dt, 0.0025L);
  EXPECT_EQ(read.GroupParams[A1], -std::numeric_limits<Extended>::infinity());
}

// Python's json module writes the non-finite numbers bare; no other word is
// a number.
struct BareWordCase {
  const char* json;
  const char* number;  // nullptr: refused
};

void PrintTo(const BareWordCase& c, std::ostream* os) { *os << c.json; }

class JsonBareWord : public ::testing::TestWithParam<BareWordCase> {};

TEST_P(JsonBareWord, IsANumberOrRefused) {
  const BareWordCase& c = GetParam();
  if (c.number == nullptr) {
    // Any refused word fails the parse with DataError.
    EXPECT_THROW(ParseJson(c.json), DataError);
    return;
  }
  const JsonValue v = ParseJson(c.json);
  ASSERT_EQ(v.kind, JsonValue::Kind::Array);
  ASSERT_EQ(v.items.size(), 1u);
  EXPECT_EQ(v.items[0].kind, JsonValue::Kind::Number);
  // The number keeps the text as written, for the pair reader to interpret later.
  EXPECT_EQ(v.items[0].text, c.number);
}

// Cases are named by index, because the JSON texts contain brackets that test names cannot hold.
INSTANTIATE_TEST_SUITE_P(Cases, JsonBareWord,
                         ::testing::Values(BareWordCase{"[Infinity]", "Infinity"},
                                           BareWordCase{"[-Infinity]", "-Infinity"},
                                           BareWordCase{"[NaN]", "NaN"},
                                           BareWordCase{"[-NaN]", nullptr},
                                           BareWordCase{"[Inf]", nullptr},
                                           BareWordCase{"[nan]", nullptr},
                                           BareWordCase{"[Infinityx]", nullptr},
                                           BareWordCase{"[N]", nullptr}),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

TEST(ConfigText, JsonTakesThePythonWordsBesideAHex) {
  Model m = EasySquare();
  m.GroupParams[A1] = std::numeric_limits<Extended>::infinity();
  // 1e400 is past every double, so a tool that uses doubles prints it as Infinity.
  m.GroupParams[B1] = 1e400L;
  std::string json = ConfigToJson(m);
  // The export writes the infinity as the quoted "inf" and 1e400 as 1e+400.
  const std::string a1 = "\"A1\": {\"value\": \"inf\"";
  const std::string b1 = "\"B1\": {\"value\": 1e+400";
  ASSERT_NE(json.find(a1), std::string::npos);
  ASSERT_NE(json.find(b1), std::string::npos);
  json.replace(json.find(a1), a1.size(), "\"A1\": {\"value\": Infinity");
  json.replace(json.find(b1), b1.size(), "\"B1\": {\"value\": Infinity");
  Model read = StartupModel();
  Notes notes;
  // This overload also collects notes of replaced values.
  ConfigFromJson(json, read, notes);
  EXPECT_EQ(RecordBytes(read), RecordBytes(m));
  // No notes: a bare Infinity beside each hex is taken as naming that hex, the infinity and the
  // huge value alike.
  EXPECT_EQ(notes, Notes{});
}

}  // namespace
}  // namespace kelvora::cli::testing
