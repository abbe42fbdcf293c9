#pragma once
// Stable API: kept source-compatible within a major version.
// How a run is going, in numbers a scientist can plot: kinetic, potential
// and total energy, momentum, largest speed, centre and spread of the
// cloud. The command-line run log, `show --stats` and the window's run plot
// all take them from here, so they always agree.

#include <array>
#include <cstdint>
#include <optional>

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
  // The potential energy of the positions (see AddPotentialEnergy) and the
  // kinetic plus it. They take a pass over every pair of taons, as much
  // work as a good part of a step, so they are formed only for the figures
  // that are written or shown: absent until then.
  std::optional<Extended> PotentialEnergy, TotalEnergy;
  Extended MomentumX = 0, MomentumY = 0, MomentumZ = 0;  // Σ v over present taons, unit mass
};

// The statistics of m's current positions and velocities after `step`
// steps. Every sum runs in taon order, in Extended. With no taon present the
// centre and radius of gyration are NaN (there is no cloud to measure) and
// the energies and speed are 0. Never throws; a NaN or infinity in the
// model shows in the result.
// The potential and total energy are left absent: this is one pass over
// the taons.
RunStats ComputeRunStats(const Model& m, std::int64_t step);

// Sets s.PotentialEnergy and s.TotalEnergy for m's current positions, which
// must be the state s describes:
//   potential = -1/2 Σ_i Σ_j≠i A_g(j) (U_B + (((U_C + U_D) + U_F) + U_G))
// over the present taons in ascending order, each U the shell function
// x^((2.5 - x^20) / (0.1 x)) of the partner j's group at x = k r_ij, formed
// as the force law forms it. With equal group parameters the forces are
// minus its gradient and the total energy is conserved by the motion (up to
// the integration error); with unequal ones the forces are not reciprocal,
// have no potential, and this is only their symmetric average. `threads`
// as a step's (0: one per core); the result is the same for any count.
// Never throws and leaves no fault flag raised. Coincident taons add
// nothing (the shell function is 0 at r = 0, as the force law forms it); a
// shape parameter of 0 or below or an overflow give an infinity or a NaN.
void AddPotentialEnergy(const Model& m, RunStats& s, int threads = 0);

// ComputeRunStats and AddPotentialEnergy: every figure of a run log row.
RunStats ComputeRowStats(const Model& m, std::int64_t step, int threads = 0);

// The column names of a run log row, in order, joined by commas.
inline constexpr char RunStatsHeader[] =
    "step,time,kinetic_energy,max_speed,centre_x,centre_y,centre_z,radius_of_gyration,"
    "kinetic_energy_1,kinetic_energy_2,kinetic_energy_3,potential_energy,total_energy,"
    "momentum_x,momentum_y,momentum_z";

}  // namespace kelvora
