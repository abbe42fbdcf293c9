#pragma once
// Where --collect may write: the checks every output of `run` gets, and
// none of the sweep's own files, which the table is made from.

#include <string>

#include "cli/sweep/sweep_plan.h"

namespace kelvora::cli {

// Throws UsageError when `out` is the plan, its start file, any file in
// the sweep's folder (PLAN.d, its task folders and those set aside) or
// another name of one of them (a symbolic or hard link); FileError when it
// cannot be written (a missing folder, a folder in its place, no write
// permission). "-" is standard output and always allowed.
void CheckCollectTarget(const SweepPlan& plan, const std::string& out);

}  // namespace kelvora::cli
