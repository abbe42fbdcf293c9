// kelvora-cli square: the easy square as a starting configuration.

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/config/config_fields.h"
#include "cli/config/easy_square.h"
#include "cli/config/setting_option.h"
#include "kelvora/config_io.h"
#include "kelvora/figures.h"

namespace kelvora::cli {

namespace {
constexpr char SquareCommandName[] = "square";
}

Model EasySquareModel() {
  Model m = StartupModel();
  m.SpiralMode = false;
  BuildFigure(m);
  // Dt is set after BuildFigure, so the step is 0.001 whatever the build leaves in it.
  m.Dt = 0.001L;
  return m;
}

int SquareCommand(const Words& words) {
  // The only option is the repeatable --set.
  const ParsedArgs args = ParseArgs(SquareCommandName, words, {{"set", true, true}});
  if (args.help) return PrintHelp(SquareCommandName);
  RequirePositionals(SquareCommandName, args, {"OUT.kvl"});
  // Settings are parsed before the square is built and applied after it, so they override the
  // square's values.
  const std::vector<Setting> settings = ParseSettings(SquareCommandName, args.Values("set"));
  Model m = EasySquareModel();
  ApplySettings(m, settings);
  SaveConfiguration(m, args.positionals[0]);
  return 0;
}

}  // namespace kelvora::cli
