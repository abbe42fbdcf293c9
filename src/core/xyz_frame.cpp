/*
 * Renders a model as one extended-XYZ frame: a count line, then a header naming the columns and
 * carrying step, dt, the Cool and FV flags, each group parameter and open boundaries, then one row
 * per present taon. Taons 1 to TaonCount are scanned, and absent ones are neither counted nor
 * written, so the count matches the rows and the ids keep their gaps. An empty model gives "0" and
 * no rows.
 */
#include "kelvora/xyz_frame.h"

#include "kelvora/extended_text.h"
#include "kelvora/param_names.h"

namespace kelvora {

namespace {

// Declares 1+3+1+1+1+3+3 = 13 columns, the count Row writes in this order; with unit mass the
// momenta and velo columns hold the same velocity text.
constexpr char Properties[] =
    "species:S:1:pos:R:3:id:I:1:group:I:1:masses:R:1:momenta:R:3:velo:R:3";
constexpr char UnitMass[] = "1";

const char* Flag(bool on) { return on ? "T" : "F"; }

std::string FrameSettings(const Model& m, long long step, const StepOptions& options) {
  std::string text = "step=" + std::to_string(step) + " dt=" + ExtendedToDecimal(m.Dt) +
                     " Cool=" + Flag(options.Cool) + " FV=" + Flag(options.Fv);
  for (int p = 0; p < ParamCount; ++p) {
    text += " " + ParamName(p) + "=" + ExtendedToDecimal(m.GroupParams[p]);
  }
  return text;
}

std::string Row(const Model& m, int i) {
  const std::string velocity = ExtendedToDecimal(m.VelX[i]) + " " + ExtendedToDecimal(m.VelY[i]) +
                               " " + ExtendedToDecimal(m.VelZ[i]);
  return std::string(GroupSpecies[GroupOf(m, i)]) + " " + ExtendedToDecimal(m.PosX[i]) + " " +
         ExtendedToDecimal(m.PosY[i]) + " " + ExtendedToDecimal(m.PosZ[i]) + " " +
         std::to_string(i) + " " + std::to_string(GroupOf(m, i)) + " " + UnitMass + " " +
         velocity + " " + velocity + "\n";
}

}  // namespace

std::string XyzFrame(const Model& m, long long step, const StepOptions& options) {
  std::string rows;
  int count = 0;
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (!m.TaonPresent[i]) continue;
    ++count;
    rows += Row(m, i);
  }
  return std::to_string(count) + "\n" + "Properties=" + Properties + " " +
         FrameSettings(m, step, options) + " pbc=\"F F F\"\n" + rows;
}

}  // namespace kelvora
