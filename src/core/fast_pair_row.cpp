// One row of the pair table with the logarithms and exponentials of the
// whole row evaluated together, many lanes at a time. Every other operation
// is the literal law's, on the same operands, in x87 extended precision; only
// the order in which independent values are formed differs, which changes no
// result. Faults are not looked at here: the caller reads the flags after
// the row, and any fault sends the step to the literal form.

#include <cmath>
#include <vector>

#include "core/fast_forces.h"
#include "core/math/lane_stream.h"

namespace kelvora {

namespace {

using xmath::ExpStream;
using xmath::LnStream;

constexpr int Shapes = 5;

// A pair's distance in one order of its taons, with what its five shape
// terms share: PowerOf(-2, r).
struct Base {
  int I, J;
};

// One group sum to form: the terms of group Group at base Base, stored to
// Sum[I][J] and, for a shared sum, Sum[J][I].
struct SumJob {
  int Base, Group;
  bool BothOrders;
};

// The row's working arrays, kept from row to row by each thread.
struct RowWork {
  std::vector<Base> Bases;
  std::vector<SumJob> Jobs;
  std::vector<Extended> R, LnR, InvSquare;
  // Per shape term t = job * 5 + s: the two logarithms side by side
  // ([ln x | ln(0.1 k r)]), then the three exponentials
  // ([x^20 | x^18 | (0.1 k r)^-1]), then the last one.
  std::vector<Extended> Lns, Exps, PowerExp;
  std::vector<Extended> V, Terms;
};

RowWork& WorkOfThisThread() {
  thread_local RowWork work;
  return work;
}

Extended DistanceOf(const Model& m, const Base& b) {
  const Extended dz = m.PosZ[b.I] - m.PosZ[b.J];
  const Extended dy = m.PosY[b.I] - m.PosY[b.J];
  const Extended dx = m.PosX[b.I] - m.PosX[b.J];
  const Extended z2 = dz * dz;
  const Extended y2 = dy * dy;
  const Extended x2 = dx * dx;
  return sqrtl(z2 + (y2 + x2));
}

// The bases and sums of row i. Differences in the two orders of a finite
// pair are exact negatives, so both orders share r and, where the two
// groups' shape parameters have the same bits, the sum: it is formed from
// r and those parameters alone. Which NaN a difference yields may depend on
// the order of its operands: a pair with a non-finite coordinate keeps one
// base per order.
void ListRow(const StepForces& f, int p, RowWork& w) {
  w.Bases.clear();
  w.Jobs.clear();
  const int i = f.Present[p];
  const int count = static_cast<int>(f.Present.size());
  for (int q = p + 1; q < count; ++q) {
    const int j = f.Present[q];
    const int gi = f.Group[i], gj = f.Group[j];
    const int ij = static_cast<int>(w.Bases.size());
    w.Bases.push_back({i, j});
    if (f.Finite[i] && f.Finite[j]) {
      const bool shared = f.Shell[gi] == f.Shell[gj];
      w.Jobs.push_back({ij, gj, shared});
      if (!shared) w.Jobs.push_back({-1 - ij, gi, false});  // stored to Sum[j][i]
      continue;
    }
    w.Bases.push_back({j, i});
    w.Jobs.push_back({ij, gj, false});
    w.Jobs.push_back({ij + 1, gi, false});
  }
}

template <class T>
void Fit(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

void FormBases(const StepForces& f, RowWork& w, LnStream& ln, ExpStream& exp) {
  const int n = static_cast<int>(w.Bases.size());
  Fit(w.R, n);
  Fit(w.LnR, n);
  Fit(w.InvSquare, n);
  for (int b = 0; b < n; ++b) {
    w.R[b] = DistanceOf(*f.Source, w.Bases[b]);
    ln.Put(w.R[b], &w.LnR[b]);
  }
  ln.Flush();
  for (int b = 0; b < n; ++b) exp.Put(f.C.MinusTwo * w.LnR[b], &w.InvSquare[b]);
  exp.Flush();
}

int BaseIndex(const SumJob& job) { return job.Base >= 0 ? job.Base : -1 - job.Base; }

void FormTerms(const StepForces& f, RowWork& w, LnStream& ln, ExpStream& exp) {
  const LawConstants& c = f.C;
  const int terms = static_cast<int>(w.Jobs.size()) * Shapes;
  Fit(w.Lns, 2 * terms);
  Fit(w.Exps, 3 * terms);
  Fit(w.PowerExp, terms);
  Fit(w.V, terms);
  Fit(w.Terms, terms);
  for (int t = 0; t < terms; ++t) {
    const SumJob& job = w.Jobs[t / Shapes];
    const GroupScale& g = f.Groups[job.Group];
    const Extended r = w.R[BaseIndex(job)];
    ln.Put(g.K[t % Shapes] * r, &w.Lns[t]);                 // x
    ln.Put(g.TenthK[t % Shapes] * r, &w.Lns[terms + t]);    // 0.1 k r
  }
  ln.Flush();
  for (int t = 0; t < terms; ++t) {
    const Extended lnX = w.Lns[t];
    exp.Put(c.Twenty * lnX, &w.Exps[t]);
    exp.Put(c.Eighteen * lnX, &w.Exps[terms + t]);
    exp.Put(c.MinusOne * w.Lns[terms + t], &w.Exps[2 * terms + t]);
  }
  exp.Flush();
  for (int t = 0; t < terms; ++t) {
    const SumJob& job = w.Jobs[t / Shapes];
    const GroupScale& g = f.Groups[job.Group];
    const int s = t % Shapes;
    const Extended lnX = w.Lns[t];
    const Extended a = w.InvSquare[BaseIndex(job)] * g.Q[s];
    const Extended wall = c.Ceiling - w.Exps[t];
    const Extended b = wall * a;
    const Extended cc = (c.One - lnX) * b;
    const Extended d = w.Exps[terms + t] * g.SteepK[s];
    w.V[t] = cc - lnX * d;
    const Extended power = w.Exps[2 * terms + t] * wall;
    exp.Put(power * lnX, &w.PowerExp[t]);
  }
  exp.Flush();
  for (int t = 0; t < terms; ++t) w.Terms[t] = -(w.PowerExp[t] * w.V[t]);
}

void StoreRow(StepForces& f, const RowWork& w) {
  for (std::size_t b = 0; b < w.Bases.size(); ++b) {
    f.Distance[w.Bases[b].I][w.Bases[b].J] = w.R[b];
  }
  for (std::size_t n = 0; n < w.Jobs.size(); ++n) {
    const SumJob& job = w.Jobs[n];
    const Extended* t = &w.Terms[n * Shapes];
    const Extended sum = t[0] + (((t[1] + t[2]) + t[3]) + t[4]);
    const Base& b = w.Bases[BaseIndex(job)];
    if (job.Base < 0) {
      f.Sum[b.J][b.I] = sum;
      continue;
    }
    f.Sum[b.I][b.J] = sum;
    if (job.BothOrders) f.Sum[b.J][b.I] = sum;
  }
  // A finite pair's one base serves both orders.
  for (const Base& b : w.Bases) {
    if (f.Finite[b.I] && f.Finite[b.J]) f.Distance[b.J][b.I] = f.Distance[b.I][b.J];
  }
}

}  // namespace

void EvaluatePairRow(StepForces& f, int p) {
  RowWork& w = WorkOfThisThread();
  ListRow(f, p, w);
  LnStream ln;
  ExpStream exp;
  FormBases(f, w, ln, exp);
  FormTerms(f, w, ln, exp);
  StoreRow(f, w);
}

}  // namespace kelvora
