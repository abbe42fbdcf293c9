/*
 * Splits CSV text into numbered lines, and each line into cells, undoing spreadsheet
 * double-quoting. It also tests whether a row's remaining cells are empty padding.
 */
#include "cli/convert/csv_cells.h"

namespace kelvora::cli {

std::vector<CsvLine> SplitCsvLines(const std::string& text) {
  std::vector<CsvLine> lines;
  // sizeof counts the terminating zero, so 1 is taken off to skip the three mark bytes.
  std::size_t start = text.starts_with(Utf8ByteOrderMark) ? sizeof Utf8ByteOrderMark - 1 : 0;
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

std::vector<std::string> SplitCsvCells(const std::string& line) {
  // Starts with one cell, so an empty line yields one empty cell and "a,,b" yields three.
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (quoted) {
      if (c != '"') {
        cells.back().push_back(c);
      } else if (k + 1 < line.size() && line[k + 1] == '"') {
        cells.back().push_back('"');
        ++k;
      } else {
        quoted = false;
      }
    } else if (c == '"' && cells.back().empty()) {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else {
      cells.back().push_back(c);
    }
  }
  return cells;
}

bool EmptyFrom(const std::vector<std::string>& cells, std::size_t first) {
  for (std::size_t k = first; k < cells.size(); ++k) {
    if (!cells[k].empty()) return false;
  }
  return true;
}

}  // namespace kelvora::cli
