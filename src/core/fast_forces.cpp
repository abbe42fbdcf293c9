#include "core/fast_forces.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/force_law.h"

namespace kelvora {

namespace {

constexpr int ShapeLetters[] = {ParamB, ParamC, ParamD, ParamF, ParamG};

// Neither infinite nor NaN, read from the bits so that a signalling NaN
// raises nothing here.
bool IsFinite(const Extended& v) {
  std::uint16_t signAndExponent;
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&v) + 8,
              sizeof signAndExponent);
  return (signAndExponent & 0x7FFF) != 0x7FFF;
}

// What the five shape terms of a pair share: r and PowerOf(-2, r).
struct PairBase {
  Extended R;
  Extended InvSquare;
};

PairBase BaseOf(const StepForces& f, int i, int j) {
  const Model& m = *f.Source;
  const Extended dz = m.PosZ[i] - m.PosZ[j];
  const Extended dy = m.PosY[i] - m.PosY[j];
  const Extended dx = m.PosX[i] - m.PosX[j];
  const Extended z2 = dz * dz;
  const Extended y2 = dy * dy;
  const Extended x2 = dx * dx;
  const Extended r = sqrtl(z2 + (y2 + x2));
  return {r, expl(f.C.MinusTwo * logl(r))};
}

// One shape term with its ln x formed once for the two logarithms and the
// three powers of x.
Extended ShapeTerm(const LawConstants& c, const GroupScale& g, int s, const PairBase& pair) {
  const Extended x = g.K[s] * pair.R;
  const Extended lnX = logl(x);
  const Extended a = pair.InvSquare * g.Q[s];
  const Extended w = c.Ceiling - expl(c.Twenty * lnX);
  const Extended b = w * a;
  const Extended cc = (c.One - lnX) * b;
  const Extended p18 = expl(c.Eighteen * lnX);
  const Extended d = p18 * g.SteepK[s];
  const Extended v = cc - lnX * d;
  const Extended power = expl(c.MinusOne * logl(g.TenthK[s] * pair.R)) * w;
  const Extended e = expl(power * lnX);
  return -(e * v);
}

Extended GroupSum(const LawConstants& c, const GroupScale& g, const PairBase& pair) {
  const Extended tB = ShapeTerm(c, g, 0, pair);
  const Extended tC = ShapeTerm(c, g, 1, pair);
  const Extended tD = ShapeTerm(c, g, 2, pair);
  const Extended tF = ShapeTerm(c, g, 3, pair);
  const Extended tG = ShapeTerm(c, g, 4, pair);
  return tB + (((tC + tD) + tF) + tG);
}

void EvaluatePair(StepForces& f, int i, int j) {
  const int gi = f.Group[i], gj = f.Group[j];
  if (f.Finite[i] && f.Finite[j]) {
    // Differences in the two orders are exact negatives, so both orders give
    // the same r and, in one group, the same terms.
    const PairBase pair = BaseOf(f, i, j);
    f.Distance[i][j] = f.Distance[j][i] = pair.R;
    f.Sum[i][j] = GroupSum(f.C, f.Groups[gj], pair);
    f.Sum[j][i] = gi == gj ? f.Sum[i][j] : GroupSum(f.C, f.Groups[gi], pair);
    return;
  }
  // Which NaN a difference yields may depend on the order of its operands:
  // each order keeps its own distance.
  const PairBase ij = BaseOf(f, i, j);
  const PairBase ji = BaseOf(f, j, i);
  f.Distance[i][j] = ij.R;
  f.Distance[j][i] = ji.R;
  f.Sum[i][j] = GroupSum(f.C, f.Groups[gj], ij);
  f.Sum[j][i] = GroupSum(f.C, f.Groups[gi], ji);
}

}  // namespace

LawConstants LawConstants::Load() {
  return {Opaque(0),  Opaque(1),  Opaque(-1),
          Opaque(-2), Opaque(18), Opaque(20),
          Opaque(law::ScaleNumerator), Opaque(law::ReciprocalFactor),
          Opaque(law::Ceiling),        Opaque(law::SteepFactor)};
}

void PrepareStepForces(const Model& m, StepForces& f) {
  f.Source = &m;
  f.C = LawConstants::Load();
  f.Present.clear();
  const int n = m.TaonCount;
  for (int i = 1; i <= n; ++i) {
    f.Group[i] = GroupOf(m, i);
    if (!m.TaonPresent[i]) continue;
    f.Present.push_back(i);
    f.Finite[i] = IsFinite(m.PosX[i]) && IsFinite(m.PosY[i]) && IsFinite(m.PosZ[i]);
  }
  std::array<bool, 4> partner{};
  if (f.Present.size() >= 2) {
    for (int i : f.Present) partner[f.Group[i]] = true;
  }
  for (int g = 1; g <= 3; ++g) {
    GroupScale& scale = f.Groups[g];
    scale.A = GroupParam(m, g, ParamA);
    for (int s = 0; s < 5; ++s) {
      scale.K[s] = f.C.Numerator / GroupParam(m, g, ShapeLetters[s]);
      if (!partner[g]) continue;
      scale.TenthK[s] = f.C.Tenth * scale.K[s];
      scale.Q[s] = expl(f.C.MinusOne * logl(scale.TenthK[s]));
      scale.SteepK[s] = scale.K[s] * f.C.Steep;
    }
  }
}

void EvaluatePairRow(StepForces& f, int p) {
  const int i = f.Present[p];
  const int count = static_cast<int>(f.Present.size());
  for (int q = p + 1; q < count; ++q) EvaluatePair(f, i, f.Present[q]);
}

std::array<Extended, 3> ForcesOn(const StepForces& f, int p) {
  const Model& m = *f.Source;
  const LawConstants& c = f.C;
  const int i = f.Present[p];
  Extended sumX = c.Zero, sumY = c.Zero, sumZ = c.Zero;
  for (int j : f.Present) {
    if (j == i) continue;
    const Extended r = f.Distance[i][j];
    const Extended S = f.Sum[i][j];
    const Extended A = f.Groups[f.Group[j]].A;
    const Extended dirX = ((m.PosX[i] - m.PosX[j]) * c.MinusOne) / r;
    const Extended dirY = ((m.PosY[i] - m.PosY[j]) * c.MinusOne) / r;
    const Extended dirZ = ((m.PosZ[i] - m.PosZ[j]) * c.MinusOne) / r;
    sumX = sumX + (dirX * A) * S;
    sumY = sumY + (dirY * A) * S;
    sumZ = sumZ + (dirZ * A) * S;
  }
  return {sumX, sumY, sumZ};
}

}  // namespace kelvora
