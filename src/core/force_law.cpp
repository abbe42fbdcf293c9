/*
 * Evaluates the pair force on one taon, with every operation going through the guarded fpu helpers
 * so that a fault surfaces at the operation that raised it. ForceComponent forms all the scale
 * factors first. Then, for each other present taon j in increasing order, it takes the distance,
 * five shape terms using the scale factors of j's group, their sum, and the direction along the
 * axis. It adds direction × A × sum to the running total.
 */
#include "core/force_law.h"

#include <array>

#include "core/fpu_guard.h"

namespace kelvora {

using fpu::Add;
using fpu::Div;
using fpu::Exp;
using fpu::Ln;
using fpu::Mul;
using fpu::Sqrt;
using fpu::Sub;

namespace {

constexpr int ShapeLetters[] = {ParamB, ParamC, ParamD, ParamF, ParamG};

// k = 1.029 / P for the five shape parameters of each group, group by group.
// All fifteen are formed on every call, so a zero parameter faults even when
// its group has no present taon.
using ScaleFactors = std::array<std::array<Extended, 5>, 4>;

ScaleFactors ComputeScaleFactors(const Model& m) {
  ScaleFactors k{};
  for (int g = 1; g <= 3; ++g) {
    for (int s = 0; s < 5; ++s) {
      k[g][s] = Div(law::ScaleNumerator, GroupParam(m, g, ShapeLetters[s]));
    }
  }
  return k;
}

Extended Square(Extended d) { return Mul(d, d); }

Extended Distance(const Model& m, int i, int j) {
  const Extended z2 = Square(Sub(m.PosZ[i], m.PosZ[j]));
  const Extended y2 = Square(Sub(m.PosY[i], m.PosY[j]));
  const Extended x2 = Square(Sub(m.PosX[i], m.PosX[j]));
  // Summed as z² + (y² + x²); changing the order of the additions can change the rounded result.
  return Sqrt(Add(z2, Add(y2, x2)));
}

}  // namespace

Extended PowerOf(Extended Exponent, Extended Base) {
  return Exp(Mul(Exponent, Ln(Base)));
}

Extended ShapeTerm(Extended k, Extended r) {
  // With x = k r, it forms q = (0.1 k)^-1, a = q / r², w = 2.5 - x^20 and v = w a (1 - ln x) - 200
  // k x^18 ln x. The result is -(x^s v) with s = w / (0.1 k r). Because x goes through a
  // logarithm, r = 0 or a negative k faults.
  const Extended x = Mul(k, r);
  const Extended q = PowerOf(-1, Mul(law::ReciprocalFactor, k));
  const Extended a = Mul(PowerOf(-2, r), q);
  const Extended w = Sub(law::Ceiling, PowerOf(20, x));
  const Extended b = Mul(w, a);
  const Extended c = Mul(Sub(1, Ln(x)), b);
  const Extended p18 = PowerOf(18, x);
  const Extended d = Mul(p18, Mul(k, law::SteepFactor));
  const Extended v = Sub(c, Mul(Ln(x), d));
  const Extended s = Mul(PowerOf(-1, Mul(Mul(law::ReciprocalFactor, k), r)), w);
  const Extended e = PowerOf(s, x);
  return -Mul(e, v);
}

Extended ForceComponent(const Model& m, int i, Axis axis) {
  fpu::ClearFaults();
  const ScaleFactors k = ComputeScaleFactors(m);
  const TaonArray<Extended>& coord = Coordinates(m, axis);
  Extended sum = 0;
  const int n = m.TaonCount;
  for (int j = 1; j <= n; ++j) {
    if (!m.TaonPresent[j] || j == i) continue;
    const Extended r = Distance(m, i, j);
    const int g = GroupOf(m, j);
    const std::array<Extended, 5>& kg = k[g];
    const Extended tB = ShapeTerm(kg[0], r);
    const Extended tC = ShapeTerm(kg[1], r);
    const Extended tD = ShapeTerm(kg[2], r);
    const Extended tF = ShapeTerm(kg[3], r);
    const Extended tG = ShapeTerm(kg[4], r);
    // Summed as B + (((C + D) + F) + G), not left to right; the faster row evaluation uses the
    // same order.
    const Extended S = Add(tB, Add(Add(Add(tC, tD), tF), tG));
    // Equals (coord[j] - coord[i]) / r, formed as a product with -1 and then a division, in that
    // order.
    const Extended direction = Div(Mul(Sub(coord[i], coord[j]), -1), r);
    // The partner's group supplies A as well as the scale factors.
    sum = Add(sum, Mul(Mul(direction, GroupParam(m, g, ParamA)), S));
  }
  return sum;
}

Extended ForceX(const Model& m, int i) { return ForceComponent(m, i, Axis::X); }
Extended ForceY(const Model& m, int i) { return ForceComponent(m, i, Axis::Y); }
Extended ForceZ(const Model& m, int i) { return ForceComponent(m, i, Axis::Z); }

const TaonArray<Extended>& Coordinates(const Model& m, Axis axis) {
  switch (axis) {
    case Axis::X: return m.PosX;
    case Axis::Y: return m.PosY;
    case Axis::Z: return m.PosZ;
  }
  // Reached only for a value outside the three axes.
  return m.PosX;
}

}  // namespace kelvora
