/*
 * Advances every present taon, numbered 1 to TaonCount, by one step. It first fills the Next
 * velocity and position arrays axis by axis, then publishes them to the current and scene arrays.
 * AdvanceAxis starts from the Next values, which equal the current ones after the previous copy
 * pass.
 */
#include "core/time_step.h"

#include "core/force_law.h"
#include "core/fpu_guard.h"

namespace kelvora {

Extended CoolFactor(bool cool) { return cool ? 0.99L : 1.0L; }

namespace {

void AdvanceAxis(Model& m, int i, Axis axis, bool cool, TaonArray<Extended>& nextVel,
                 TaonArray<Extended>& nextPos) {
  const Extended f = fpu::Mul(ForceComponent(m, i, axis), m.Dt);
  // The velocity is updated first, and the position then uses the new velocity. With Dt 0.1, force
  // 2, velocity 1 and cooling on, the velocity becomes 0.99 + 0.2 = 1.19 and the position moves by
  // 0.119.
  nextVel[i] = fpu::Add(fpu::Mul(CoolFactor(cool), nextVel[i]), f);
  nextPos[i] = fpu::Add(nextPos[i], fpu::Mul(nextVel[i], m.Dt));
}

}  // namespace

void CopyPass(Model& m) {
  const int n = m.TaonCount;
  for (int i = 1; i <= n; ++i) {
    if (!m.TaonPresent[i]) continue;
    m.PosX[i] = m.NextPosX[i];
    m.VelX[i] = m.NextVelX[i];
    m.PosY[i] = m.NextPosY[i];
    m.VelY[i] = m.NextVelY[i];
    m.PosZ[i] = m.NextPosZ[i];
    m.VelZ[i] = m.NextVelZ[i];
    m.SceneX[i] = m.NextPosX[i];
    m.SceneY[i] = m.NextPosY[i];
    m.SceneZ[i] = m.NextPosZ[i];
  }
}

void AdvanceStep(Model& m, bool cool) {
  fpu::ClearFaults();
  const int n = m.TaonCount;
  for (int i = 1; i <= n; ++i) {
    if (!m.TaonPresent[i]) continue;
    AdvanceAxis(m, i, Axis::X, cool, m.NextVelX, m.NextPosX);
    AdvanceAxis(m, i, Axis::Y, cool, m.NextVelY, m.NextPosY);
    AdvanceAxis(m, i, Axis::Z, cool, m.NextVelZ, m.NextPosZ);
  }
  CopyPass(m);
}

}  // namespace kelvora
