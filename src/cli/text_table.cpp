/*
 * Renders its rows as plain text, each column padded to its widest cell in any row, joined by two
 * spaces. Columns before firstRight_ are padded on the right, the rest on the left.
 */
#include "cli/text_table.h"

#include <algorithm>

namespace kelvora::cli {

namespace {

constexpr char ColumnGap[] = "  ";

}  // namespace

std::string TextTable::Render() const {
  std::vector<std::size_t> widths;
  for (const auto& row : rows_) {
    // Rows may differ in length; the widths cover the longest row.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string out;
  for (const auto& row : rows_) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      const std::string pad(widths[c] - row[c].size(), ' ');
      if (c > 0) line += ColumnGap;
      // Example with width 5: "ab" becomes "ab   " on the left and "   ab" on the right.
      line += c >= firstRight_ ? pad + row[c] : row[c] + pad;
    }
    // Trims trailing padding; an all-blank line gives npos, and npos + 1 wraps to 0, which empties
    // it.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

}  // namespace kelvora::cli
