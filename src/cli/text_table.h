#pragma once
// Plain text tables with columns padded to their widest cell.

#include <string>
#include <vector>

namespace kelvora::cli {

class TextTable {
 public:
  // Columns from `firstRightAligned` on are aligned to the right (numbers).
  explicit TextTable(std::size_t firstRightAligned) : firstRight_(firstRightAligned) {}
  void AddRow(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
  std::string Render() const;

 private:
  std::size_t firstRight_;
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace kelvora::cli
