// Bad CSV and JSON files: each fault is reported with the file, line and
// field, gives exit status 1 and leaves the output as it was.

#include <functional>
#include <sstream>

#include "cli_harness.h"

namespace kelvora::cli::testing {
namespace {

using Edit = std::function<std::string(const std::string&)>;

// Splits with getline on newlines, so a final newline gives no empty last line, and empty text
// gives no lines at all.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each line gets "\n" back, so any non-empty result ends in a newline whether or not the original
// did.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// Line numbers of the two-table CSV layout and of the exported layouts.
int CsvParamLine(int index) { return 3 + index; }
int CsvTaonLine(int taon) { return 22 + taon; }
int TableTaonLine(int taon) { return 20 + taon; }
int JsonTaonLine(int taon) { return 23 + taon; }

Edit KeepLines(int count) {
  return [count](const std::string& t) {
    std::vector<std::string> lines = LinesOf(t);
    lines.resize(static_cast<std::size_t>(count));
    return Joined(lines);
  };
}

Edit DropLine(int line) {
  return [line](const std::string& t) {
    std::vector<std::string> lines = LinesOf(t);
    lines.erase(lines.begin() + (line - 1));
    return Joined(lines);
  };
}

// Sets cell `cell` of CSV line `line`; a negative cell drops the last one.
Edit SetCell(int line, int cell, const std::string& value) {
  // Captures by value because the Edit is called after SetCell returns; the line is split on every
  // comma without regard to quotes, and cell 0 is the taon or slot column.
  return [=](const std::string& t) {
    std::vector<std::string> lines = LinesOf(t);
    std::string& l = lines[static_cast<std::size_t>(line - 1)];
    std::vector<std::string> cells;
    std::stringstream row(l);
    for (std::string c; std::getline(row, c, ',');) cells.push_back(c);
    // A negative cell drops the row's last field, which is how CsvShortRow gets 14 of the 15
    // fields.
    if (cell < 0) {
      cells.pop_back();
    } else {
      cells[static_cast<std::size_t>(cell)] = value;
    }
    l.clear();
    // The first cell gets no leading comma, so an untouched row comes back as it was.
    for (std::size_t k = 0; k < cells.size(); ++k) l += (k ? "," : "") + cells[k];
    return Joined(lines);
  };
}

// Replaces the first `from` on `line` with `to`.
Edit Replace(int line, const std::string& from, const std::string& to) {
  // Only the first match changes; a missing `from` records a failure but still returns the text,
  // so the case runs on and shows the import's own message too.
  return [=](const std::string& t) {
    std::vector<std::string> lines = LinesOf(t);
    std::string& l = lines[static_cast<std::size_t>(line - 1)];
    const std::size_t at = l.find(from);
    EXPECT_NE(at, std::string::npos) << "'" << from << "' not on line " << line << ": " << l;
    if (at != std::string::npos) l.replace(at, from.size(), to);
    return Joined(lines);
  };
}

// Ignores the export entirely, for files that must be empty or of the wrong JSON kind.
Edit Whole(const std::string& text) {
  return [text](const std::string&) { return text; };
}

// The export as pandas writes it back after read_csv(comment='#'): the "#"
// lines gone, and with its index as a first column unless index=False.
Edit AsPandasWritesIt(bool withIndex) {
  return [withIndex](const std::string& t) {
    std::vector<std::string> lines = LinesOf(t);
    lines.erase(lines.begin(), lines.begin() + 19);
    for (std::size_t k = 0; withIndex && k < lines.size(); ++k) {
      // The index column has an empty header cell and numbers the data rows from 0, so the header
      // gets a leading "," and data row k gets k-1.
      lines[k] = (k == 0 ? std::string() : std::to_string(k - 1)) + "," + lines[k];
    }
    return Joined(lines);
  };
}

// One expected message for both pandas cases, with or without the index column.
const std::string PandasMessage =
    "line 1: expected the lines '# dt,value,hex' and '# A1,..' .. '# G3,..' before the header; "
    "pandas drops them when it reads with comment='#': write the exported file's '#' lines "
    "first, then frame.to_csv(f, index=False)";

// The text a case edits: the program's export, or a CSV in the two-table
// layout of earlier exports, which import still reads.
enum class Layout { Exported, TwoTables };

// One parameterized case: `extension` picks CSV or JSON, `edit` turns the good file into the bad
// one, and `message` is the expected error text after the file's name.
struct BadCase {
  const char* name;
  const char* extension;
  Edit edit;
  std::string message;  // after "kelvora-cli: in.<ext>, "
  // Picks which good file is written before the edit; cases that don't say edit the program's own
  // export.
  Layout layout = Layout::Exported;
};

// The exact text the export writes for a zero number field; JsonNonNumber, JsonWrongKind and
// JsonMissingField find it verbatim on taon 5's line through Replace.
std::string Zero() { return "{\"value\": 0, \"hex\": \"00000000000000000000\"}"; }

// Line numbers are computed once here: l27 is CsvTaonLine(5), j28 is JsonTaonLine(5) and t5 is
// TableTaonLine(5), which is 25. Taon 5 is the row most cases spoil.
std::vector<BadCase> Cases() {
  const std::string l27 = std::to_string(CsvTaonLine(5));
  const std::string j28 = std::to_string(JsonTaonLine(5));
  const std::string t5 = std::to_string(TableTaonLine(5));
  // The export and the two-table layout order their columns differently (slot,present,group versus
  // taon,group,present), so the same field has a different cell index in each; for example,
  // presence is cell 1 in Table cases and cell 2 in Csv ones, and vy_hex is cell 13.
  return {
      {"TableEmpty", "csv", Whole(""), "line 1, field 'dt': missing"},
      {"TableWithoutCommentLines", "csv", AsPandasWritesIt(false), PandasMessage},
      {"TableWithoutCommentLinesWithIndex", "csv", AsPandasWritesIt(true), PandasMessage},
      // A quoted cell's doubled quote is one quote of the value.
      {"TableQuotedCellWithDoubledQuote", "csv", SetCell(TableTaonLine(5), 3, "\"0.\"\"5\""),
       "line " + t5 + ", field 'x': '0.\"5' is not a valid floating point value"},
      {"TableHeaderOfTheOtherLayout", "csv", SetCell(20, 0, "taon"),
       "line 20, field 'slot': expected the header "
       "'slot,present,group,x,y,z,vx,vy,vz,x_hex,y_hex,z_hex,vx_hex,vy_hex,vz_hex'"},
      {"TableCommentWithAFourthValue", "csv",
       Replace(1, "0x3FF583126E978D4FDF3B", "0x3FF583126E978D4FDF3B,7"),
       "line 1, field 'name': expected '# NAME,value,hex'"},
      {"TableMissingParameter", "csv", DropLine(19), "line 19, field 'G3': missing"},
      {"TableUnknownParameter", "csv", SetCell(3, 0, "# E2"),
       "line 3, field 'name': 'E2' is not dt or a parameter A1 .. G3"},
      {"TableWrongGroup", "csv", SetCell(TableTaonLine(51), 2, "1"),
       "line " + std::to_string(TableTaonLine(51)) + ", field 'group': taon 51 is in group 2"},
      {"TablePresenceTooBig", "csv", SetCell(TableTaonLine(5), 1, "256"),
       "line " + t5 + ", field 'present': '256' is out of range (0 to 255)"},
      // Reported at the end: the line after the last, one row having gone.
      {"TableSlotMissing", "csv", DropLine(TableTaonLine(7)),
       "line " + std::to_string(TableTaonLine(100)) + ", field 'slot': taon 7 is missing"},
      // A spreadsheet reads a hex of digits only as a number.
      {"TableHexReadAsNumber", "csv", SetCell(TableTaonLine(5), 13, "0"),
       "line " + t5 + ", field 'vy': '0' is not 20 hexadecimal digits"},
      {"CsvShortFile", "csv", KeepLines(CsvTaonLine(38)),
       "line " + std::to_string(CsvTaonLine(39)) + ", field 'taon': taon 39 is missing", Layout::TwoTables},
      {"CsvShortRow", "csv", SetCell(CsvTaonLine(5), -1, ""),
       "line " + l27 + ", field 'taon': expected 15 fields, found 14", Layout::TwoTables},
      {"CsvTaonAboveRange", "csv", SetCell(CsvTaonLine(5), 0, "101"),
       "line " + l27 + ", field 'taon': '101' is out of range (1 to 100)", Layout::TwoTables},
      {"CsvTaonZero", "csv", SetCell(CsvTaonLine(5), 0, "0"),
       "line " + l27 + ", field 'taon': '0' is out of range (1 to 100)", Layout::TwoTables},
      {"CsvTaonNotANumber", "csv", SetCell(CsvTaonLine(5), 0, "five"),
       "line " + l27 + ", field 'taon': 'five' is not a valid integer value", Layout::TwoTables},
      {"CsvDuplicateTaon", "csv", SetCell(CsvTaonLine(5), 0, "4"),
       "line " + l27 + ", field 'taon': taon 4 given twice (first on line 26)", Layout::TwoTables},
      {"CsvWrongGroup", "csv", SetCell(CsvTaonLine(51), 1, "1"),
       "line " + std::to_string(CsvTaonLine(51)) + ", field 'group': taon 51 is in group 2", Layout::TwoTables},
      {"CsvPresenceTooBig", "csv", SetCell(CsvTaonLine(5), 2, "256"),
       "line " + l27 + ", field 'present': '256' is out of range (0 to 255)", Layout::TwoTables},
      {"CsvNonNumber", "csv",
       [](const std::string& t) { return SetCell(CsvTaonLine(5), 9, "")(SetCell(CsvTaonLine(5), 3, "abc")(t)); },
       "line " + l27 + ", field 'x': 'abc' is not a valid floating point value", Layout::TwoTables},
      {"CsvBadHex", "csv", SetCell(CsvTaonLine(5), 14, "ZZ"),
       "line " + l27 + ", field 'w': 'ZZ' is not 20 hexadecimal digits", Layout::TwoTables},
      // A spreadsheet turns a hex of zeros into the number 0.
      {"CsvHexReadAsNumber", "csv", SetCell(CsvTaonLine(5), 10, "0"),
       "line " + l27 + ", field 'y': '0' is not 20 hexadecimal digits", Layout::TwoTables},
      {"CsvNoValue", "csv",
       [](const std::string& t) { return SetCell(2, 2, "")(SetCell(2, 1, "")(t)); },
       "line 2, field 'dt': no value", Layout::TwoTables},
      {"CsvUnknownParameter", "csv", SetCell(CsvParamLine(0), 0, "E1"),
       "line 3, field 'name': 'E1' is not dt or a parameter A1 .. G3", Layout::TwoTables},
      {"CsvMissingParameter", "csv", DropLine(CsvParamLine(17)), "line 20, field 'G3': missing", Layout::TwoTables},
      {"CsvDuplicateParameter", "csv", SetCell(CsvParamLine(1), 0, "A1"),
       "line 4, field 'A1': given twice (first on line 3)", Layout::TwoTables},
      {"CsvBadTaonHeader", "csv", SetCell(22, 3, "X"),
       "line 22, field 'taon': expected the header "
       "'taon,group,present,x,y,z,u,v,w,x_hex,y_hex,z_hex,u_hex,v_hex,w_hex'", Layout::TwoTables},
      {"JsonEmpty", "json", Whole(""), "line 1: unexpected end of the file"},
      {"JsonShortFile", "json", KeepLines(JsonTaonLine(10)),
       "line " + std::to_string(JsonTaonLine(11)) + ": unexpected end of the file"},
      {"JsonMissingComma", "json", Replace(JsonTaonLine(5), ", \"group\"", " \"group\""),
       "line " + j28 + ": expected ','"},
      {"JsonNotAnObject", "json", Whole("[]\n"),
       "line 1, field '(document)': expected an object, found an array"},
      {"JsonTaonOutOfRange", "json", Replace(JsonTaonLine(5), "\"taon\": 5", "\"taon\": 0"),
       "line " + j28 + ", field 'taons[4].taon': '0' is out of range (1 to 100)"},
      {"JsonTaonNotInteger", "json", Replace(JsonTaonLine(5), "\"taon\": 5", "\"taon\": 5.0"),
       "line " + j28 + ", field 'taons[4].taon': '5.0' is not a valid integer value"},
      {"JsonDuplicateTaon", "json", Replace(JsonTaonLine(5), "\"taon\": 5", "\"taon\": 4"),
       "line " + j28 + ", field 'taons[4].taon': taon 4 given twice (first on line 27)"},
      {"JsonNonNumber", "json", Replace(JsonTaonLine(5), "\"x\": " + Zero(), "\"x\": \"abc\""),
       "line " + j28 + ", field 'taons[4].x': 'abc' is not a valid floating point value"},
      {"JsonWrongKind", "json", Replace(JsonTaonLine(5), "\"u\": " + Zero(), "\"u\": true"),
       "line " + j28 + ", field 'taons[4].u': expected a number, found true or false"},
      {"JsonUnknownField", "json", Replace(JsonTaonLine(5), "\"present\"", "\"presence\""),
       "line " + j28 + ", field 'taons[4].presence': not a known field"},
      {"JsonMissingField", "json", Replace(JsonTaonLine(5), ", \"w\": " + Zero(), ""),
       "line " + j28 + ", field 'taons[4].w': missing"},
      {"JsonDuplicateKey", "json", Replace(JsonTaonLine(5), "\"group\": 1", "\"group\": 1, \"group\": 1"),
       "line " + j28 + ", field 'group': given twice"},
      {"JsonUnknownParameter", "json", Replace(21, "\"G3\"", "\"E3\""),
       "line 21, field 'parameters.E3': not a parameter A1 .. G3"},
      {"JsonEditedValueNoNumber", "json", Replace(2, "0.001", "\"0.00l\""),
       "line 2, field 'dt': '0.00l' is not a valid floating point value"},
      {"JsonBadHex", "json", Replace(2, "3FF583126E978D4FDF3B", "0x3FF5"),
       "line 2, field 'dt': '0x3FF5' is not 20 hexadecimal digits"},
  };
}

// GoogleTest finds this PrintTo by lookup and uses it to show a parameter, so a failure prints the
// case's name instead of BadCase's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadInput : public CliTest, public ::testing::WithParamInterface<BadCase> {};

// Each case starts from the easy square: square.kvl is saved, in.<ext> is written either as its
// export or as its two-table text, then edited in place and imported over an out.kvl that holds
// "old".
TEST_P(BadInput, IsReportedAndLeavesTheOutputAlone) {
  const BadCase& c = GetParam();
  Save(EasySquare(), "square.kvl");
  const std::string text = std::string("in.") + c.extension;
  if (c.layout == Layout::TwoTables) {
    Put(PathOf(text), TwoTableCsv(EasySquare()));
  } else {
    // The export goes through the CLI itself; ASSERT stops the case if that export fails, because
    // the edit would have nothing to work on.
    ASSERT_EQ(Cli({"export", "square.kvl", text}).status, 0);
  }
  Put(PathOf(text), c.edit(Slurp(PathOf(text))));
  // Something to compare against: a failed import must neither replace nor truncate an existing
  // output.
  Put(PathOf("out.kvl"), "old");
  const CliResult r = Cli({"import", text, "out.kvl"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: " + text + ", " + c.message + ".\n");
  EXPECT_EQ(Slurp(PathOf("out.kvl")), "old");
  // Exactly these three names, sorted, so no temporary or partly written file was left in the
  // folder.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"in." + std::string(c.extension), "out.kvl",
                                                 "square.kvl"}));
}

// Each case's name becomes its test name, so names must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return std::string(p.param.name); });

// With no output present, a failed import must not create one.
TEST_F(CliTest, BadImportCreatesNoOutput) {
  Put(PathOf("in.csv"), "name,value,hex\ndt,1,\n");
  const CliResult r = Cli({"import", "in.csv", "out.kvl"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kelvora-cli: in.csv, line 3, field 'A1': missing.\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"in.csv"});
}

}  // namespace
}  // namespace kelvora::cli::testing
