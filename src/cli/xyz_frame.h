#pragma once
// One frame of a trajectory in the extended XYZ format read by OVITO, ASE
// and VMD: the count of present taons, a comment line describing the
// columns, then one line per present taon.

#include <string>

#include "kelvora/model.h"

namespace kelvora::cli {

// Columns: species (always "X", a dummy element every reader accepts), the
// position, the taon number, its group and its velocity. The comment line
// also carries the step and dt. Numbers are the shortest exact decimals.
std::string XyzFrame(const Model& m, long long step);

}  // namespace kelvora::cli
