#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// The run log: one CSV row of run statistics per so many steps, readable by
// any CSV tool while the run is still going. The tool's run log and the
// window's run plot data write the same rows.

#include <string>

#include "kelvora/run_stats.h"

namespace kelvora {

// The header line, with its line end.
std::string RunLogHeaderLine();

// One row: the step as an integer, every other value as the shortest
// decimal that reads back to the same Extended ("nan" where there is none);
// the potential and total energy are empty where they were not formed.
std::string RunLogRow(const RunStats& s);

}  // namespace kelvora
