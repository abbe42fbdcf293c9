#include "kelvora/run_stats.h"

#include <cmath>
#include <limits>

#include "core/fpu_guard.h"
#include "core/potential_pass.h"

namespace kelvora {

namespace {

Extended SquaredSpeed(const Model& m, int i) {
  return m.VelX[i] * m.VelX[i] + m.VelY[i] * m.VelY[i] + m.VelZ[i] * m.VelZ[i];
}

// Kinetic energy and momentum.
void AddMotion(const Model& m, RunStats& s) {
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (!m.TaonPresent[i]) continue;
    s.MomentumX += m.VelX[i];
    s.MomentumY += m.VelY[i];
    s.MomentumZ += m.VelZ[i];
    const Extended v2 = SquaredSpeed(m, i);
    const Extended energy = 0.5L * v2;
    s.KineticEnergy += energy;
    s.GroupKineticEnergy[static_cast<std::size_t>(GroupOf(m, i) - 1)] += energy;
    const Extended speed = sqrtl(v2);
    // Once a speed is NaN the largest speed stays NaN: a broken taon must
    // show, not vanish behind the others.
    if (!std::isnan(s.MaxSpeed) && !(speed <= s.MaxSpeed)) s.MaxSpeed = speed;
  }
}

void AddCloudShape(const Model& m, RunStats& s) {
  Extended sx = 0, sy = 0, sz = 0;
  int present = 0;
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (!m.TaonPresent[i]) continue;
    sx += m.PosX[i];
    sy += m.PosY[i];
    sz += m.PosZ[i];
    ++present;
  }
  if (present == 0) {
    s.CentreX = s.CentreY = s.CentreZ = s.RadiusOfGyration =
        std::numeric_limits<Extended>::quiet_NaN();
    return;
  }
  const Extended n = present;
  s.CentreX = sx / n;
  s.CentreY = sy / n;
  s.CentreZ = sz / n;
  Extended spread = 0;
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (!m.TaonPresent[i]) continue;
    const Extended dx = m.PosX[i] - s.CentreX;
    const Extended dy = m.PosY[i] - s.CentreY;
    const Extended dz = m.PosZ[i] - s.CentreZ;
    spread += dx * dx + dy * dy + dz * dz;
  }
  s.RadiusOfGyration = sqrtl(spread / n);
}

}  // namespace

RunStats ComputeRunStats(const Model& m, std::int64_t step) {
  RunStats s;
  s.Step = step;
  s.Time = static_cast<Extended>(step) * m.Dt;
  AddMotion(m, s);
  AddCloudShape(m, s);
  // The statistics are no model operation: whatever flags their arithmetic
  // raised must not be taken for a fault of the next step.
  fpu::ClearFaults();
  return s;
}

void AddPotentialEnergy(const Model& m, RunStats& s, int threads) {
  s.PotentialEnergy = PotentialEnergy(m, threads);
  s.TotalEnergy = s.KineticEnergy + *s.PotentialEnergy;
  fpu::ClearFaults();
}

RunStats ComputeRowStats(const Model& m, std::int64_t step, int threads) {
  RunStats s = ComputeRunStats(m, step);
  AddPotentialEnergy(m, s, threads);
  return s;
}

}  // namespace kelvora
