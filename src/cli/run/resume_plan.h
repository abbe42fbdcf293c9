#pragma once
// The run a checkpoint continues: `resume` and a resumed sweep task go on
// from it alike.

#include <string>

#include "cli/run/run_session.h"
#include "kelvora/checkpoint.h"

namespace kelvora::cli {

// The plan that continues the run of checkpoint `c`, read from the file
// `checkpoint`, to its target step, writing OUT to `out` and keeping the
// checkpoint up to date. Its outputs are the recorded ones, found from the
// checkpoint's folder wherever that is now. Throws KelvoraError for a
// version-1 checkpoint away from the folder it was written in.
RunPlan ResumePlan(const Checkpoint& c, const std::string& checkpoint, const std::string& out);

}  // namespace kelvora::cli
