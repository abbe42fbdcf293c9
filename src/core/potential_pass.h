#pragma once
// The potential energy of the taons' positions: a pass over every ordered
// pair of present taons, separate from the step and run only for the
// figures that are shown or written.
//
// P = sum over i, then j != i, both ascending over the present taons, of
// A_g(j) * (U_B + (((U_C + U_D) + U_F) + U_G)), each U the shell function
// x^((2.5 - x^20) / (0.1 x)) of the partner's group at x = k r, formed by the
// very operations the force law uses for it, at the distance r the force law
// computes; the potential energy is -1/2 P. With equal group parameters it
// is the potential whose gradient the forces are; with unequal ones the
// forces have no potential and this is the symmetric average.

#include "kelvora/extended.h"
#include "kelvora/model.h"

namespace kelvora {

// The potential energy of m's current positions, evaluated on `threads`
// threads (0: one per core it may run on); the result is the same bits for
// any count.
// Never throws and leaves no fault flag raised: coincident taons, a shape
// parameter of 0 or below, or an overflow show as an infinity or a NaN. A
// TaonCount outside 0..100 gives NaN.
Extended PotentialEnergy(const Model& m, int threads = 0);

}  // namespace kelvora
