/*
 * Holds the checks shared by the CSV and JSON readers. NotedNumber reads a number given as both
 * decimal and hex text through the core's ReadNumberPair and records a note when the reading says
 * an edited decimal replaced the hex. TaonLines remembers the line on which each taon slot
 * appeared, so that a repeated slot or a missing slot is reported with a line.
 */
#include "cli/config/config_checks.h"

#include "cli/cli_errors.h"
#include "kelvora/extended_text.h"
#include "kelvora/number_text.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

Extended NotedNumber(const std::string& decimal, const std::string& hex, const std::string& name,
                     Notes& notes) {
  const PairReading reading = ReadNumberPair(decimal, hex);
  // ReplacementNote gives nothing when the hex was used, so only replacements add a note.
  if (auto note = ReplacementNote(name, reading)) notes.push_back(std::move(*note));
  return reading.value;
}

void TaonLines::Note(int i, int line, const std::string& field) {
  // Line numbers start at 1, so 0 can mean "not given yet".
  if (lineOf_[i] != 0) {
    throw DataError(line, field,
                    "taon " + std::to_string(i) + " given twice (first on line " +
                        std::to_string(lineOf_[i]) + ")");
  }
  lineOf_[i] = line;
}

void TaonLines::RequireAll(int line, const std::string& field) const {
  // Slots run from 1 to MaxTaons, and the lowest missing slot is the one reported.
  for (int i = 1; i <= MaxTaons; ++i) {
    if (lineOf_[i] == 0) throw DataError(line, field, "taon " + std::to_string(i) + " is missing");
  }
}

}  // namespace kelvora::cli
