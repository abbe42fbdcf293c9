#include "core/fast_step.h"

#include <array>
#include <atomic>
#include <memory>

#include "core/fast_forces.h"
#include "core/fpu_control.h"
#include "core/fpu_guard.h"
#include "core/time_step.h"
#include "core/worker_pool.h"

namespace kelvora {

namespace {

using FpuControl = fpu::Control;
using fpu::ApplyControl;
using fpu::CurrentControl;

unsigned RaisedFaults() { return fpu::StatusWord() & fpu::FaultBits; }

struct StepWork {
  StepForces Forces;
  std::array<TaonArray<Extended>, 3> NextVel{}, NextPos{};  // X, Y, Z
};

// Large enough to keep off the stack and reused from step to step.
StepWork& WorkOfThisThread() {
  thread_local const std::unique_ptr<StepWork> work = std::make_unique<StepWork>();
  return *work;
}

// Runs task(p) once for each p in 0 .. count - 1, spread over the threads,
// and returns the fault flags any of them raised. Status flags belong to a
// thread, so each participant clears and collects its own. A worker that
// joins only once every p is taken has nothing to do and is not waited for.
template <class Task>
unsigned RunSpread(int threads, int count, const FpuControl& control, const Task& task) {
  std::atomic<int> next{0};
  std::atomic<unsigned> faults{0};
  WorkerPool::Shared().Offer(threads, [&](int participant) {
    if (participant != 0) ApplyControl(control);
    fpu::ClearFaults();
    for (int p = next++; p < count; p = next++) task(p);
    faults |= RaisedFaults();
  });
  return faults.load();
}

void IntegrateTaon(StepWork& w, const Model& m, int p, Extended cool) {
  const int i = w.Forces.Present[p];
  const std::array<Extended, 3> force = ForcesOn(w.Forces, p);
  const std::array<const TaonArray<Extended>*, 3> vel = {&m.NextVelX, &m.NextVelY, &m.NextVelZ};
  const std::array<const TaonArray<Extended>*, 3> pos = {&m.NextPosX, &m.NextPosY, &m.NextPosZ};
  for (int axis = 0; axis < 3; ++axis) {
    const Extended f = force[axis] * m.Dt;
    const Extended v = cool * (*vel[axis])[i] + f;
    w.NextVel[axis][i] = v;
    w.NextPos[axis][i] = (*pos[axis])[i] + v * m.Dt;
  }
}

void Commit(Model& m, const StepWork& w) {
  for (int i : w.Forces.Present) {
    m.NextVelX[i] = w.NextVel[0][i];
    m.NextPosX[i] = w.NextPos[0][i];
    m.NextVelY[i] = w.NextVel[1][i];
    m.NextPosY[i] = w.NextPos[1][i];
    m.NextVelZ[i] = w.NextVel[2][i];
    m.NextPosZ[i] = w.NextPos[2][i];
  }
  CopyPass(m);
}

}  // namespace

bool TryAdvanceStepFast(Model& m, bool cool, int threads) {
  if (m.TaonCount < 0 || m.TaonCount > MaxTaons) return false;
  const FpuControl control = CurrentControl();
  // Only with rounding to nearest are a - b and b - a exact negatives, which
  // the sharing between the two taons of a pair relies on.
  if (!fpu::RoundsToNearest(control)) return false;

  StepWork& w = WorkOfThisThread();
  fpu::ClearFaults();
  PrepareStepForces(m, w.Forces);
  const int count = static_cast<int>(w.Forces.Present.size());
  if (count == 0 || RaisedFaults() != 0) return false;

  if (RunSpread(threads, count, control, [&](int p) { EvaluatePairRow(w.Forces, p); }) != 0) {
    return false;
  }
  const Extended coolFactor = Opaque(CoolFactor(cool));
  if (RunSpread(threads, count, control,
                [&](int p) { IntegrateTaon(w, m, p, coolFactor); }) != 0) {
    return false;
  }
  Commit(m, w);
  return true;
}

}  // namespace kelvora
