// Exported text that passed through a double-precision tool, or that a user
// edited, imported through the built program: untouched numbers come back
// bit for bit, edited ones replace the stored value with a note.

#include <charconv>
#include <regex>
#include <stdexcept>

#include "cli_harness.h"
#include "kelvora/extended_text.h"

namespace kelvora::cli::testing {
namespace {

// What jq prints for a decimal: the shortest text of the nearest double,
// the largest double past the doubles' range, zero below it.
std::string RewrittenAsDouble(const std::string& decimal) {
  double d = 0;
  const auto [end, error] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), d);
  if (error == std::errc::result_out_of_range) {
    const bool negative = decimal.starts_with('-');
    const bool huge = decimal.find("e+") != std::string::npos;
    return std::string(negative ? "-" : "") + (huge ? "1.7976931348623157e+308" : "0");
  }
  if (error != std::errc() || end != decimal.data() + decimal.size()) return decimal;
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);
}

// Every decimal matched by group 2 of `pattern` rewritten as a double tool
// would; groups 1 and 3 are kept.
std::string RewriteDecimals(const std::string& text, const std::regex& pattern) {
  std::string out;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.append(last, m[0].first);
    out += m[1].str() + RewrittenAsDouble(m[2].str()) + m[3].str();
    last = m[0].second;
  }
  out.append(last, text.cend());
  return out;
}

// JSON: each "value": N. CSV: each cell holding a number with a point or an
// exponent (integers are exact as doubles, and the hex cells have capital
// letters).
const std::regex JsonDecimal(R"re(("value": )([-0-9.eE+]+)(,))re");
const std::regex CsvDecimal(R"re((,)(-?[0-9]*\.[0-9]+(?:e[-+]?[0-9]+)?|-?[0-9]+e[-+]?[0-9]+)(?=,))re");

struct ToolCase {
  const char* name;
  const char* extension;
  const std::regex* decimals;
  Model (*make)();
};

Model Cloud() { return RandomCloud(17, 90); }

// Values whose shortest decimal needs more than a double's digits, and
// values beyond the doubles' range.
Model WideValues() {
  Model m = RandomCloud(23, 40);
  m.Dt = 1.0L / 3;
  m.GroupParams[0] = 1e400L;
  m.GroupParams[1] = -1e-4000L;
  m.PosX[3] = 1e-320L;  // a denormal double
  return m;
}

// The 15 significant digits a spreadsheet shows.
std::string FifteenDigitsOf(double v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr);
}

