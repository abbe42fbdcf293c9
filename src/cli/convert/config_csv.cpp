/*
 * Writes a model as a one-table CSV and reads either CSV layout back into a model. The writer
 * emits '#' lines for dt and each parameter, then a header and one row per slot from 1 to
 * MaxTaons, each number as a decimal and a 0x hex cell. CsvReader splits the text into numbered
 * lines once. It then moves a single cursor, pos_, through the parameter lines, the taon header
 * and the taon rows. seen_ remembers which parameter names were read and on which line, so that
 * repeats and omissions are reported. TaonLayout lets both layouts share one row reader, and every
 * conversion fault is rethrown as a DataError carrying the line and the field.
 */
#include "cli/convert/config_csv.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/config/config_checks.h"
#include "cli/config/config_fields.h"
#include "cli/convert/csv_cells.h"
#include "kelvora/extended_text.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

namespace {

// The layout written before the one-table layout, still read: a table of
// dt and the parameters, a blank line, then the taon table.
constexpr char ParamHeader[] = "name,value,hex";
constexpr char HexPrefix[] = "0x";
// The comment lines of the one-table layout start with this.
constexpr char CommentMark = '#';
// Used only by RefuseTableWithoutComments, when no parameter line came before a line matching the
// one-table header.
constexpr char PandasDroppedComments[] =
    "expected the lines '# dt,value,hex' and '# A1,..' .. '# G3,..' before the header; "
    "pandas drops them when it reads with comment='#': write the exported file's '#' "
    "lines first, then frame.to_csv(f, index=False)";

// Where a layout keeps the cells of a taon row and what it calls them.
// Both keep the six decimals from cell 3 and their hex cells after them.
struct TaonLayout {
  // Names cell 0 in the header, and names the field in errors about the slot number and the row
  // width.
  const char* slotName;
  // The two layouts swap cells 1 and 2: group then present in the two-table layout, present then
  // group in the one-table layout.
  std::size_t groupCell;
  std::size_t presentCell;
  // Decimal headers use these names as they stand; the hex headers add "_hex" to each.
  std::array<const char*, TaonFields.size()> fieldNames;
};

constexpr TaonLayout TwoTableLayout{"taon", 1, 2, {"x", "y", "z", "u", "v", "w"}};
constexpr TaonLayout OneTableLayout{"slot", 2, 1, {"x", "y", "z", "vx", "vy", "vz"}};
constexpr std::size_t FirstValueCell = 3;
// The three leading cells, then a decimal and a hex cell for each field: 3 + 2 × 6 = 15 for the
// six fields the layouts name.
constexpr std::size_t TaonCells = FirstValueCell + 2 * TaonFields.size();

// The slot, group and present names land at each layout's own indices. For OneTableLayout this
// gives slot,present,group,x,y,z,vx,vy,vz,x_hex,..,vz_hex.
std::vector<std::string> TaonHeaderCells(const TaonLayout& layout) {
  std::vector<std::string> cells(3);
  cells[0] = layout.slotName;
  cells[layout.groupCell] = "group";
  cells[layout.presentCell] = "present";
  for (const char* name : layout.fieldNames) cells.push_back(name);
  for (const char* name : layout.fieldNames) cells.push_back(std::string(name) + "_hex");
  return cells;
}

// Joins without quoting, which only suits the header names built here.
std::string JoinedCells(const std::vector<std::string>& cells) {
  std::string line;
  for (const std::string& c : cells) line += (line.empty() ? "" : ",") + c;
  return line;
}

// Writes "# NAME,decimal,0xHEX", the shape ReadOneTable parses back.
void AppendParameterLine(std::string& out, const std::string& name, const Extended& v) {
  out += std::string(1, CommentMark) + " " + name + "," + ExtendedToDecimal(v) + "," + HexPrefix +
         ExtendedToHex(v) + "\n";
}

// The cell order here (index, present, group) must match OneTableLayout, whose header ConfigToCsv
// writes above these rows.
void AppendTaonRow(std::string& out, const Model& m, int i) {
  out += std::to_string(i) + "," + std::to_string(m.TaonPresent[i]) + "," +
         std::to_string(GroupOf(m, i));
  for (const TaonField& f : TaonFields) out += "," + ExtendedToDecimal((m.*f.values)[i]);
  for (const TaonField& f : TaonFields) {
    out += std::string(",") + HexPrefix + ExtendedToHex((m.*f.values)[i]);
  }
  out += "\n";
}

// Needs an exact count. A row too short or too wide fails here, before any cell index is used.
std::vector<std::string> CellsOf(const CsvLine& line, std::size_t expected,
                                 const std::string& field) {
  std::vector<std::string> cells = SplitCsvCells(line.text);
  if (cells.size() != expected) {
    throw DataError(line.number, field,
                    "expected " + std::to_string(expected) + " fields, found " +
                        std::to_string(cells.size()));
  }
  return cells;
}

// Reads one number; `name` ("A1", "x12") is what a note of an edited value
// calls it.
Extended NumberAt(const CsvLine& line, const std::string& field, const std::string& name,
                  const std::string& decimal, const std::string& hex, Notes& notes) {
  // ConvertError from NotedNumber loses its position, so it is rethrown with this line's number
  // and field.
  try {
    return NotedNumber(decimal, hex, name, notes);
  } catch (const ConvertError& e) {
    throw DataError(line.number, field, e.what());
  }
}

// The bounds go straight to IntegerInRange; only the error is reworded with line and field.
int IntegerAt(const CsvLine& line, const std::string& field, const std::string& text, int low,
              int high) {
  try {
    return IntegerInRange(text, low, high);
  } catch (const ConvertError& e) {
    throw DataError(line.number, field, e.what());
  }
}

// Reads either layout line by line.
class CsvReader {
 public:
  // The model and the notes are held by reference and must outlive the reader.
  CsvReader(const std::string& text, Model& m, Notes& notes)
      : lines_(SplitCsvLines(text)), m_(m), notes_(notes) {}

