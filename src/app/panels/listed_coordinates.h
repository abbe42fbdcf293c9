#pragma once
// What the listing and the editor's table show of a taon: its position or
// its velocity, under "X", "Y", "Z" or "u(x)", "u(y)", "u(z)".

#include <array>

#include "kelvora/model.h"

namespace kelvora::app {

constexpr int ListedAxes = 3;

inline const std::array<const char*, ListedAxes>& ListedHeads(bool velocities) {
  static constexpr std::array<const char*, ListedAxes> Positions = {"X", "Y", "Z"};
  static constexpr std::array<const char*, ListedAxes> Velocities = {"u(x)", "u(y)", "u(z)"};
  return velocities ? Velocities : Positions;
}

inline std::array<Extended, ListedAxes> ListedValues(const Model& m, int i, bool velocities) {
  if (velocities) return {m.VelX[i], m.VelY[i], m.VelZ[i]};
  return {m.PosX[i], m.PosY[i], m.PosZ[i]};
}

}  // namespace kelvora::app
