// One row of the pair table with the logarithms and exponentials of the
// whole row evaluated together, many lanes at a time. Every other operation
// is the literal law's, on the same operands, in x87 extended precision; only
// the order in which independent values are formed differs, which changes no
// result. Faults are not looked at here: the caller reads the flags after
// the row, and any fault sends the step to the literal form.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/fast_forces.h"
#include "core/math/lane_batch.h"

namespace kelvora {

namespace {

using xmath::ExpBatch;
using xmath::LnBatch;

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
  // Sized for the longest row and kept: the row's own entries are the
  // first BaseCount and JobCount.
  std::vector<Base> Bases;
  std::vector<SumJob> Jobs;
  int BaseCount = 0, JobCount = 0;
  std::vector<Extended> R, InvSquare;
  // Per shape term t = job * 5 + s of one chunk of jobs the law's v, and per
  // job its sum.
  std::vector<Extended> V, Sums;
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

template <class T>
void Fit(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

// The bases and sums of row i. Differences in the two orders of a finite
// pair are exact negatives, so both orders share r and, where the two
// groups' shape parameters have the same bits, the sum: it is formed from
// r and those parameters alone. Which NaN a difference yields may depend on
// the order of its operands: a pair with a non-finite coordinate keeps one
// base per order.
void ListRow(const StepForces& f, int p, RowWork& w) {
  const int i = f.Present[p];
  const int count = static_cast<int>(f.Present.size());
  // At most two bases and two jobs per partner.
  const std::size_t most = 2 * static_cast<std::size_t>(count);
  Fit(w.Bases, most);
  Fit(w.Jobs, most);
  Base* bases = w.Bases.data();
  SumJob* jobs = w.Jobs.data();
  int nb = 0, nj = 0;
  for (int q = p + 1; q < count; ++q) {
    const int j = f.Present[q];
    const int gi = f.Group[i], gj = f.Group[j];
    const int ij = nb;
    bases[nb++] = {i, j};
    if (f.Finite[i] && f.Finite[j]) {
      const bool shared = f.Shell[gi] == f.Shell[gj];
      jobs[nj++] = {ij, gj, shared};
      if (!shared) jobs[nj++] = {-1 - ij, gi, false};  // stored to Sum[j][i]
      continue;
    }
    bases[nb++] = {j, i};
    jobs[nj++] = {ij, gj, false};
    jobs[nj++] = {ij + 1, gi, false};
  }
  w.BaseCount = nb;
  w.JobCount = nj;
}

// The batches a row's logarithms and exponentials go through: one for
// logarithms, and two for exponentials, one for two at a time.
struct RowBatches {
  LnBatch Ln;
  ExpBatch Exp, Exp2;
};

void FormBases(const StepForces& f, RowWork& w, RowBatches& b) {
  const int n = w.BaseCount;
  Fit(w.R, n);
  Fit(w.InvSquare, n);
  for (int first = 0; first < n; first += LnBatch::Lanes) {
    const int count = std::min(LnBatch::Lanes, n - first);
    for (int l = 0; l < count; ++l) {
      w.R[first + l] = DistanceOf(*f.Source, w.Bases[first + l]);
      b.Ln.Put(l, w.R[first + l]);
    }
    b.Ln.Evaluate(count);
    for (int l = 0; l < count; ++l) b.Exp.Put(l, Widened(f.C.MinusTwo64) * b.Ln.Result(l));
    b.Exp.Evaluate(count);
    for (int l = 0; l < count; ++l) w.InvSquare[first + l] = b.Exp.Result(l);
  }
}

int BaseIndex(const SumJob& job) { return job.Base >= 0 ? job.Base : -1 - job.Base; }

// v as computed, kept in its register: the compiler may not fold a negation
// into the sum that follows (-a + b into b - a), which would give a NaN
// the other sign.
inline Extended Formed(Extended v) {
  asm("" : "+t"(v));
  return v;
}

// -(a b), negated once the product is formed, as the law negates it. Left
// to itself a compiler may move the negation onto a factor ((-a) b, which
// clang does): equal for numbers, but a NaN product then comes out the
// other sign.
inline Extended NegatedProduct(Extended a, Extended b) { return Formed(-Formed(a * b)); }

// Jobs per chunk: the two logarithms of each of its terms fill one batch.
constexpr int ChunkJobs = LnBatch::Lanes / (2 * Shapes);
static_assert(2 * ChunkJobs * Shapes <= ExpBatch::Lanes, "a chunk's x^20 and x^18 fit one batch");

// The group sums of jobs [first, first + count), count <= ChunkJobs, into
// Sums. Each logarithm and exponential is read from its batch where it is
// used; x^20 and x^18 of term t share a batch at lanes t and terms + t, and
// (0.1 k r)^-1 and then e^power take the same lane of the third.
void FormSums(const StepForces& f, RowWork& w, int first, int count, RowBatches& b) {
  const LawConstants& c = f.C;
  const int terms = count * Shapes;
  const SumJob* jobs = w.Jobs.data() + first;
  const Extended* R = w.R.data();
  const Extended* invSquare = w.InvSquare.data();
  Extended* const v = w.V.data();
  for (int n = 0; n < count; ++n) {
    const GroupScale& g = f.Groups[jobs[n].Group];
    const Extended r = R[BaseIndex(jobs[n])];
    for (int s = 0; s < Shapes; ++s) {
      b.Ln.Put(n * Shapes + s, g.K[s] * r);                 // ln x
      b.Ln.Put(terms + n * Shapes + s, g.TenthK[s] * r);    // ln(0.1 k r)
    }
  }
  b.Ln.Evaluate(2 * terms);
  for (int t = 0; t < terms; ++t) {
    const Extended l = b.Ln.Result(t);
    b.Exp2.Put(t, Widened(c.Twenty64) * l);           // x^20
    b.Exp2.Put(terms + t, Widened(c.Eighteen64) * l);  // x^18
    b.Exp.Put(t, Widened(c.MinusOne64) * b.Ln.Result(terms + t));  // (0.1 k r)^-1
  }
  b.Exp2.Evaluate(2 * terms);
  b.Exp.Evaluate(terms);
  for (int n = 0; n < count; ++n) {
    const GroupScale& g = f.Groups[jobs[n].Group];
    const Extended inv = invSquare[BaseIndex(jobs[n])];
    for (int s = 0; s < Shapes; ++s) {
      const int t = n * Shapes + s;
      const Extended l = b.Ln.Result(t);
      const Extended a = inv * g.Q[s];
      const Extended wall = Widened(c.Ceiling64) - b.Exp2.Result(t);
      const Extended bb = wall * a;
      const Extended cc = (Widened(c.One64) - l) * bb;
      const Extended d = b.Exp2.Result(terms + t) * g.SteepK[s];
      v[t] = cc - l * d;
      const Extended power = b.Exp.Result(t) * wall;
      b.Exp.Put(t, power * l);
    }
  }
  b.Exp.Evaluate(terms);
  // Each term -(e^power v), summed as the law sums its five shells.
  Extended* const sums = w.Sums.data() + first;
  for (int n = 0; n < count; ++n) {
    const int t = n * Shapes;
    const Extended* vv = v + t;
    const Extended t0 = NegatedProduct(b.Exp.Result(t), vv[0]);
    const Extended t1 = NegatedProduct(b.Exp.Result(t + 1), vv[1]);
    const Extended t2 = NegatedProduct(b.Exp.Result(t + 2), vv[2]);
    const Extended t3 = NegatedProduct(b.Exp.Result(t + 3), vv[3]);
    const Extended t4 = NegatedProduct(b.Exp.Result(t + 4), vv[4]);
    sums[n] = t0 + (((t1 + t2) + t3) + t4);
  }
}

void FormAllSums(const StepForces& f, RowWork& w, RowBatches& b) {
  const int jobs = w.JobCount;
  Fit(w.V, ChunkJobs * Shapes);
  Fit(w.Sums, jobs);
  for (int first = 0; first < jobs; first += ChunkJobs) {
    FormSums(f, w, first, std::min(ChunkJobs, jobs - first), b);
  }
}

void StoreRow(StepForces& f, const RowWork& w) {
  for (int b = 0; b < w.BaseCount; ++b) {
    f.Distance[w.Bases[b].I][w.Bases[b].J] = w.R[b];
  }
  for (int n = 0; n < w.JobCount; ++n) {
    const SumJob& job = w.Jobs[n];
    const Extended sum = w.Sums[n];
    const Base& b = w.Bases[BaseIndex(job)];
    if (job.Base < 0) {
      f.Sum[b.J][b.I] = sum;
      continue;
    }
    f.Sum[b.I][b.J] = sum;
    if (job.BothOrders) f.Sum[b.J][b.I] = sum;
  }
  // A finite pair's one base serves both orders.
  for (int n = 0; n < w.BaseCount; ++n) {
    const Base& b = w.Bases[n];
    if (f.Finite[b.I] && f.Finite[b.J]) f.Distance[b.J][b.I] = f.Distance[b.I][b.J];
  }
}

}  // namespace

void EvaluatePairRow(StepForces& f, int p) {
  RowWork& w = WorkOfThisThread();
  ListRow(f, p, w);
  RowBatches b;
  FormBases(f, w, b);
  FormAllSums(f, w, b);
  StoreRow(f, w);
}

}  // namespace kelvora
