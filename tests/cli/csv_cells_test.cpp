// How CSV text splits into lines and cells as spreadsheets and pandas write
// it: quoted cells, doubled quotes inside them, line ends, and the
// byte-order mark of a spreadsheet's "CSV UTF-8".

#include "cli/convert/csv_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvora::cli {
namespace {

using Cells = std::vector<std::string>;

// One case: `line` holds a single CSV line with no line end, `cells` the strings SplitCsvCells
// must return for it, and `name` the test-name suffix.
struct CellCase {
  const char* name;
  const char* line;
  Cells cells;
};

class CsvCellSplit : public ::testing::TestWithParam<CellCase> {};

// Whole vectors are compared, so a missing or extra cell fails as well as wrong unquoting: "" must
// give one empty cell, ",," three.
TEST_P(CsvCellSplit, GivesTheCellsAToolMeant) {
  EXPECT_EQ(SplitCsvCells(GetParam().line), GetParam().cells);
}

// Inside quotes a doubled quote is one quote, so four quote characters give a one-quote cell; a
// quote in an unquoted cell stays literal; an unclosed quote runs to the line's end, commas
// included.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvCellSplit,
    ::testing::Values(
        CellCase{"Plain", "a,b,c", {"a", "b", "c"}},
        CellCase{"Empty", "", {""}},
        CellCase{"EmptyCells", ",,", {"", "", ""}},
        CellCase{"QuotedComma", "\"a,b\",c", {"a,b", "c"}},
        CellCase{"DoubledQuoteInside", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        CellCase{"DoubledQuoteAtTheEnd", "\"a\"\"\",b", {"a\"", "b"}},
        CellCase{"OnlyADoubledQuote", "\"\"\"\"", {"\""}},
        CellCase{"TwoDoubledQuotes", "\"\"\"\"\"\"", {"\"\""}},
        CellCase{"EmptyQuoted", "\"\",x", {"", "x"}},
        CellCase{"QuoteInsideAnUnquotedCell", "a\"b,c", {"a\"b", "c"}},
        CellCase{"UnclosedQuote", "\"a,b", {"a,b"}},
        CellCase{"QuotedThenText", "\"a\"b,c", {"ab", "c"}}),
    [](const ::testing::TestParamInfo<CellCase>& p) { return std::string(p.param.name); });

// `text` is whole file content; `lines` are the texts expected, in order, once line ends and a
// leading byte-order mark are dropped.
struct LineCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

class CsvLineSplit : public ::testing::TestWithParam<LineCase> {};

TEST_P(CsvLineSplit, NumbersTheLinesWithoutTheirEnds) {
  const std::vector<CsvLine> lines = SplitCsvLines(GetParam().text);
  std::vector<std::string> texts;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].number, static_cast<int>(k + 1));
    texts.push_back(lines[k].text);
  }
  EXPECT_EQ(texts, GetParam().lines);
}

// A final line end adds no empty line ("a\nb\n" and "a\nb" both give two), and a file of only the
// mark gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvLineSplit,
    ::testing::Values(
        LineCase{"Lf", "a\nb\n", {"a", "b"}},
        LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"NoLastEnd", "a\nb", {"a", "b"}},
        LineCase{"BlankLine", "a\n\nb\n", {"a", "", "b"}},
        LineCase{"ByteOrderMark", "\xEF\xBB\xBF# dt,1\r\nb\r\n", {"# dt,1", "b"}},
        LineCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", {}},
        // Only the first is a mark; a second is text of the first cell.
        LineCase{"TwoByteOrderMarks", "\xEF\xBB\xBF\xEF\xBB\xBF" "a\n", {"\xEF\xBB\xBF" "a"}},
        LineCase{"MarkOnTheSecondLine", "a\n\xEF\xBB\xBF" "b\n", {"a", "\xEF\xBB\xBF" "b"}}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora::cli
