#pragma once
// Runs whose every resulting bit is stored (known_runs.inc), so that any
// change of the numbers is seen: the easy square and a 100-taon cloud
// stepped with the FV rules on, and the forces between two taons of
// different groups. The stored values come from kelvora_known_runs, which
// prints them from these same definitions; regenerate them with
//   build/tests/kelvora_known_runs > tests/core/known_runs.inc
// only when a change of the numbers is intended.

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/cloud.h"
#include "common/model_fixtures.h"
#include "core/force_law.h"
#include "kelvora/extended.h"
#include "kelvora/figures.h"
#include "kelvora/model.h"
#include "kelvora/model_step.h"

namespace kelvora::testing {

struct KnownRun {
  const char* Name;
  std::vector<Extended> (*Outcome)();
};

// The 80-bit pattern of v, most significant byte first.
inline std::string Hex(const Extended& v) {
  unsigned char bytes[ExtendedBytes];
  std::memcpy(bytes, &v, ExtendedBytes);
  std::string text;
  char digits[3];
  for (int b = ExtendedBytes - 1; b >= 0; --b) {
    std::snprintf(digits, sizeof digits, "%02X", bytes[b]);
    text += digits;
  }
  return text;
}

// Positions and velocities of the present taons after `steps` steps.
inline std::vector<Extended> StateAfter(Model m, int steps) {
  for (int s = 0; s < steps; ++s) RunModelStep(m, StepOptions{});
  std::vector<Extended> state;
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (!m.TaonPresent[i]) continue;
    for (const auto* a : {&m.PosX, &m.PosY, &m.PosZ, &m.VelX, &m.VelY, &m.VelZ}) {
      state.push_back((*a)[i]);
    }
  }
  return state;
}

inline Model EasySquare() {
  Model m = StartupModel();
  m.SpiralMode = false;
  BuildFigure(m);
  m.Dt = 0.001L;
  return m;
}

// Taon 10 of group 1 and taon 90 of group 3, with different parameters:
// ForceX, ForceY and ForceZ of each.
inline std::vector<Extended> PartnersOfTwoGroups() {
  Model m = EmptyModel();
  SetAllGroups(m, 1, 2.718L, 5, 10, 20, 30);
  SetGroup(m, 1, 1, 2.718L, 5, 10, 20, 30);
  SetGroup(m, 3, -2, 1.5L, 4, 10, 20, 30);
  PlaceTaon(m, 10, 0, 0, 0);
  PlaceTaon(m, 90, 0.9L, 0.8L, -0.4L);
  return {ForceX(m, 10), ForceY(m, 10), ForceZ(m, 10),
          ForceX(m, 90), ForceY(m, 90), ForceZ(m, 90)};
}

inline void PrintTo(const KnownRun& run, std::ostream* os) { *os << run.Name; }

// The stored hex values of the run called `name`; empty if none is stored.
inline std::vector<std::string> StoredRun(const std::string& name) {
  static const struct {
    const char* name;
    std::vector<std::string> values;
  } stored[] = {
#include "core/known_runs.inc"
  };
  for (const auto& s : stored) {
    if (name == s.name) return s.values;
  }
  return {};
}

inline const std::vector<KnownRun>& KnownRuns() {
  static const std::vector<KnownRun> runs = {
      {"EasySquare3000Steps", [] { return StateAfter(EasySquare(), 3000); }},
      {"Cloud10Steps", [] { return StateAfter(Cloud(), 10); }},
      {"PartnersOfTwoGroups", PartnersOfTwoGroups},
  };
  return runs;
}

}  // namespace kelvora::testing
