#pragma once
// Lines and cells of CSV text as tools write it: CRLF or LF line ends, and
// cells that a spreadsheet may have put in double quotes.

#include <string>
#include <vector>

namespace kelvora::cli {

struct CsvLine {
  int number;
  std::string text;
};

// The UTF-8 byte-order mark a spreadsheet's "CSV UTF-8" starts with.
constexpr char Utf8ByteOrderMark[] = "\xEF\xBB\xBF";

// The lines of `text`, numbered from 1, without their line ends and without
// a leading byte-order mark.
std::vector<CsvLine> SplitCsvLines(const std::string& text);

// The cells of one line split at commas; a cell in double quotes loses them
// and its doubled quotes become one (a comma inside quotes is part of the
// cell).
std::vector<std::string> SplitCsvCells(const std::string& line);

// Whether every cell of `cells` from `first` on is empty, as a spreadsheet
// pads a short row to the width of the sheet.
bool EmptyFrom(const std::vector<std::string>& cells, std::size_t first);

}  // namespace kelvora::cli
