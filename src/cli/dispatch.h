#pragma once
// The tool's entry: picks the subcommand, runs it and turns every failure
// into its message on standard error and its exit status.

#include <string>
#include <vector>

namespace kelvora::cli {

int Dispatch(const std::vector<std::string>& args);

}  // namespace kelvora::cli
