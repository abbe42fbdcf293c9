/*
 * Converts a configuration to and from CSV text made of two tables: a parameter table
 * ("name,value,hex") with dt and every group parameter, then, after a blank line, a taon table
 * with slot, group, presence and the six fields in decimal followed by hex. Writing emits every
 * slot from 1 to MaxTaons. Reading runs CsvReader, which moves one cursor through the split lines,
 * checks each header, rejects repeated or missing entries and writes values into the model in
 * place. Notes collects a message for each value taken from an edited decimal.
 */
#include "cli/config_csv.h"

#include <map>
#include <optional>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/config_checks.h"
#include "cli/config_fields.h"
#include "cli/extended_text.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

namespace {

constexpr char ParamHeader[] = "name,value,hex";
constexpr char DtName[] = "dt";

std::string TaonHeader() {
  std::string header = "taon,group,present";
  // The decimal columns come first and the hex columns follow in the same order, 15 columns in
  // all, which matches the count ReadTaonRow expects.
  for (const TaonField& f : TaonFields) header += std::string(",") + f.name;
  for (const TaonField& f : TaonFields) header += std::string(",") + f.name + "_hex";
  return header;
}

void AppendNumberRow(std::string& out, const std::string& name, const Extended& v) {
  // Each number is written both ways so that the reader can tell when the decimal was edited.
  out += name + "," + ExtendedToDecimal(v) + "," + ExtendedToHex(v) + "\n";
}

void AppendTaonRow(std::string& out, const Model& m, int i) {
  out += std::to_string(i) + "," + std::to_string(GroupOf(m, i)) + "," +
         std::to_string(m.TaonPresent[i]);
  for (const TaonField& f : TaonFields) out += "," + ExtendedToDecimal((m.*f.values)[i]);
  for (const TaonField& f : TaonFields) out += "," + ExtendedToHex((m.*f.values)[i]);
  out += "\n";
}

struct Line {
  int number;
  std::string text;
};

// Lines are numbered from 1 and a trailing '\r' is dropped so that CRLF files read the same; a
// final newline adds no empty line, so "a\nb\n" gives two lines.
std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  int number = 1;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back({number++, std::move(line)});
    start = end + 1;
  }
  return lines;
}

// There is no quoting, so every comma splits: "a,,b" gives three cells and an empty line gives one
// empty cell.
std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return cells;
    start = comma + 1;
  }
}

// `field` is the column a wrong count is reported against.
std::vector<std::string> CellsOf(const Line& line, std::size_t expected,
                                 const std::string& field) {
  std::vector<std::string> cells = SplitCells(line.text);
  if (cells.size() != expected) {
    throw DataError(line.number, field,
                    "expected " + std::to_string(expected) + " fields, found " +
                        std::to_string(cells.size()));
  }
  return cells;
}

// Reads one number; `name` ("A1", "x12") is what a note of an edited value
// calls it.
Extended NumberAt(const Line& line, const std::string& field, const std::string& name,
                  const std::string& decimal, const std::string& hex, Notes& notes) {
  try {
    return NotedNumber(decimal, hex, name, notes);
  } catch (const ConvertError& e) {
    // The conversion reason is kept, and the line and field are added.
    throw DataError(line.number, field, e.what());
  }
}

int IntegerAt(const Line& line, const std::string& field, const std::string& text, int low,
              int high) {
  try {
    return IntegerInRange(text, low, high);
  } catch (const ConvertError& e) {
    throw DataError(line.number, field, e.what());
  }
}

// Reads the two tables line by line; a blank line ends the first.
class CsvReader {
 public:
  CsvReader(const std::string& text, Model& m, Notes& notes)
      : lines_(SplitLines(text)), m_(m), notes_(notes) {}

  void Read() {
    ExpectHeader(ParamHeader, "name");
    ReadParameterTable();
    SkipBlankLines();
    ExpectHeader(TaonHeader(), "taon");
    ReadTaonTable();
  }

 private:
  bool AtEnd() const { return pos_ >= lines_.size(); }
  // This is the line after the last one, where something missing at the end is reported; it is 1
  // for empty text.
  int EndLine() const { return lines_.empty() ? 1 : lines_.back().number + 1; }
  int CurrentLine() const { return AtEnd() ? EndLine() : lines_[pos_].number; }

  void ExpectHeader(const std::string& header, const std::string& field) {
    if (AtEnd() || lines_[pos_].text != header) {
      throw DataError(CurrentLine(), field, "expected the header '" + header + "'");
    }
    ++pos_;
  }

