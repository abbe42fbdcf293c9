#pragma once
// The options that choose the view of a taon picture, one table for every
// command that draws one (`render`, `run --frames`): the angles, the zoom,
// the size, the centre, the numbers and --fit.

#include <string>
#include <vector>

#include "cli/args.h"
#include "kelvora/model.h"
#include "kelvora/scene_picture.h"

namespace kelvora::cli {

// The view options, to add to a command's own.
const std::vector<OptionInfo>& ViewOptionTable();

// The first view option given, or an empty string when none is.
std::string FirstViewOptionGiven(const ParsedArgs& args);

// The view the options name, and whether --fit asks for a scale and centre
// that show every taon of the configuration drawn.
struct ViewChoice {
  PictureView view;
  bool fit = false;
};

// Throws UsageError naming `command` for a bad value, or for --fit with
// --scale or --centre.
ViewChoice ParseViewOptions(const std::string& command, const ParsedArgs& args);

// The view of `choice` for the configuration `m`: fitted to it when --fit
// was given. When no fit is possible (no taon present, all at one point)
// the view keeps its scale and centre and a line on standard error says so.
PictureView ChosenView(const ViewChoice& choice, const Model& m);

}  // namespace kelvora::cli