  void Read() {
    if (!AtEnd() && lines_[pos_].text == ParamHeader) {
      ReadTwoTables();
    } else {
      ReadOneTable();
    }
  }

 private:
  void ReadTwoTables() {
    // Steps over the "name,value,hex" line already matched by Read.
    ++pos_;
    // A blank line ends the parameters. Without one, the taon header would be read as a parameter
    // and fail CellsOf with "expected 3 fields, found 15".
    for (; !AtEnd() && !lines_[pos_].text.empty(); ++pos_) {
      const CsvLine& line = lines_[pos_];
      const std::vector<std::string> cells = CellsOf(line, 3, "name");
      ReadParameter(line, cells[0], cells[1], cells[2]);
    }
    RequireAllParameters();
    SkipBlankLines();
    ExpectHeader(TwoTableLayout);
    ReadTaonTable(TwoTableLayout);
  }

  // Comment lines "# NAME,value,hex", as a spreadsheet may hand them back:
  // the first cell quoted and the row padded with empty cells.
  void ReadOneTable() {
    for (; !AtEnd() && IsComment(lines_[pos_]); ++pos_) {
      const CsvLine& line = lines_[pos_];
      std::vector<std::string> cells = SplitCsvCells(line.text);
      // Cells after the third may only be empty padding; "# dt,0.5,0x..,," is accepted.
      if (cells.size() < 3 || !EmptyFrom(cells, 3)) {
        throw DataError(line.number, "name", "expected '# NAME,value,hex'");
      }
      ReadParameter(line, CommentName(cells[0]), cells[1], cells[2]);
    }
    // Runs before RequireAllParameters, so a file pandas rewrote gets the specific hint rather
    // than a plain "dt missing".
    RefuseTableWithoutComments();
    RequireAllParameters();
    ExpectHeader(OneTableLayout);
    ReadTaonTable(OneTableLayout);
  }

  // The taon table without the "#" lines before it is what pandas writes
  // back after reading them as comments: say what is missing and how to
  // keep it, not merely that dt is.
  void RefuseTableWithoutComments() const {
    // Applies only when no parameter line was read and some line remains to inspect.
    if (!seen_.empty() || AtEnd()) return;
    const std::vector<std::string> cells = SplitCsvCells(lines_[pos_].text);
    const std::vector<std::string> header = TaonHeaderCells(OneTableLayout);
    // pandas writes its index as a first column without a name.
    const bool indexed = cells.size() == header.size() + 1 &&
                         std::equal(header.begin(), header.end(), cells.begin() + 1);
    // Any other line falls through to RequireAllParameters, which reports dt missing.
    if (cells != header && !indexed) return;
    throw DataError(lines_[pos_].number, "", PandasDroppedComments);
  }

  static bool IsComment(const CsvLine& line) {
    const std::vector<std::string> cells = SplitCsvCells(line.text);
    // SplitCsvCells always returns at least one cell, so cells[0] exists. A quoted first cell such
    // as "\"# dt\"" has already lost its quotes and still counts as a comment.
    return !cells[0].empty() && cells[0][0] == CommentMark;
  }

  static std::string CommentName(const std::string& cell) {
    // Skips the '#' at index 0 and any spaces after it: "#  A1" gives "A1". A lone "#" gives an
    // empty name, which ParamSlot then refuses.
    const std::size_t start = cell.find_first_not_of(' ', 1);
    return start == std::string::npos ? std::string() : cell.substr(start);
  }

  bool AtEnd() const { return pos_ >= lines_.size(); }
  // One past the last numbered line, so faults at the end of the text point just after it.
  int EndLine() const { return lines_.empty() ? 1 : lines_.back().number + 1; }
  int CurrentLine() const { return AtEnd() ? EndLine() : lines_[pos_].number; }

  void ExpectHeader(const TaonLayout& layout) {
    const std::vector<std::string> header = TaonHeaderCells(layout);
    // Compares cells after unquoting, so a header whose cells are all quoted still matches.
    if (AtEnd() || SplitCsvCells(lines_[pos_].text) != header) {
      throw DataError(CurrentLine(), layout.slotName,
                      "expected the header '" + JoinedCells(header) + "'");
    }
    ++pos_;
  }

