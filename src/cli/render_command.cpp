// kelvora-cli render: the taon image of a configuration as a PNG picture,
// pixel for pixel what the window shows in the same view.

#include <cmath>
#include <cstdint>
#include <utility>

#include "cli/args.h"
#include "cli/cli_errors.h"
#include "cli/real_argument.h"
#include "cli/commands.h"
#include "cli/config_io.h"
#include "cli/output_aliases.h"
#include "kelvora/number_text.h"
#include "kelvora/png_file.h"
#include "kelvora/scene_picture.h"

namespace kelvora::cli {

namespace {

// The command name used in every usage error and for the help text.
constexpr char Name[] = "render";
// A centre further out leaves every taon far outside any picture.
constexpr std::int64_t MaxCentre = 1 << 24;

// DecimalArgument accepts 'inf' and 'nan', so they are refused here: '--theta inf' fails as not a
// finite number. The 0x hex form that RealArgument reads is not accepted for these options.
Extended RealOption(const std::string& name, const std::string& text) {
  const Extended value = DecimalArgument(Name, "--" + name, text);
  if (!std::isfinite(value)) throw UsageError(Name, "--" + name + ": '" + text + "' is not a finite number");
  return value;
}

// Two whole numbers from `min` to `max` with `separator` between them, as
// in "596x195" or "300,98".
std::pair<std::int64_t, std::int64_t> PairOption(const std::string& name, const std::string& text,
                                                 const std::string& separator, std::int64_t min,
                                                 std::int64_t max, const std::string& example) {
  // find_first_of treats `separator` as a set of characters, so "xX" accepts both '596x195' and
  // '596X195'. A second character from the set anywhere, as in '1x2X3', is refused, and
  // IntegerOption then bounds each side.
  const std::size_t at = text.find_first_of(separator);
  if (at == std::string::npos || text.find_first_of(separator, at + 1) != std::string::npos) {
    throw UsageError(Name, "--" + name + ": '" + text + "' is not of the form " + example);
  }
  return {IntegerOption(Name, name, text.substr(0, at), min, max),
          IntegerOption(Name, name, text.substr(at + 1), min, max)};
}

PictureView ViewOptions(const ParsedArgs& args) {
  PictureView view;
  // Each of these four options that is given replaces its field of the default PictureView; an
  // absent one keeps the default.
  const std::pair<const char*, Extended*> angles[] = {
      {"theta", &view.Theta}, {"phi", &view.Phi}, {"psi", &view.Psi}, {"scale", &view.Scale}};
  for (const auto& [name, target] : angles) {
    if (const auto text = args.Value(name)) *target = RealOption(name, *text);
  }
  if (const auto size = args.Value("size")) {
    const auto [width, height] = PairOption("size", *size, "xX", 1, MaxPictureSide, "596x195");
    view.Width = static_cast<int>(width);
    view.Height = static_cast<int>(height);
  }
  if (const auto centre = args.Value("centre")) {
    // The bounds of plus or minus 16777216 fit in std::int32_t, so the casts below keep the value.
    const auto [x, y] = PairOption("centre", *centre, ",", -MaxCentre, MaxCentre, "300,98");
    view.CenterX = static_cast<std::int32_t>(x);
    view.CenterY = static_cast<std::int32_t>(y);
  }
  view.ShowNumbers = args.Has("numbers");
  return view;
}

}  // namespace

// Help is answered before the positionals are required. Aliasing and the view options are checked
// before the configuration is loaded, so a bad command line fails without reading IN.kvl.
int RenderCommand(const Words& words) {
  const ParsedArgs args = ParseArgs(Name, words,
                                    {{"theta", true}, {"phi", true}, {"psi", true}, {"scale", true},
                                     {"size", true}, {"centre", true}, {"numbers", false}});
  if (args.help) return PrintHelp(Name);
  RequirePositionals(Name, args, {"IN.kvl", "OUT.png"});
  const std::string& in = args.positionals[0];
  const std::string& out = args.positionals[1];
  RefuseAliasedOutputs(Name, {{"IN.kvl", in, NamedFile::Input}, {"OUT.png", out, NamedFile::Output}});
  const PictureView view = ViewOptions(args);
  const Model m = LoadConfiguration(in);
  // The whole picture is drawn before the output file is written.
  const ImageCanvas picture = DrawTaonPicture(m, view);
  NamingPath(out, [&] { WritePngFile(out, picture.Image()); });
  return ExitDone;
}

}  // namespace kelvora::cli