// Values halfway between two doubles whose exported decimal lies on the
// other side of the halfway point: a tool reading the decimal ends on the
// neighbour of the double the stored value itself rounds to, and the two
// neighbours do not even show the same 15 digits.
Model MidpointValues() {
  Model m = RandomCloud(29, 20);
  int found = 0;
  for (int i = 1; i < 10000000 && found < 8; ++i) {
    const Extended below = 0.5L + i * 0x1p-53L;
    const Extended midpoint = below + 0x1p-54L;  // exact: 55 bits
    double read = 0;
    const std::string text = ExtendedToDecimal(midpoint);
    std::from_chars(text.data(), text.data() + text.size(), read);
    const double direct = static_cast<double>(midpoint);
    if (read == direct || FifteenDigitsOf(read) == FifteenDigitsOf(direct)) continue;
    m.PosX[found] = midpoint;
    m.VelY[found] = -midpoint / 8;
    ++found;
  }
  if (found < 8) throw std::logic_error("too few midpoints found");
  return m;
}

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class DoubleTool : public CliTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(DoubleTool, RewrittenDecimalsKeepEveryStoredValue) {
  const ToolCase& c = GetParam();
  Save(c.make(), "in.kvl");
  const std::string text = std::string("in.") + c.extension;
  ASSERT_EQ(Cli({"export", "in.kvl", text}).status, 0);
  const std::string exported = Slurp(PathOf(text));
  const std::string rewritten = RewriteDecimals(exported, *c.decimals);
  ASSERT_NE(rewritten, exported) << "the rewrite changed no number";
  Put(PathOf(text), rewritten);
  const CliResult imported = Cli({"import", text, "back.kvl"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  EXPECT_EQ(MeaningfulBytes(RecordOf(PathOf("back.kvl"))),
            MeaningfulBytes(RecordOf(PathOf("in.kvl"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleTool,
                         ::testing::Values(ToolCase{"CloudJson", "json", &JsonDecimal, Cloud},
                                           ToolCase{"CloudCsv", "csv", &CsvDecimal, Cloud},
                                           ToolCase{"WideJson", "json", &JsonDecimal, WideValues},
                                           ToolCase{"WideCsv", "csv", &CsvDecimal, WideValues},
                                           ToolCase{"MidpointJson", "json", &JsonDecimal, MidpointValues},
                                           ToolCase{"MidpointCsv", "csv", &CsvDecimal, MidpointValues}),
                         [](const auto& p) { return std::string(p.param.name); });

struct EditCase {
  const char* name;
  const char* extension;
  const char* before;  // text of the exported value to edit
  const char* after;
  const char* note;    // expected standard error
  Extended Model::*scalar;
  Extended expected;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class UserEdit : public CliTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(UserEdit, EditedValueReplacesTheStoredOneAndSaysSo) {
  const EditCase& c = GetParam();
  Model square = EasySquare();
  Save(square, "in.kvl");
  const std::string text = std::string("in.") + c.extension;
  ASSERT_EQ(Cli({"export", "in.kvl", text}).status, 0);
  std::string exported = Slurp(PathOf(text));
  const std::size_t at = exported.find(c.before);
  ASSERT_NE(at, std::string::npos);
  exported.replace(at, std::string(c.before).size(), c.after);
  Put(PathOf(text), exported);
  const CliResult imported = Cli({"import", text, "back.kvl"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, c.note);
  Model expected = EasySquare();
  expected.*c.scalar = c.expected;
  EXPECT_EQ(MeaningfulBytes(RecordOf(PathOf("back.kvl"))),
            MeaningfulBytes(RecordBytes(expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserEdit,
    ::testing::Values(EditCase{"JsonDt", "json", "\"dt\": {\"value\": 0.001,",
                               "\"dt\": {\"value\": 0.002,", "dt: 0.002 replaces the stored 0.001\n",
                               &Model::Dt, 0.002L},
                      EditCase{"CsvDt", "csv", "# dt,0.001,", "# dt,0.0025,",
                               "dt: 0.0025 replaces the stored 0.001\n", &Model::Dt, 0.0025L}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CliTest, EditedParameterAndTaonValuesAreNamedInTheNotes) {
  Save(EasySquare(), "in.kvl");
  ASSERT_EQ(Cli({"export", "in.kvl", "in.json"}).status, 0);
  std::string json = Slurp(PathOf("in.json"));
  const std::string a1 = "\"A1\": {\"value\": 1,";
  ASSERT_NE(json.find(a1), std::string::npos);
  json.replace(json.find(a1), a1.size(), "\"A1\": {\"value\": 0.5,");
  // Taon 2's x, in its own object on one line.
  const std::size_t taon2 = json.find("{\"taon\": 2,");
  const std::size_t x = json.find("\"x\": {\"value\": ", taon2);
  const std::size_t comma = json.find(',', x);
  json.replace(x, comma - x, "\"x\": {\"value\": 7.25");
  Put(PathOf("in.json"), json);
  const CliResult imported = Cli({"import", "in.json", "back.kvl"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  Model square = EasySquare();
  EXPECT_EQ(imported.err, "A1: 0.5 replaces the stored 1\nx2: 7.25 replaces the stored " +
                              ExtendedToDecimal(square.PosX[2]) + "\n");
  square.GroupParams[A1] = 0.5L;
  square.PosX[2] = 7.25L;
  EXPECT_EQ(MeaningfulBytes(RecordOf(PathOf("back.kvl"))), MeaningfulBytes(RecordBytes(square)));
}

TEST_F(CliTest, DamagedHexIsRefusedNamingItsCell) {
  Save(EasySquare(), "in.kvl");
  ASSERT_EQ(Cli({"export", "in.kvl", "in.csv"}).status, 0);
  std::string csv = Slurp(PathOf("in.csv"));
  // A spreadsheet reads a hex of digits only as a number.
  const std::string dt = "# dt,0.001,0x3FF583126E978D4FDF3B";
  ASSERT_NE(csv.find(dt), std::string::npos);
  csv.replace(csv.find(dt), dt.size(), "\"# dt\",0.001,4001");
  Put(PathOf("in.csv"), csv);
  const CliResult imported = Cli({"import", "in.csv", "back.kvl"});
  EXPECT_NE(imported.status, 0);
  EXPECT_NE(imported.err.find("line 1, field 'dt'"), std::string::npos) << imported.err;
  EXPECT_NE(imported.err.find("'4001' is not 20 hexadecimal digits"), std::string::npos)
      << imported.err;
  EXPECT_FALSE(Exists("back.kvl"));
}

}  // namespace
}  // namespace kelvora::cli::testing