  void SkipBlankLines() {
    while (!AtEnd() && lines_[pos_].text.empty()) ++pos_;
  }

  // Returns a reference into the model so the caller writes the value in place. The name is looked
  // up before any duplicate check, so an unknown name is reported first.
  Extended& ParamSlot(const CsvLine& line, const std::string& name) {
    if (name == DtName) return m_.Dt;
    for (int p = 0; p < ParamCount; ++p) {
      if (ParamName(p) == name) return m_.GroupParams[p];
    }
    throw DataError(line.number, "name", QuotedValue(name) + " is not dt or a parameter A1 .. G3");
  }

  void ReadParameter(const CsvLine& line, const std::string& name, const std::string& decimal,
                     const std::string& hex) {
    Extended& slot = ParamSlot(line, name);
    // The map keeps the first line, so the error can point back to it.
    if (const auto [it, fresh] = seen_.emplace(name, line.number); !fresh) {
      throw DataError(line.number, name,
                      "given twice (first on line " + std::to_string(it->second) + ")");
    }
    slot = NumberAt(line, name, name, decimal, hex, notes_);
  }

  // Checks dt first, then the parameters in index order, and reports only the first missing one,
  // at the current line.
  void RequireAllParameters() const {
    std::vector<std::string> names{DtName};
    for (int p = 0; p < ParamCount; ++p) names.push_back(ParamName(p));
    for (const std::string& name : names) {
      if (!seen_.contains(name)) throw DataError(CurrentLine(), name, "missing");
    }
  }

  int ReadTaonRow(const CsvLine& line, const TaonLayout& layout) {
    const std::vector<std::string> cells = CellsOf(line, TaonCells, layout.slotName);
    const int i = IntegerAt(line, layout.slotName, cells[0], 1, MaxTaons);
    // The group is fixed for each slot by GroupOf; it is read only to confirm the file agrees.
    const int group = IntegerAt(line, "group", cells[layout.groupCell], 1, 3);
    if (group != GroupOf(m_, i)) {
      throw DataError(line.number, "group",
                      "taon " + cells[0] + " is in group " + std::to_string(GroupOf(m_, i)));
    }
    // The narrowing cast is safe only because IntegerAt has already checked the value against
    // MaxPresenceByte.
    m_.TaonPresent[i] = static_cast<std::uint8_t>(
        IntegerAt(line, "present", cells[layout.presentCell], 0, MaxPresenceByte));
    // Field f takes its decimal from cell 3 + f and its hex from cell 9 + f. Its note name joins
    // the field name and the slot, as "vx12".
    for (std::size_t f = 0; f < TaonFields.size(); ++f) {
      (m_.*TaonFields[f].values)[i] =
          NumberAt(line, layout.fieldNames[f], layout.fieldNames[f] + std::to_string(i),
                   cells[FirstValueCell + f], cells[FirstValueCell + TaonFields.size() + f],
                   notes_);
    }
    // Returned so the caller can record which slot each line supplied.
    return i;
  }

  // Blank rows, also a spreadsheet's rows of empty cells, are skipped.
  void ReadTaonTable(const TaonLayout& layout) {
    TaonLines given;
    for (; !AtEnd(); ++pos_) {
      const CsvLine& line = lines_[pos_];
      // Skips empty lines and lines of empty cells alike, as a spreadsheet pads the sheet.
      if (EmptyFrom(SplitCsvCells(line.text), 0)) continue;
      given.Note(ReadTaonRow(line, layout), line.number, layout.slotName);
    }
    // Given EndLine, so an incomplete table is reported just past the last line.
    given.RequireAll(EndLine(), layout.slotName);
  }

  std::vector<CsvLine> lines_;
  Model& m_;
  Notes& notes_;
  // The cursor that every reading step advances; the layout readers depend on its position left by
  // the step before.
  std::size_t pos_ = 0;
  // Maps each parameter name read so far to its first line.
  std::map<std::string, int> seen_;
};

}  // namespace

// Always writes the one-table layout, for slots 1 through MaxTaons, so index 0 is never written.
std::string ConfigToCsv(const Model& m) {
  std::string out;
  AppendParameterLine(out, DtName, m.Dt);
  for (int p = 0; p < ParamCount; ++p) AppendParameterLine(out, ParamName(p), m.GroupParams[p]);
  out += JoinedCells(TaonHeaderCells(OneTableLayout)) + "\n";
  for (int i = 1; i <= MaxTaons; ++i) AppendTaonRow(out, m, i);
  return out;
}

void ConfigFromCsv(const std::string& text, Model& m, Notes& notes) {
  CsvReader(text, m, notes).Read();
}

void ConfigFromCsv(const std::string& text, Model& m) {
  Notes unused;
  // The notes are collected and dropped.
  ConfigFromCsv(text, m, unused);
}

}  // namespace kelvora::cli
