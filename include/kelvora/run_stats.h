#pragma once
// Stable API: kept source-compatible within a major version.
// How a run is going, in numbers a scientist can plot: kinetic energy,
// largest speed, centre and spread of the cloud. The command-line run log,
// `show --stats` and the window's run plot all take them from here, so they
// always agree.

#include <array>
#include <cstdint>

#include "kelvora/extended.h"
#include "kelvora/model.h"

namespace kelvora {

struct RunStats {
  std::int64_t Step = 0;
  Extended Time = 0;           // Step × Dt
  Extended KineticEnergy = 0;  // Σ ½|v|² over present taons, unit mass
  Extended MaxSpeed = 0;       // largest |v| of a present taon
  Extended CentreX = 0, CentreY = 0, CentreZ = 0;  // mean position
  Extended RadiusOfGyration = 0;  // sqrt of the mean squared distance from the centre
  std::array<Extended, 3> GroupKineticEnergy{};  // the kinetic energy of groups 1..3
};

// The statistics of m's current positions and velocities after `step`
// steps. Every sum runs in taon order, in Extended. With no taon present the
// centre and radius of gyration are NaN (there is no cloud to measure) and
// the energies and speed are 0. Never throws; a NaN or infinity in the
// model shows in the result.
RunStats ComputeRunStats(const Model& m, std::int64_t step);

// The column names of a run log row, in order, joined by commas.
inline constexpr char RunStatsHeader[] =
    "step,time,kinetic_energy,max_speed,centre_x,centre_y,centre_z,radius_of_gyration,"
    "kinetic_energy_1,kinetic_energy_2,kinetic_energy_3";

}  // namespace kelvora
