/*
 * Formats the run log as comma-separated text: one header line and one row per RunStats, each
 * ending in a newline. The step is written as an integer and every other figure through
 * ExtendedToDecimal, in a fixed order that is the column order of every row.
 */
#include "kelvora/run_log.h"

#include "kelvora/exact_decimal.h"

namespace kelvora {

std::string RunLogHeaderLine() { return std::string(RunStatsHeader) + "\n"; }

// Each row has sixteen fields: the step, ten plain figures, the two optional energies and the
// three momentum parts.
std::string RunLogRow(const RunStats& s) {
  std::string row = std::to_string(s.Step);
  for (const Extended& v : {s.Time, s.KineticEnergy, s.MaxSpeed, s.CentreX, s.CentreY, s.CentreZ,
                            s.RadiusOfGyration, s.GroupKineticEnergy[0], s.GroupKineticEnergy[1],
                            s.GroupKineticEnergy[2]}) {
    row += ',';
    row += ExtendedToDecimal(v);
  }
  // A figure not formed for this row stays an empty field.
  for (const std::optional<Extended>& v : {s.PotentialEnergy, s.TotalEnergy}) {
    row += ',';
    if (v) row += ExtendedToDecimal(*v);
  }
  for (const Extended& v : {s.MomentumX, s.MomentumY, s.MomentumZ}) {
    row += ',';
    row += ExtendedToDecimal(v);
  }
  return row + "\n";
}

}  // namespace kelvora
