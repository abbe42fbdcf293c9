#pragma once
// The usage line and the --help text of the tool and of each subcommand.

#include <string>

namespace kelvora::cli {

// One line, "usage: kelvora-cli run IN.kvl OUT.kvl --steps N ..."; for an
// empty or unknown command the tool's own.
std::string UsageLine(const std::string& command);

// The full help of `command`; for an empty command the tool's overview.
std::string HelpText(const std::string& command);

}  // namespace kelvora::cli
