/*
 * Builds the models and CSV text that the CLI tests feed to kelvora-cli: RandomCloud scatters
 * random taons over the easy square's parameters, and TwoTableCsv writes a model in the older
 * two-table layout.
 */
#include "cli_harness.h"

#include <random>

#include "cli/config/config_fields.h"
#include "kelvora/extended_text.h"

namespace kelvora::cli::testing {

Model RandomCloud(unsigned seed, int count) {
  Model m = EasySquare();
  for (int i = 1; i <= 4; ++i) m.TaonPresent[i] = 0;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> pos(-1.5, 1.5), vel(-0.2, 0.2);
  std::uniform_int_distribution<int> slot(1, MaxTaons);
  // A slot that is already present is drawn again without counting, so the loop ends only once
  // `count` distinct slots are filled.
  for (int placed = 0; placed < count;) {
    const int i = slot(rng);
    if (m.TaonPresent[i]) continue;
    PlaceTaon(m, i, pos(rng), pos(rng), pos(rng), vel(rng), vel(rng), vel(rng));
    ++placed;
  }
  // Stored values of an absent slot travel through a run untouched.
  int absent = 1;
  while (m.TaonPresent[absent]) ++absent;
  m.PosX[absent] = 7.25L;
  m.VelZ[absent] = -3.5L;
  return m;
}

std::string TwoTableCsv(const Model& m) {
  const auto number = [](const Extended& v) {
    return ExtendedToDecimal(v) + "," + ExtendedToHex(v);
  };
  std::string out = "name,value,hex\ndt," + number(m.Dt) + "\n";
  for (int p = 0; p < ParamCount; ++p) out += ParamName(p) + "," + number(m.GroupParams[p]) + "\n";
  out += "\ntaon,group,present,x,y,z,u,v,w,x_hex,y_hex,z_hex,u_hex,v_hex,w_hex\n";
  for (int i = 1; i <= MaxTaons; ++i) {
    out += std::to_string(i) + "," + std::to_string(GroupOf(m, i)) + "," +
           std::to_string(m.TaonPresent[i]);
    // TaonFields' member pointers pick each array; all the decimals come first, then all the hex,
    // in the header's order.
    for (const TaonField& f : TaonFields) out += "," + ExtendedToDecimal((m.*f.values)[i]);
    for (const TaonField& f : TaonFields) out += "," + ExtendedToHex((m.*f.values)[i]);
    out += "\n";
  }
  return out;
}

}  // namespace kelvora::cli::testing
