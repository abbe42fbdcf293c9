#pragma once
// The options of `run` and `resume`, in one table: resume takes the few that
// only say how far and how fast to go on, knows the ones the checkpoint
// fixes so that giving one is explained, and does not know the rest.

#include <vector>

#include "cli/args.h"

namespace kelvora::cli {

std::vector<OptionInfo> RunOptions();
std::vector<OptionInfo> ResumeOptions();

// Throws UsageError for the first option given that the checkpoint fixes
// (the settings, the outputs and the frames' view).
void RefuseSettingsFixedByTheCheckpoint(const ParsedArgs& args);

}  // namespace kelvora::cli
