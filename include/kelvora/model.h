#pragma once
// Stable API: kept source-compatible within a major version.
// The model state: taon slots, group parameters, time step, mode flags, the
// file names and the one configuration record buffer. A plain struct so that
// tests can build as many independent models as they like.

#include <array>
#include <cstdint>
#include <string>

#include "kelvora/extended.h"

namespace kelvora {

constexpr int ConfigRecordSize = 6296;
using ConfigRecordBuffer = std::array<std::uint8_t, ConfigRecordSize>;

// Index of each group parameter in GroupParams: group 1's A..G, then group
// 2's, then group 3's. There is no parameter E.
enum ParamIndex : int {
  A1, B1, C1, D1, F1, G1,
  A2, B2, C2, D2, F2, G2,
  A3, B3, C3, D3, F3, G3,
  ParamCount
};
enum ParamLetter : int { ParamA, ParamB, ParamC, ParamD, ParamF, ParamG };
constexpr int ParamsPerGroup = 6;

// Index of parameter `letter` of group 1..3.
constexpr int ParamOf(int group, int letter) { return (group - 1) * ParamsPerGroup + letter; }

struct Model {
  int TaonCount = 0;
  bool Stopped = false;
  bool SpiralMode = false;
  int FigureKind = 0;
  int StepCounter = 0;
  std::string CurrentFileName;
  std::string StartTarget;

  Extended Dt = 0;
  std::array<Extended, ParamCount> GroupParams{};

  TaonArray<Extended> PosX{}, PosY{}, PosZ{};
  TaonArray<Extended> VelX{}, VelY{}, VelZ{};
  TaonArray<Extended> NextPosX{}, NextPosY{}, NextPosZ{};
  TaonArray<Extended> NextVelX{}, NextVelY{}, NextVelZ{};
  TaonArray<Extended> SceneX{}, SceneY{}, SceneZ{};
  // One byte per taon: 0 absent, anything else present. The byte is kept as
  // loaded so that it is written back unchanged.
  TaonArray<std::uint8_t> TaonPresent{};

  // Last record read or written; its unused bytes carry over between files.
  ConfigRecordBuffer ConfigRecord{};
};

// A model as start-up has it before anything is loaded or built: 100 slots
// in use, the tetra-spiral as figure, everything else zero.
Model StartupModel();

// Colour group 1, 2 or 3 of taon i, counted from the end of the list.
int GroupOf(const Model& m, int i);

// Makes the view copy and the next-step state of taon i equal to its current
// position and velocity, bit for bit: where a loaded or edited taon is shown
// and where its next step starts.
void SyncTaonCopies(Model& m, int i);

// Parameter `letter` of group 1..3.
inline Extended GroupParam(const Model& m, int group, int letter) {
  return m.GroupParams[ParamOf(group, letter)];
}

}  // namespace kelvora
