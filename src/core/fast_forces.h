#pragma once
// The forces of a whole step with every shareable value computed once: the
// per-parameter constants once per step, the distance, ln r and r^-2 once per
// pair, ln x once per shape term, and the group sum once for both taons of a
// pair from the same group. Every value is formed by the same operations on
// the same operands as the literal force law, so the results are identical
// bit for bit; what is shared is only work whose result would be the same.
//
// No operation here is guarded: callers clear the status flags before each
// part of the work and look at them afterwards, since one fault anywhere
// sends the whole step to the literal form.

#include <array>
#include <vector>

#include "kelvora/extended.h"
#include "kelvora/model.h"

namespace kelvora {

// The five shape parameters B, C, D, F and G, in the order of a shell's terms.
inline constexpr int ShapeLetters[] = {ParamB, ParamC, ParamD, ParamF, ParamG};

// True when groups g and h have the same shape parameters, bit for bit: the
// same shells, so one shell sum serves both. Equal bits, not equal values:
// 0 and -0, or two NaNs, may give different sums, and a sum shared between
// them would not be the literal one.
bool SameShapeParameters(const Model& m, int g, int h);

// v, with the compiler kept from knowing its value.
inline Extended Opaque(Extended v) {
  asm volatile("" : "+m"(v));
  return v;
}

// The literal constants as the law uses them, loaded at run time so that the
// compiler cannot fold a multiplication by -1 into a sign change or drop a
// multiplication by 1: with a NaN or a signalling NaN operand those differ.
struct LawConstants {
  Extended Zero, One, MinusOne, MinusTwo, Eighteen, Twenty;
  Extended Numerator, Tenth, Ceiling, Steep;
  // The same whole numbers, and the ceiling 2.5, as doubles, which they are
  // exactly: an x87 operation takes them as 64-bit memory operands, a
  // cheaper load than an 80-bit one, with the same result.
  double One64, MinusOne64, MinusTwo64, Eighteen64, Twenty64, Ceiling64;
  static LawConstants Load();
};

inline Extended Widened(double v) { return static_cast<Extended>(v); }

// What a step needs of one group: A and, for each shape parameter B, C, D,
// F, G, k = 1.029 / P, 0.1 k, q = PowerOf(-1, 0.1 k) and k * 200.
struct GroupScale {
  Extended A = 0;
  std::array<Extended, 5> K{}, TenthK{}, Q{}, SteepK{};
};

using PairGrid = std::array<TaonArray<Extended>, MaxTaons + 1>;

struct StepForces {
  const Model* Source = nullptr;
  LawConstants C{};
  std::array<GroupScale, 4> Groups{};   // 1..3
  // Per group, the lowest group whose five shape parameters B..G have the
  // same bits: groups with one Shell have the same group sum at any r.
  std::array<int, 4> Shell{};
  std::vector<int> Present;             // present taons, ascending
  TaonArray<int> Group{};               // GroupOf of every slot in use
  TaonArray<bool> Finite{};             // all three positions finite
  PairGrid Distance{};                  // r[i][j] for every present pair
  PairGrid Sum{};                       // S[i][j]: group sum of j's group at r[i][j]
};

// The step's constants for a model whose TaonCount is within 0..MaxTaons and
// which has at least one present taon. q is formed only for groups that are
// someone's partner, as the literal law forms it only for pairs.
void PrepareStepForces(const Model& m, StepForces& f);

// Distances and group sums of the pairs (Present[p], Present[q]), q > p, in
// both orders; for a finite pair whose two groups have one Shell, one sum
// serves both. Rows may be evaluated in any order and on any thread.
void EvaluatePairRow(StepForces& f, int p);

// ForceX, ForceY and ForceZ of taon Present[p] from the pair table: the
// contributions of its partners added in ascending order, starting from 0.
std::array<Extended, 3> ForcesOn(const StepForces& f, int p);

}  // namespace kelvora
