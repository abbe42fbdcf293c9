/*
 * Turns the view options of a parsed command line into a ViewChoice, and later, once the
 * configuration is loaded, into the PictureView to draw. ParseViewOptions first refuses --fit
 * together with --scale or --centre. It then reads each given value through RealOption or
 * PairOption, which throw UsageError naming the command. Options that are not given keep
 * PictureView's own defaults. ChosenView must come after loading because fitting needs the model,
 * and it reports problems on standard error without failing.
 */
#include "cli/view/view_options.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "cli/cli_errors.h"
#include "cli/real_argument.h"
#include "cli/standard_error.h"
#include "kelvora/number_text.h"
#include "kelvora/png_file.h"
#include "kelvora/view_fit.h"

namespace kelvora::cli {

namespace {

// DecimalArgument does the parsing; this then refuses infinities and NaN, so every angle and the
// scale that pass are finite.
Extended RealOption(const std::string& command, const std::string& name, const std::string& text) {
  const Extended value = DecimalArgument(command, "--" + name, text);
  if (!std::isfinite(value)) {
    throw UsageError(command, "--" + name + ": '" + text + "' is not a finite number");
  }
  return value;
}

// Two whole numbers from `min` to `max` with `separator` between them, as
// in "596x195" or "300,98".
std::pair<std::int64_t, std::int64_t> PairOption(const std::string& command,
                                                 const std::string& name, const std::string& text,
                                                 const std::string& separator, std::int64_t min,
                                                 std::int64_t max, const std::string& example) {
  // find_first_of treats each character of `separator` as a separator, so "xX" accepts either
  // case, and a second separator anywhere, as in "3x4x5", is refused. For "300,98" at is 3, which
  // gives "300" and "98", each bounded by IntegerOption.
  const std::size_t at = text.find_first_of(separator);
  if (at == std::string::npos || text.find_first_of(separator, at + 1) != std::string::npos) {
    throw UsageError(command, "--" + name + ": '" + text + "' is not of the form " + example);
  }
  return {IntegerOption(command, name, text.substr(0, at), min, max),
          IntegerOption(command, name, text.substr(at + 1), min, max)};
}

// --fit chooses the zoom and the centre itself.
void RefuseFitWithItsOwnChoices(const std::string& command, const ParsedArgs& args) {
  if (!args.Has("fit")) return;
  for (const char* name : {"scale", "centre"}) {
    if (args.Has(name)) {
      throw UsageError(command, std::string("--fit and --") + name + " cannot be given together");
    }
  }
}

}  // namespace

// Built once on first use and shared by every caller. The flag is true for the options
// ParseViewOptions reads with Value and false for --numbers and --fit, which it only tests for
// presence.
const std::vector<OptionInfo>& ViewOptionTable() {
  static const std::vector<OptionInfo> table = {
      {"theta", true}, {"phi", true},    {"psi", true},      {"scale", true},
      {"size", true},  {"centre", true}, {"numbers", false}, {"fit", false}};
  return table;
}

// Goes by table order, not by the order on the command line.
std::string FirstViewOptionGiven(const ParsedArgs& args) {
  for (const OptionInfo& option : ViewOptionTable()) {
    if (args.Has(option.name)) return option.name;
  }
  return "";
}

ViewChoice ParseViewOptions(const std::string& command, const ParsedArgs& args) {
  // Checked before any value is parsed, so this conflict is reported even when a value is also
  // bad.
  RefuseFitWithItsOwnChoices(command, args);
  ViewChoice choice;
  PictureView& view = choice.view;
  const std::pair<const char*, Extended*> reals[] = {
      {"theta", &view.Theta}, {"phi", &view.Phi}, {"psi", &view.Psi}, {"scale", &view.Scale}};
  for (const auto& [name, target] : reals) {
    if (const auto text = args.Value(name)) *target = RealOption(command, name, *text);
  }
  if (const auto size = args.Value("size")) {
    const auto [width, height] =
        PairOption(command, "size", *size, "xX", 1, MaxPictureSide, "596x195");
    view.Width = static_cast<int>(width);
    view.Height = static_cast<int>(height);
  }
  if (const auto centre = args.Value("centre")) {
    const auto [x, y] =
        PairOption(command, "centre", *centre, ",", -MaxViewCentre, MaxViewCentre, "300,98");
    view.CenterX = static_cast<std::int32_t>(x);
    view.CenterY = static_cast<std::int32_t>(y);
  }
  // Set from presence alone, so leaving out --numbers always turns the numbers off.
  view.ShowNumbers = args.Has("numbers");
  choice.fit = args.Has("fit");
  return choice;
}

PictureView ChosenView(const ViewChoice& choice, const Model& m) {
  PictureView view = choice.view;
  if (!choice.fit) return view;
  const ViewFit fit = FitView(m, view);
  // For a leftOut of 1 this prints "--fit: 1 present taon has no finite position and is left out".
  if (fit.leftOut > 0) {
    const bool one = fit.leftOut == 1;
    WriteStandardError("--fit: " + std::to_string(fit.leftOut) + " present " +
                       (one ? "taon has" : "taons have") + " no finite position and " +
                       (one ? "is" : "are") + " left out\n");
  }
  // A failed fit does not stop the command; the caller still gets a view to draw.
  if (fit.outcome != FitOutcome::Fitted) {
    WriteStandardError(std::string("--fit: ") + WhyNoFit(fit.outcome) +
                       "; the default scale and centre are kept\n");
  }
  return view;
}

}  // namespace kelvora::cli
