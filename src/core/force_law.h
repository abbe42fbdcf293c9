#pragma once
// The pair force law in its literal form: every power through PowerOf, every
// value computed in the order written, faults reported as they arise. This is
// the reference that any faster evaluation must reproduce bit for bit.

#include "kelvora/extended.h"
#include "kelvora/model.h"

namespace kelvora {

enum class Axis { X, Y, Z };

// exp(Exponent * ln Base), with no special cases: a base of 0 or below is a
// fault even where the mathematical power exists.
Extended PowerOf(Extended Exponent, Extended Base);

// One shell's contribution -dU/dr at distance r for scale factor k.
Extended ShapeTerm(Extended k, Extended r);

// Component of the total force that all other present taons exert on taon i.
Extended ForceComponent(const Model& m, int i, Axis axis);

// The positions along `axis`.
const TaonArray<Extended>& Coordinates(const Model& m, Axis axis);

Extended ForceX(const Model& m, int i);
Extended ForceY(const Model& m, int i);
Extended ForceZ(const Model& m, int i);

// Literal constants of the law, shared with faster evaluations.
namespace law {
constexpr Extended ScaleNumerator = 1.029L;
constexpr Extended ReciprocalFactor = 0.1L;
constexpr Extended Ceiling = 2.5L;
constexpr Extended SteepFactor = 200;
}  // namespace law

}  // namespace kelvora
