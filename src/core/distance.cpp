/*
 * Euclidean distance between two points through the fpu helpers. The flags are cleared first, so
 * any fault flagged afterwards comes from this computation.
 */
#include "kelvora/distance.h"

#include "core/fpu_guard.h"

namespace kelvora {

Extended Distance(const std::array<Extended, 3>& a, const std::array<Extended, 3>& b) {
  fpu::ClearFaults();
  const Extended dx = fpu::Sub(b[0], a[0]);
  const Extended dy = fpu::Sub(b[1], a[1]);
  const Extended dz = fpu::Sub(b[2], a[2]);
  const Extended sum = fpu::Add(fpu::Add(fpu::Mul(dx, dx), fpu::Mul(dy, dy)), fpu::Mul(dz, dz));
  return fpu::Sqrt(sum);
}

}  // namespace kelvora
