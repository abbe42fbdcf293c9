#include "core/potential_pass.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/fast_forces.h"
#include "core/fpu_control.h"
#include "core/fpu_guard.h"
#include "core/math/encoding.h"
#include "core/math/ext_math.h"
#include "core/worker_pool.h"
#include "kelvora/model_step.h"

namespace kelvora {

namespace {

constexpr int Shapes = 5;

// Below this many present taons a pass is too short to share out.
constexpr int TaonsWorthSharing = 12;

// What the pass needs of one group: A, and k = 1.029 / P and 0.1 k of each
// shape parameter. Groups with the same five shape parameters have the
// same shells, so each pair is evaluated once per distinct set: Shape is
// the lowest group with this group's set.
struct ShellScale {
  Extended A = 0;
  std::array<Extended, Shapes> K{}, TenthK{};
  int Shape = 0;
};

struct Pass {
  LawConstants C{};
  std::array<ShellScale, 4> Groups{};  // 1..3
  std::vector<int> Present;            // ascending
  TaonArray<int> Group{};
  // Whether the distance of this taon's pairs is the same in both orders:
  // so for finite positions when differences round to nearest (then a - b
  // is exactly -(b - a)).
  TaonArray<bool> Symmetric{};
  PairGrid Shells{};  // Shells[i][j]: the five shells of j's group at r_ij, summed
};

// One shell sum to form: at the distance from taon I to taon J, with the
// shells of group Shape, stored to Shells[I][J] and, when BothOrders, to
// Shells[J][I] as well.
struct ShellJob {
  int I, J, Shape;
  bool BothOrders;
};

// A row's working arrays, kept from pass to pass by each thread. Per shell
// t = job * 5 + s: the logarithm arguments [x | 0.1 k r], the exponential
// arguments [20 ln x | -ln(0.1 k r)], then the power s ln x.
struct RowWork {
  std::vector<ShellJob> Jobs;
  std::vector<Extended> R, LnArgs, Lns, ExpArgs, Exps, Power, Shell;
};

RowWork& RowWorkOfThisThread() {
  thread_local RowWork work;
  return work;
}


void PrepareGroups(const Model& m, Pass& pass) {
  for (int g = 1; g <= 3; ++g) {
    ShellScale& scale = pass.Groups[g];
    scale.A = GroupParam(m, g, ParamA);
    for (int s = 0; s < Shapes; ++s) {
      scale.K[s] = pass.C.Numerator / GroupParam(m, g, ShapeLetters[s]);
      scale.TenthK[s] = pass.C.Tenth * scale.K[s];
    }
    scale.Shape = g;
    for (int h = 1; h < g; ++h) {
      if (SameShapeParameters(m, g, h)) {
        scale.Shape = h;
        break;
      }
    }
  }
}

void PreparePass(const Model& m, bool nearest, Pass& pass) {
  pass.C = LawConstants::Load();
  pass.Present.clear();
  for (int i = 1; i <= m.TaonCount; ++i) {
    pass.Group[i] = GroupOf(m, i);
    if (!m.TaonPresent[i]) continue;
    pass.Present.push_back(i);
    pass.Symmetric[i] = nearest && xmath::IsFinite(m.PosX[i]) && xmath::IsFinite(m.PosY[i]) &&
                        xmath::IsFinite(m.PosZ[i]);
  }
  PrepareGroups(m, pass);
}

// r as the force law forms it, from taon i to taon j.
Extended DistanceOf(const Model& m, int i, int j) {
  const Extended dz = m.PosZ[i] - m.PosZ[j];
  const Extended dy = m.PosY[i] - m.PosY[j];
  const Extended dx = m.PosX[i] - m.PosX[j];
  const Extended z2 = dz * dz;
  const Extended y2 = dy * dy;
  const Extended x2 = dx * dx;
  return sqrtl(z2 + (y2 + x2));
}

void AddJob(RowWork& w, const ShellJob& job, Extended r) {
  w.Jobs.push_back(job);
  w.R.push_back(r);
}

// The shell sums of the pairs (Present[p], Present[q]), q > p, in both
// orders.
void ListRow(const Model& m, const Pass& pass, int p, RowWork& w) {
  w.Jobs.clear();
  w.R.clear();
  const int i = pass.Present[p];
  const int count = static_cast<int>(pass.Present.size());
  for (int q = p + 1; q < count; ++q) {
    const int j = pass.Present[q];
    const int shapeOfI = pass.Groups[pass.Group[i]].Shape;
    const int shapeOfJ = pass.Groups[pass.Group[j]].Shape;
    const bool symmetric = pass.Symmetric[i] && pass.Symmetric[j];
    const Extended r = DistanceOf(m, i, j);
    AddJob(w, {i, j, shapeOfJ, symmetric && shapeOfI == shapeOfJ}, r);
    if (symmetric && shapeOfI == shapeOfJ) continue;
    AddJob(w, {j, i, shapeOfI, false}, symmetric ? r : DistanceOf(m, j, i));
  }
}

template <class T>
void Fit(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

// Steps 1, 4, 9 and 10 of the shape term for every shell of the row:
// x = k r, w = 2.5 - PowerOf(20, x), s = PowerOf(-1, (0.1 k) r) w and
// U = PowerOf(s, x), each power exp(exponent * ln base).
void FormShells(const Pass& pass, RowWork& w) {
  const LawConstants& c = pass.C;
  const int n = static_cast<int>(w.Jobs.size()) * Shapes;
  Fit(w.LnArgs, 2 * static_cast<std::size_t>(n));
  Fit(w.Lns, 2 * static_cast<std::size_t>(n));
  Fit(w.ExpArgs, 2 * static_cast<std::size_t>(n));
  Fit(w.Exps, 2 * static_cast<std::size_t>(n));
  Fit(w.Power, static_cast<std::size_t>(n));
  Fit(w.Shell, static_cast<std::size_t>(n));
  for (int t = 0; t < n; ++t) {
    const ShellScale& g = pass.Groups[w.Jobs[t / Shapes].Shape];
    const Extended r = w.R[t / Shapes];
    w.LnArgs[t] = g.K[t % Shapes] * r;
    w.LnArgs[n + t] = g.TenthK[t % Shapes] * r;
  }
  xmath::LnMany(w.LnArgs.data(), w.Lns.data(), 2 * n);
  for (int t = 0; t < n; ++t) {
    w.ExpArgs[t] = c.Twenty * w.Lns[t];
    w.ExpArgs[n + t] = c.MinusOne * w.Lns[n + t];
  }
  xmath::ExpMany(w.ExpArgs.data(), w.Exps.data(), 2 * n);
  for (int t = 0; t < n; ++t) {
    const Extended wall = c.Ceiling - w.Exps[t];
    const Extended exponent = w.Exps[n + t] * wall;
    w.Power[t] = exponent * w.Lns[t];
  }
  xmath::ExpMany(w.Power.data(), w.Shell.data(), n);
}

void StoreRow(Pass& pass, const RowWork& w) {
  for (std::size_t n = 0; n < w.Jobs.size(); ++n) {
    const ShellJob& job = w.Jobs[n];
    const Extended* u = &w.Shell[n * Shapes];
    const Extended sum = u[0] + (((u[1] + u[2]) + u[3]) + u[4]);
    pass.Shells[job.I][job.J] = sum;
    if (job.BothOrders) pass.Shells[job.J][job.I] = sum;
  }
}

void EvaluateRow(const Model& m, Pass& pass, int p) {
  RowWork& w = RowWorkOfThisThread();
  ListRow(m, pass, p, w);
  FormShells(pass, w);
  StoreRow(pass, w);
}

// Rows in any order on any thread: each fills its own cells of the grid.
void EvaluateRows(const Model& m, Pass& pass, int threads) {
  const int count = static_cast<int>(pass.Present.size());
  if (threads <= 1 || count < TaonsWorthSharing) {
    for (int p = 0; p < count; ++p) EvaluateRow(m, pass, p);
    return;
  }
  const fpu::Control control = fpu::CurrentControl();
  std::atomic<int> next{0};
  WorkerPool::Shared().Offer(threads, [&](int participant) {
    if (participant != 0) fpu::ApplyControl(control);
    for (int p = next++; p < count; p = next++) EvaluateRow(m, pass, p);
    // A worker's flags are its own; none of them is a fault of anything.
    fpu::ClearFaults();
  });
}

// The sum in the one fixed order, so that the threads change no bit of it.
Extended PairSum(const Pass& pass) {
  Extended sum = pass.C.Zero;
  for (int i : pass.Present) {
    for (int j : pass.Present) {
      if (j == i) continue;
      sum = sum + pass.Groups[pass.Group[j]].A * pass.Shells[i][j];
    }
  }
  return sum;
}

Pass& PassOfThisThread() {
  thread_local const std::unique_ptr<Pass> pass = std::make_unique<Pass>();
  return *pass;
}

}  // namespace

Extended PotentialEnergy(const Model& m, int threads) {
  if (m.TaonCount < 0 || m.TaonCount > MaxTaons) return std::numeric_limits<Extended>::quiet_NaN();
  Pass& pass = PassOfThisThread();
  PreparePass(m, fpu::RoundsToNearest(fpu::CurrentControl()), pass);
  EvaluateRows(m, pass, StepThreadCount(threads));
  const Extended energy = -0.5L * PairSum(pass);
  // The pass is no model operation: its flags must not be taken for a
  // fault of the next step.
  fpu::ClearFaults();
  // No pair, or no pair within reach of a shell: no energy, rather than -0.
  return energy == 0 ? 0 : energy;
}

}  // namespace kelvora
