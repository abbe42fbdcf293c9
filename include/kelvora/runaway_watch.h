#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// Runaway growth of the kinetic energy: a run whose kinetic energy has grown
// a millionfold is almost always an integration error or the FV rules
// feeding energy in, not physics, and should say so while it goes on.

#include <cstdint>
#include <string>

#include "kelvora/extended.h"
#include "kelvora/model.h"

namespace kelvora {

// How far the kinetic energy may grow before the run warns: the threshold
// is this factor times the kinetic energy at step 0, or times 1 where that
// is below 1 (a cloud that starts at rest still warns at 10^6).
inline constexpr Extended RunawayFactor = 1e6L;

class RunawayWatch {
 public:
  // `initialKinetic` is the kinetic energy at step 0 of the whole run (a
  // resumed run passes the one its checkpoint kept); `fired` says the
  // warning was already given.
  explicit RunawayWatch(Extended initialKinetic, bool fired = false);

  // True exactly once: the first time `kinetic` exceeds the threshold. A
  // NaN never exceeds it.
  bool Check(Extended kinetic);

  Extended Initial() const { return initial_; }
  Extended Threshold() const { return threshold_; }
  bool Fired() const { return fired_; }

 private:
  Extended initial_;
  Extended threshold_;
  bool fired_;
};

// True when two groups differ in any of their six parameters, bit for bit:
// the forces are then not reciprocal and neither momentum nor energy is
// conserved.
bool GroupParametersDiffer(const Model& m);

// The one-line warning, without a line end:
//   warning: step K: kinetic energy has grown from E0 to E[; causes] (see the guide).
// naming as causes the FV rules when `fvRules` is set and unequal groups.
std::string RunawayWarningText(std::int64_t step, Extended initialKinetic, Extended kinetic,
                               const Model& m, bool fvRules);

}  // namespace kelvora
