/*
 * Applies velocity rules to taons 1, 2 and 81 in a fixed order (wall, speed limits, crossing,
 * boost), each seeing the Next state the earlier rules left. All arithmetic and comparisons use
 * the guarded fpu operations, with the fault flags cleared first so that only these rules' faults
 * are reported.
 */
#include "core/fv_rules.h"

#include "core/fpu_guard.h"

namespace kelvora {

using fpu::Greater;
using fpu::Less;
using fpu::Mul;

namespace {

constexpr Extended Wall = 2.5L;
constexpr Extended SpeedLimit = 10;
constexpr Extended BoostBelow = 5;
constexpr Extended Bounce = 1.2L;

// R = B3 / (B1 * 2 + B3), formed afresh at each use.
Extended WallRatio(const Model& m) {
  const Extended b3 = m.GroupParams[B3];
  return fpu::Div(b3, fpu::Add(Mul(m.GroupParams[B1], 2), b3));
}

void WallRule(Model& m) {
  // Triggered by taon 2 above 2.5 or taon 1 below -2.5.
  if (!(Greater(m.NextPosZ[2], Wall) || Less(m.NextPosZ[1], -Wall))) return;
  // With B1 = 1 and B3 = 2 the ratio is 2 / (2 + 2) = 0.5, so each x velocity is halved and
  // reversed.
  m.NextVelX[1] = Mul(-WallRatio(m), m.NextVelX[1]);
  m.NextVelX[2] = Mul(-WallRatio(m), m.NextVelX[2]);
  m.NextVelZ[1] = -m.NextVelZ[1];
  m.NextVelZ[2] = -m.NextVelZ[2];
  // Taon 81 takes its own z velocity into x; its z velocity stays.
  m.NextVelX[81] = Mul(WallRatio(m), m.NextVelZ[81]);
}

void SpeedLimits(Model& m) {
  if (Greater(m.NextVelX[2], SpeedLimit) || Greater(m.NextVelX[1], SpeedLimit)) {
    m.NextVelX[1] = SpeedLimit;
    m.NextVelX[2] = SpeedLimit;
  }
  if (Less(m.NextVelX[2], -SpeedLimit) || Less(m.NextVelX[1], -SpeedLimit)) {
    m.NextVelX[1] = -SpeedLimit;
    m.NextVelX[2] = -SpeedLimit;
  }
}

void CrossingRule(Model& m) {
  if (!(Greater(m.NextPosZ[1], 0) && Less(m.NextPosZ[2], 0))) return;
  m.NextVelZ[1] = Mul(-Bounce, m.NextVelZ[1]);
  m.NextVelZ[2] = Mul(-Bounce, m.NextVelZ[2]);
}

void BoostRule(Model& m) {
  if (!(Less(fabsl(m.NextVelZ[1]), BoostBelow) && Less(fabsl(m.NextVelZ[2]), BoostBelow))) return;
  m.NextVelZ[1] = Mul(Bounce, m.NextVelZ[1]);
  m.NextVelZ[2] = Mul(Bounce, m.NextVelZ[2]);
}

}  // namespace

void ApplyFvRules(Model& m) {
  fpu::ClearFaults();
  WallRule(m);
  SpeedLimits(m);
  CrossingRule(m);
  BoostRule(m);
}

}  // namespace kelvora
