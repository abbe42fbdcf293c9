// The CSV forms import reads besides its own export: the two-table layout of
// earlier exports, and the export as a spreadsheet hands it back.

#include <cstring>
#include <regex>

#include "cli/convert/config_csv.h"
#include "cli_harness.h"

namespace kelvora::cli::testing {
namespace {

// A cloud with a NaN payload and a negative zero, which only the hex keeps.
Model Sample() {
  Model m = RandomCloud(31, 60);
  const std::uint64_t payload = 0xC000000000012345ull;
  const std::uint16_t top = 0x7FFF;
  std::memcpy(&m.PosY[40], &payload, 8);
  std::memcpy(reinterpret_cast<char*>(&m.PosY[40]) + 8, &top, 2);
  m.VelZ[41] = -0.0L;
  m.TaonPresent[55] = 9;  // group 2
  return m;
}

std::string Exported(const Model& m) { return ConfigToCsv(m); }

std::string Substituted(const std::string& text, const std::regex& pattern, const char* with) {
  return std::regex_replace(text, pattern, with);
}

struct LayoutCase {
  const char* name;
  std::string (*make)(const Model&);
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const LayoutCase LayoutCases[] = {
    {"Exported", Exported},
    {"TwoTables", TwoTableCsv},
    {"TwoTablesWithCrLf",
     [](const Model& m) { return Substituted(TwoTableCsv(m), std::regex("\n"), "\r\n"); }},
    // A spreadsheet quotes the comment cell and pads the row to the sheet's
    // fifteen columns.
    {"QuotedPaddedComments",
     [](const Model& m) {
       return Substituted(Exported(m), std::regex("^# ([A-Za-z0-9]+),(.*)$"),
                          "\"# $1\",$2,,,,,,,,,,,,");
     }},
    {"HexWithoutPrefix",
     [](const Model& m) { return Substituted(Exported(m), std::regex("0x"), ""); }},
    {"QuotedHexCells",
     [](const Model& m) { return Substituted(Exported(m), std::regex("(0x[0-9A-F]+)"), "\"$1\""); }},
    // A spreadsheet's "CSV UTF-8" starts with a byte-order mark.
    {"ByteOrderMark", [](const Model& m) { return "\xEF\xBB\xBF" + Exported(m); }},
    {"TwoTablesWithByteOrderMark", [](const Model& m) { return "\xEF\xBB\xBF" + TwoTableCsv(m); }},
    {"EmptyRowsAtTheEnd",
     [](const Model& m) { return Exported(m) + ",,,,,,,,,,,,,,\n\n,,,,,,,,,,,,,,\n"; }},
};

class CsvLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CsvLayout, ReadsBackEveryBit) {
  Model m = Sample();
  const std::string text = GetParam().make(m);
  Model read = StartupModel();
  Notes notes;
  ConfigFromCsv(text, read, notes);
  EXPECT_EQ(RecordBytes(read), RecordBytes(m));
  EXPECT_EQ(notes, Notes{});
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvLayout, ::testing::ValuesIn(LayoutCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CsvLayout, ExportIsOneTableWithTheNamedColumns) {
  const std::string text = Exported(Sample());
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 19u + 1u + 100u);
  for (std::size_t k = 0; k < 19; ++k) EXPECT_EQ(lines[k].rfind("# ", 0), 0u) << lines[k];
  EXPECT_EQ(lines[0].rfind("# dt,", 0), 0u);
  EXPECT_EQ(lines[19], "slot,present,group,x,y,z,vx,vy,vz,x_hex,y_hex,z_hex,vx_hex,vy_hex,vz_hex");
  const std::regex row("[0-9]+,[0-9]+,[123](,[^,]+){6}(,0x[0-9A-F]{20}){6}");
  for (std::size_t k = 20; k < lines.size(); ++k) {
    EXPECT_TRUE(std::regex_match(lines[k], row)) << lines[k];
  }
  // Slot, presence byte, group: in that order.
  EXPECT_EQ(lines[19 + 55].substr(0, 7), "55,9,2,");
}

}  // namespace
}  // namespace kelvora::cli::testing
