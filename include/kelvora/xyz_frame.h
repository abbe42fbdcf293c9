#pragma once
// Stable API: kept source-compatible within a major version.
// One frame of a trajectory in the extended XYZ format read by OVITO, ASE
// and VMD: the count of present taons, a comment line describing the
// columns and the run's settings, then one line per present taon.

#include <string>

#include "kelvora/model.h"
#include "kelvora/model_step.h"

namespace kelvora {

// The species of each colour group, elements whose usual colours (Jmol's,
// which ASE uses) are those of the groups: F lime, S yellow, O red. Viewers
// colour by species, so the groups come out apart.
inline constexpr const char* GroupSpecies[] = {"", "F", "S", "O"};

// Columns: species, position (pos), taon number (id), group, mass (masses,
// always 1), momentum (momenta, equal to the velocity at mass 1, which is
// where ASE takes velocities from) and velocity (velo, which OVITO reads).
// The comment line carries step, dt, Cool and FV (T or F) and A1 .. G3.
// Numbers are the shortest decimals that read back exactly.
std::string XyzFrame(const Model& m, long long step, const StepOptions& options);

}  // namespace kelvora
