#pragma once
// The subcommands. Each takes the words after its name and returns the exit
// status; failures other than an arithmetic fault are thrown as the errors
// of cli_errors.h for main to report.

#include <string>
#include <vector>

namespace kelvora::cli {

using Words = std::vector<std::string>;

int RunCommand(const Words& args);
int ShowCommand(const Words& args);
int ExportCommand(const Words& args);
int ImportCommand(const Words& args);
int SquareCommand(const Words& args);
int ResumeCommand(const Words& args);
int RandomCommand(const Words& args);
int RenderCommand(const Words& args);
int SweepCommand(const Words& args);

// Prints the help of `command` to standard output; the status of --help.
int PrintHelp(const std::string& command);
// Prints "kelvora-cli <version>".
int PrintVersion();

}  // namespace kelvora::cli
