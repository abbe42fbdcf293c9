#pragma once
// Small model builders shared by the core tests.

#include "kelvora/model.h"

namespace kelvora::testing {

// A model as start-up leaves it before any file is read: 100 slots, all absent.
inline Model EmptyModel() {
  Model m = StartupModel();
  m.Dt = 0.001L;
  return m;
}

// Places present taon i at (x, y, z) with velocity (u, v, w), current and
// Next state alike, as a load would.
inline void PlaceTaon(Model& m, int i, Extended x, Extended y, Extended z, Extended u = 0,
                      Extended v = 0, Extended w = 0) {
  m.TaonPresent[i] = 1;
  m.PosX[i] = x;
  m.PosY[i] = y;
  m.PosZ[i] = z;
  m.VelX[i] = u;
  m.VelY[i] = v;
  m.VelZ[i] = w;
  SyncTaonCopies(m, i);
}

// Sets A..G of one group.
inline void SetGroup(Model& m, int group, Extended A, Extended B, Extended C, Extended D,
                     Extended F, Extended G) {
  const Extended values[] = {A, B, C, D, F, G};
  for (int letter = 0; letter < ParamsPerGroup; ++letter) {
    m.GroupParams[ParamOf(group, letter)] = values[letter];
  }
}

// Every group with the easy square's parameters, which give finite forces
// at ordinary distances.
inline void SetAllGroups(Model& m, Extended A, Extended B, Extended C, Extended D, Extended F,
                         Extended G) {
  for (int g = 1; g <= 3; ++g) SetGroup(m, g, A, B, C, D, F, G);
}

}  // namespace kelvora::testing
