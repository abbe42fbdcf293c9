#include "cli/run/run_options.h"

#include <string>

#include "cli/cli_errors.h"
#include "cli/view/view_options.h"

namespace kelvora::cli {

namespace {

enum class OnResume {
  Taken,               // how far and how fast: a resumed session chooses anew
  FixedByCheckpoint,   // would change the run the checkpoint continues
  Unknown,             // about starting a run, meaningless when going on
};

struct RunOption {
  OptionInfo info;
  OnResume onResume;
};

std::vector<RunOption> Table() {
  std::vector<RunOption> table = {
      {{"steps", true}, OnResume::Taken},
      {{"cool", false}, OnResume::FixedByCheckpoint},
      {{"no-fv", false}, OnResume::FixedByCheckpoint},
      {{"dt", true}, OnResume::FixedByCheckpoint},
      {{"threads", true}, OnResume::Taken},
      {{"trajectory", true}, OnResume::FixedByCheckpoint},
      {{"every", true}, OnResume::FixedByCheckpoint},
      {{"log", true}, OnResume::FixedByCheckpoint},
      {{"log-every", true}, OnResume::FixedByCheckpoint},
      {{"checkpoint", true}, OnResume::Unknown},
      {{"checkpoint-every", true}, OnResume::FixedByCheckpoint},
      {{"quiet", false}, OnResume::Taken},
      {{"set", true, true}, OnResume::FixedByCheckpoint},
      {{"frames", true}, OnResume::FixedByCheckpoint},
      {{"frames-every", true}, OnResume::FixedByCheckpoint},
      {{"replace-checkpoint", false}, OnResume::Unknown}};
  // The frames are drawn in the view `render` would draw; a resumed run's
  // frames keep the view they were started in.
  for (const OptionInfo& view : ViewOptionTable()) table.push_back({view, OnResume::FixedByCheckpoint});
  return table;
}

}  // namespace

std::vector<OptionInfo> RunOptions() {
  std::vector<OptionInfo> options;
  for (const RunOption& o : Table()) options.push_back(o.info);
  return options;
}

std::vector<OptionInfo> ResumeOptions() {
  std::vector<OptionInfo> options;
  for (const RunOption& o : Table())
    if (o.onResume != OnResume::Unknown) options.push_back(o.info);
  return options;
}

void RefuseSettingsFixedByTheCheckpoint(const ParsedArgs& args) {
  for (const RunOption& o : Table()) {
    if (o.onResume != OnResume::FixedByCheckpoint || !args.Has(o.info.name)) continue;
    throw UsageError("resume", "--" + o.info.name +
                                   " cannot be used with resume: the checkpoint fixes the run's "
                                   "settings and outputs");
  }
}

}  // namespace kelvora::cli
