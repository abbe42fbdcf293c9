/*
 * Writes a finished task's result as one CSV line and reads such lines back, including lines in
 * the older seven-cell layout. ResultLine puts the cells in the order of ResultColumns.
 * ParseResultLine checks the cell count and status, converts the counts and wall time, and keeps
 * the energy and momentum cells as text.
 */
#include "cli/sweep/sweep_result.h"

#include <cstdio>
#include <vector>

#include "cli/convert/csv_cells.h"
#include "cli/sweep/sweep_tasks.h"
#include "kelvora/errors.h"
#include "kelvora/number_text.h"

namespace kelvora::cli {

namespace {

// A result of an earlier version ends after the wall time.
constexpr std::size_t OldResultCells = 7;
// One cell per name in ResultColumns.
constexpr std::size_t ResultCells = 13;

// A count cell that ParseInt64 refuses makes the caller give up on the whole line.
std::optional<std::int64_t> Count(const std::string& text) {
  try {
    return ParseInt64(text);
  } catch (const ConvertError&) {
    return std::nullopt;
  }
}

}  // namespace

std::string SecondsText(double seconds) {
  char text[32];
  // 12.3456 seconds becomes "12.346".
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

std::string ResultLine(const TaskResult& r) {
  // A missing fault or warning step leaves its cell empty; only the fault message passes through
  // CsvCell, and every other cell is written as it stands.
  return r.status + "," + std::to_string(r.stepsDone) + "," + r.kineticEnergy + "," +
         r.radiusOfGyration + "," + (r.faultStep ? std::to_string(*r.faultStep) : "") + "," +
         CsvCell(r.faultMessage) + "," + SecondsText(r.wallSeconds) + "," + r.potentialEnergy + "," +
         r.totalEnergy + "," + r.momentumX + "," + r.momentumY + "," + r.momentumZ + "," +
         (r.warningStep ? std::to_string(*r.warningStep) : "") + "\n";
}

std::optional<TaskResult> ParseResultLine(const std::string& line) {
  std::string text = line;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const std::vector<std::string> cells = SplitCsvCells(text);
  // The cell count is checked before cells[0] is read, so a short line never indexes past the end.
  if ((cells.size() != ResultCells && cells.size() != OldResultCells) || (cells[0] != "done" && cells[0] != "fault")) return std::nullopt;
  TaskResult r;
  r.status = cells[0];
  const std::optional<std::int64_t> steps = Count(cells[1]);
  if (!steps) return std::nullopt;
  r.stepsDone = *steps;
  r.kineticEnergy = cells[2];
  r.radiusOfGyration = cells[3];
  // An empty cell means the run had no fault; any other text must be a count.
  if (!cells[4].empty()) {
    r.faultStep = Count(cells[4]);
    if (!r.faultStep) return std::nullopt;
  }
  r.faultMessage = cells[5];
  try {
    r.wallSeconds = static_cast<double>(ParseFloat(cells[6], '.'));
  } catch (const ConvertError&) {
    return std::nullopt;
  }
  // In the old layout the later fields keep their defaults: empty texts and no warning step.
  if (cells.size() == OldResultCells) return r;
  r.potentialEnergy = cells[7];
  r.totalEnergy = cells[8];
  r.momentumX = cells[9];
  r.momentumY = cells[10];
  r.momentumZ = cells[11];
  if (!cells[12].empty()) {
    r.warningStep = Count(cells[12]);
    if (!r.warningStep) return std::nullopt;
  }
  return r;
}

}  // namespace kelvora::cli