  // Any number of blank lines may separate the tables, but the first blank line ends the parameter
  // table.
  void SkipBlankLines() {
    while (!AtEnd() && lines_[pos_].text.empty()) ++pos_;
  }

  // A reference is returned so that the value is written straight into the model; names match
  // exactly, with case.
  Extended& ParamSlot(const Line& line, const std::string& name) {
    if (name == DtName) return m_.Dt;
    for (int p = 0; p < ParamCount; ++p) {
      if (ParamName(p) == name) return m_.GroupParams[p];
    }
    throw DataError(line.number, "name", QuotedValue(name) + " is not dt or a parameter A1 .. G3");
  }

  void ReadParameterTable() {
    std::map<std::string, int> seen;
    for (; !AtEnd() && !lines_[pos_].text.empty(); ++pos_) {
      const Line& line = lines_[pos_];
      const std::vector<std::string> cells = CellsOf(line, 3, "name");
      // The name is checked before the duplicate test, so an unknown name is reported as unknown
      // even when repeated.
      Extended& slot = ParamSlot(line, cells[0]);
      // `seen` keeps the first line of each name for the message about a repeat.
      if (const auto [it, fresh] = seen.emplace(cells[0], line.number); !fresh) {
        throw DataError(line.number, cells[0],
                        "given twice (first on line " + std::to_string(it->second) + ")");
      }
      slot = NumberAt(line, cells[0], cells[0], cells[1], cells[2], notes_);
    }
    std::vector<std::string> names{DtName};
    for (int p = 0; p < ParamCount; ++p) names.push_back(ParamName(p));
    for (const std::string& name : names) {
      // A missing parameter is reported at the line where the table ended, the blank line or the
      // end of the text.
      if (!seen.contains(name)) throw DataError(CurrentLine(), name, "missing");
    }
  }

  int ReadTaonRow(const Line& line) {
    // The row must have 3 + 2 × 6 = 15 cells.
    const std::vector<std::string> cells = CellsOf(line, 3 + 2 * TaonFields.size(), "taon");
    const int i = IntegerAt(line, "taon", cells[0], 1, MaxTaons);
    const int group = IntegerAt(line, "group", cells[1], 1, 3);
    // The group column is only checked against the slot's own group and never stored.
    if (group != GroupOf(m_, i)) {
      throw DataError(line.number, "group",
                      "taon " + cells[0] + " is in group " + std::to_string(GroupOf(m_, i)));
    }
    m_.TaonPresent[i] = static_cast<std::uint8_t>(
        IntegerAt(line, "present", cells[2], 0, MaxPresenceByte));
    // For field f, the decimal is in cell 3 + f and the hex in cell 9 + f; for u (f = 3) these are
    // cells 6 and 12.
    for (std::size_t f = 0; f < TaonFields.size(); ++f) {
      (m_.*TaonFields[f].values)[i] =
          NumberAt(line, TaonFields[f].name, TaonFieldName(TaonFields[f], i), cells[3 + f],
                   cells[3 + TaonFields.size() + f], notes_);
    }
    return i;
  }

  void ReadTaonTable() {
    TaonLines given;
    for (; !AtEnd(); ++pos_) {
      const Line& line = lines_[pos_];
      // Blank lines inside the taon table are skipped.
      if (line.text.empty()) continue;
      given.Note(ReadTaonRow(line), line.number, "taon");
    }
    // Every slot from 1 to MaxTaons must appear, and the first missing one is reported after the
    // last line.
    given.RequireAll(EndLine(), "taon");
  }

  std::vector<Line> lines_;
  Model& m_;
  Notes& notes_;
  // The cursor shared by every step; Read's order relies on each step leaving it on the next
  // unread line.
  std::size_t pos_ = 0;
};

}  // namespace

std::string ConfigToCsv(const Model& m) {
  std::string out = std::string(ParamHeader) + "\n";
  AppendNumberRow(out, DtName, m.Dt);
  for (int p = 0; p < ParamCount; ++p) AppendNumberRow(out, ParamName(p), m.GroupParams[p]);
  out += "\n" + TaonHeader() + "\n";
  // Absent slots are written too, so the reader's RequireAll accepts this output.
  for (int i = 1; i <= MaxTaons; ++i) AppendTaonRow(out, m, i);
  return out;
}

void ConfigFromCsv(const std::string& text, Model& m, Notes& notes) {
  // The model is filled as rows are read, so after an error the fields read before it keep their
  // new values.
  CsvReader(text, m, notes).Read();
}

void ConfigFromCsv(const std::string& text, Model& m) {
  Notes unused;
  // This overload is for callers that do not want the notes.
  ConfigFromCsv(text, m, unused);
}

}  // namespace kelvora::cli
