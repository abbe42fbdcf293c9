// kelvora-cli render: the taon image of a configuration as a PNG picture,
// pixel for pixel what the window shows in the same view.

#include "cli/args.h"
#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "kelvora/config_io.h"
#include "cli/output_aliases.h"
#include "cli/real_argument.h"
#include "cli/view/view_options.h"
#include "kelvora/png_file.h"
#include "kelvora/scene_picture.h"

namespace kelvora::cli {

namespace {
constexpr char RenderCommandName[] = "render";
}  // namespace

int RenderCommand(const Words& words) {
  const ParsedArgs args = ParseArgs(RenderCommandName, words, ViewOptionTable());
  if (args.help) return PrintHelp(RenderCommandName);
  RequirePositionals(RenderCommandName, args, {"IN.kvl", "OUT.png"});
  const std::string& in = args.positionals[0];
  const std::string& out = args.positionals[1];
  RefuseAliasedOutputs(RenderCommandName, {{"IN.kvl", in, NamedFile::Input}, {"OUT.png", out, NamedFile::Output}});
  const ViewChoice choice = ParseViewOptions(RenderCommandName, args);
  const Model m = LoadConfiguration(in);
  const ImageCanvas picture = DrawTaonPicture(m, ChosenView(choice, m));
  NamingPath(out, [&] { WritePngFile(out, picture.Image()); });
  return ExitDone;
}

}  // namespace kelvora::cli
