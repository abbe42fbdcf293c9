/*
 * Builds one extended XYZ frame as text. It gathers a row for each present taon and counts them,
 * then puts the count line and the comment line in front, because the count is known only after
 * the loop.
 */
#include "cli/xyz_frame.h"

#include "cli/extended_text.h"

namespace kelvora::cli {

namespace {

constexpr char Properties[] = "species:S:1:pos:R:3:id:I:1:group:I:1:velo:R:3";

}  // namespace

std::string XyzFrame(const Model& m, long long step) {
  std::string rows;
  int count = 0;
  // Slots run from 1 to TaonCount inclusive.
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (!m.TaonPresent[i]) continue;
    ++count;
    rows += "X " + ExtendedToDecimal(m.PosX[i]) + " " + ExtendedToDecimal(m.PosY[i]) + " " +
            ExtendedToDecimal(m.PosZ[i]) + " " + std::to_string(i) + " " +
            std::to_string(GroupOf(m, i)) + " " + ExtendedToDecimal(m.VelX[i]) + " " +
            ExtendedToDecimal(m.VelY[i]) + " " + ExtendedToDecimal(m.VelZ[i]) + "\n";
  }
  return std::to_string(count) + "\n" + "Properties=" + Properties +
         " step=" + std::to_string(step) + " dt=" + ExtendedToDecimal(m.Dt) +
         " pbc=\"F F F\"\n" + rows;
}

}  // namespace kelvora::cli
