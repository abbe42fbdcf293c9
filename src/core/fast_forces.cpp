/*
 * Sets up and sums a step's forces. PrepareStepForces fills a StepForces once per step with the
 * constants, each slot's group, the present taons, their finiteness, each group's shell and its
 * scales. ForcesOn reads the Distance and Sum tables, which must already hold every present pair,
 * and adds each taon's contributions.
 */
#include "core/fast_forces.h"

#include <cstring>

#include "core/force_law.h"
#include "core/math/encoding.h"
#include "core/math/ext_math.h"

namespace kelvora {

bool SameShapeParameters(const Model& m, int g, int h) {
  for (int letter : ShapeLetters) {
    // Compared where they are stored: no x87 load, which could quiet or
    // flag a signalling NaN.
    const Extended& a = m.GroupParams[ParamOf(g, letter)];
    const Extended& b = m.GroupParams[ParamOf(h, letter)];
    // Bytes are compared, so 0 and -0 differ and two NaNs match only with equal bits.
    if (std::memcmp(&a, &b, ExtendedBytes) != 0) return false;
  }
  return true;
}

namespace {

int ShellOf(const Model& m, int g) {
  // The lowest earlier group with the same bits: if groups 1 and 3 match, Shell[3] is 1. A group
  // with no match is its own shell.
  for (int h = 1; h < g; ++h) {
    if (SameShapeParameters(m, g, h)) return h;
  }
  return g;
}

}  // namespace

namespace {

double OpaqueDouble(double v) {
  // The empty asm with a memory operand hides the value, so the compiler cannot fold it into the
  // arithmetic.
  asm volatile("" : "+m"(v));
  return v;
}

}  // namespace

// Ceiling64 holds the ceiling as a double; the conversion must lose nothing.
static_assert(static_cast<Extended>(static_cast<double>(law::Ceiling)) == law::Ceiling,
              "the ceiling is taken as a double");

LawConstants LawConstants::Load() {
  // Aggregate order: the values must follow the declaration order of LawConstants' fields.
  return {Opaque(0),  Opaque(1),  Opaque(-1),
          Opaque(-2), Opaque(18), Opaque(20),
          Opaque(law::ScaleNumerator), Opaque(law::ReciprocalFactor),
          Opaque(law::Ceiling),        Opaque(law::SteepFactor),
          OpaqueDouble(1),  OpaqueDouble(-1), OpaqueDouble(-2),
          OpaqueDouble(18), OpaqueDouble(20),
          OpaqueDouble(static_cast<double>(law::Ceiling))};
}

void PrepareStepForces(const Model& m, StepForces& f) {
  f.Source = &m;
  f.C = LawConstants::Load();
  // Present is rebuilt each step, so a StepForces can be reused. Only slots up to TaonCount are
  // rewritten.
  f.Present.clear();
  const int n = m.TaonCount;
  for (int i = 1; i <= n; ++i) {
    f.Group[i] = GroupOf(m, i);
    // An absent taon still gets its group but no Finite entry.
    if (!m.TaonPresent[i]) continue;
    f.Present.push_back(i);
    f.Finite[i] = xmath::IsFinite(m.PosX[i]) && xmath::IsFinite(m.PosY[i]) && xmath::IsFinite(m.PosZ[i]);
  }
  std::array<bool, 4> partner{};
  // With fewer than two present taons no group is a partner, so only A and K are formed for any
  // group.
  if (f.Present.size() >= 2) {
    for (int i : f.Present) partner[f.Group[i]] = true;
  }
  for (int g = 1; g <= 3; ++g) {
    f.Shell[g] = ShellOf(m, g);
    GroupScale& scale = f.Groups[g];
    scale.A = GroupParam(m, g, ParamA);
    for (int s = 0; s < 5; ++s) {
      scale.K[s] = f.C.Numerator / GroupParam(m, g, ShapeLetters[s]);
      if (!partner[g]) continue;
      scale.TenthK[s] = f.C.Tenth * scale.K[s];
      // q is exp(-1 * ln(0.1 k)), formed with the same operations as the literal law.
      scale.Q[s] = xmath::Exp(f.C.MinusOne * xmath::Ln(scale.TenthK[s]));
      scale.SteepK[s] = scale.K[s] * f.C.Steep;
    }
  }
}

std::array<Extended, 3> ForcesOn(const StepForces& f, int p) {
  const Model& m = *f.Source;
  const LawConstants& c = f.C;
  const int i = f.Present[p];
  Extended sumX = c.Zero, sumY = c.Zero, sumZ = c.Zero;
  for (int j : f.Present) {
    // A taon has no force on itself. Partners are added in ascending order, so the sum matches the
    // literal law bit for bit.
    if (j == i) continue;
    const Extended r = f.Distance[i][j];
    const Extended S = f.Sum[i][j];
    const Extended A = f.Groups[f.Group[j]].A;
    // Multiplied by -1 rather than negated, as the literal law does; this differs for NaN
    // operands.
    const Extended dirX = ((m.PosX[i] - m.PosX[j]) * c.MinusOne) / r;
    const Extended dirY = ((m.PosY[i] - m.PosY[j]) * c.MinusOne) / r;
    const Extended dirZ = ((m.PosZ[i] - m.PosZ[j]) * c.MinusOne) / r;
    // Each partner's contribution uses the A of that partner's group and S[i][j], the sum of j's
    // group at their distance.
    sumX = sumX + (dirX * A) * S;
    sumY = sumY + (dirY * A) * S;
    sumZ = sumZ + (dirZ * A) * S;
  }
  return {sumX, sumY, sumZ};
}

}  // namespace kelvora
