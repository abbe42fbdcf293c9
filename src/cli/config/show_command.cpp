// kelvora-cli show: a configuration as readable tables.

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/config/config_fields.h"
#include "cli/standard_output.h"
#include "cli/standard_streams.h"
#include "cli/text_table.h"
#include "kelvora/config_io.h"
#include "kelvora/number_text.h"
#include "kelvora/run_log.h"

namespace kelvora::cli {

namespace {

constexpr char ShowCommandName[] = "show";

// Numbers are shown with '.' as the decimal separator.
std::string Num(Extended v) { return FormatNumber(v, '.'); }

std::string ParameterTable(const Model& m) {
  TextTable table(1);
  table.AddRow({"", "group 1", "group 2", "group 3"});
  // The second header row gives the range of slots in each group.
  table.AddRow({"", "1-50", "51-80", "81-100"});
  for (int letter = 0; letter < ParamsPerGroup; ++letter) {
    // Each row is labelled with its parameter letter and holds that parameter's value for groups
    // 1, 2 and 3.
    std::vector<std::string> row{std::string(1, ParamLetters[letter])};
    for (int group = 1; group <= 3; ++group) row.push_back(Num(GroupParam(m, group, letter)));
    table.AddRow(std::move(row));
  }
  return table.Render();
}

std::string TaonTable(const Model& m, bool velocities) {
  TextTable table(0);
  std::vector<std::string> header{"taon", "group", "x", "y", "z"};
  if (velocities) header.insert(header.end(), {"u", "v", "w"});
  table.AddRow(std::move(header));
  // Only slots 1 to TaonCount that are present get a row.
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (!m.TaonPresent[i]) continue;
    std::vector<std::string> row{std::to_string(i), std::to_string(GroupOf(m, i)),
                                 Num(m.PosX[i]), Num(m.PosY[i]), Num(m.PosZ[i])};
    if (velocities) row.insert(row.end(), {Num(m.VelX[i]), Num(m.VelY[i]), Num(m.VelZ[i])});
    table.AddRow(std::move(row));
  }
  return table.Render();
}

int PresentCount(const Model& m) {
  int n = 0;
  for (int i = 1; i <= m.TaonCount; ++i) n += m.TaonPresent[i] ? 1 : 0;
  return n;
}

}  // namespace

int ShowCommand(const Words& words) {
  const ParsedArgs args = ParseArgs(ShowCommandName, words, {{"velocities", false}, {"stats", false}});
  if (args.help) return PrintHelp(ShowCommandName);
  RequirePositionals(ShowCommandName, args, {"IN.kvl"});
  const Model m = LoadConfigurationArgument(args.positionals[0]);
  // With --stats only the run-log header and one row are printed, and --velocities has no effect.
  if (args.Has("stats")) {
    // A configuration does not know how many steps led to it: step 0.
    WriteStandardOutput(RunLogHeaderLine() + RunLogRow(ComputeRowStats(m, 0)));
    return 0;
  }
  std::string out = "dt " + Num(m.Dt) + "\n\n" + ParameterTable(m) + "\n";
  const int present = PresentCount(m);
  out += std::to_string(present) + " present taons\n";
  // The taon table is left out when no taon is present.
  if (present > 0) out += TaonTable(m, args.Has("velocities"));
  WriteStandardOutput(out);
  return 0;
}

}  // namespace kelvora::cli
