#include "kelvora/random_start.h"

#include <cmath>
#include <random>
#include <vector>

#include "kelvora/figures.h"

namespace kelvora {

namespace {

// r / 2^64: a 64-bit integer is exact in the 64-bit significand, and the
// scaling by a power of two is exact.
Extended Fraction(std::uint64_t r) { return std::ldexp(static_cast<Extended>(r), -64); }

Extended Position(std::mt19937_64& rng, const Extended& box) {
  return (Fraction(rng()) - 0.5L) * box;
}

Extended Velocity(std::mt19937_64& rng, const Extended& speed) {
  return (2 * Fraction(rng()) - 1) * speed;
}

// Sums in slot order and one division per component, so that the mean is
// the same bits on every machine.
void TakeAwayMeanVelocity(Model& m, const std::vector<int>& slots) {
  if (slots.empty()) return;
  const Extended count = static_cast<Extended>(slots.size());
  for (TaonArray<Extended>* v : {&m.VelX, &m.VelY, &m.VelZ}) {
    Extended sum = 0;
    for (const int i : slots) sum += (*v)[i];
    const Extended mean = sum / count;
    for (const int i : slots) (*v)[i] -= mean;
  }
}

}  // namespace

std::vector<int> RandomStartSlots(int present) {
  std::vector<int> slots;
  for (int k = 0; k < present; ++k) slots.push_back(1 + k * MaxTaons / present);
  return slots;
}

Model MakeRandomStart(const RandomStartOptions& options) {
  // The easy square brings the parameters; its four taons are cleared below
  // with every other slot.
  Model m = StartupModel();
  m.SpiralMode = false;
  BuildFigure(m);
  m.Dt = RandomStartDt;
  for (int i = 1; i <= MaxTaons; ++i) {
    m.TaonPresent[i] = 0;
    m.PosX[i] = m.PosY[i] = m.PosZ[i] = 0;
    m.VelX[i] = m.VelY[i] = m.VelZ[i] = 0;
  }
  std::mt19937_64 rng(options.seed);
  const std::vector<int> slots = RandomStartSlots(options.present);
  for (const int i : slots) {
    m.TaonPresent[i] = 1;
    // Separate statements fix the order of the draws.
    m.PosX[i] = Position(rng, options.box);
    m.PosY[i] = Position(rng, options.box);
    m.PosZ[i] = Position(rng, options.box);
    m.VelX[i] = Velocity(rng, options.speed);
    m.VelY[i] = Velocity(rng, options.speed);
    m.VelZ[i] = Velocity(rng, options.speed);
  }
  if (options.zeroMomentum) TakeAwayMeanVelocity(m, slots);
  for (int i = 1; i <= MaxTaons; ++i) SyncTaonCopies(m, i);
  return m;
}

}  // namespace kelvora
