/*
 * Builds the start-up model, assigns each taon index one of three groups by how far it lies from
 * the last taon, and refreshes a taon's scene and next-step copies.
 */
#include "kelvora/model.h"

#include <cstring>

namespace kelvora {

Model StartupModel() {
  Model m;
  m.TaonCount = MaxTaons;
  m.FigureKind = 1;
  return m;
}

// With TaonCount 100: taons 1 to 50 are group 1, 51 to 80 group 2, and 81 to 100 group 3.
int GroupOf(const Model& m, int i) {
  const int n = m.TaonCount;
  if (i <= n - 50) return 1;
  if (i <= n - 20) return 2;
  return 3;
}

namespace {

// All ten bytes, whatever they encode.
void CopyExtended(Extended& to, const Extended& from) { std::memcpy(&to, &from, ExtendedBytes); }

}  // namespace

void SyncTaonCopies(Model& m, int i) {
  CopyExtended(m.SceneX[i], m.PosX[i]);
  CopyExtended(m.NextPosX[i], m.PosX[i]);
  CopyExtended(m.SceneY[i], m.PosY[i]);
  CopyExtended(m.NextPosY[i], m.PosY[i]);
  CopyExtended(m.SceneZ[i], m.PosZ[i]);
  CopyExtended(m.NextPosZ[i], m.PosZ[i]);
  CopyExtended(m.NextVelX[i], m.VelX[i]);
  CopyExtended(m.NextVelY[i], m.VelY[i]);
  CopyExtended(m.NextVelZ[i], m.VelZ[i]);
}

}  // namespace kelvora
