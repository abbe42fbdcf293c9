/*
 * Runs the subcommand named by the first argument through a fixed table of names and functions.
 * Dispatch turns each exception type a command throws into its own message on standard error and
 * its own exit status. Every message goes through Report, which adds the tool's prefix and escapes
 * control bytes. Usage errors also print the command's usage line and a pointer to its help.
 */
#include "cli/dispatch.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/usage.h"
#include "cli/standard_error.h"
#include "kelvora/version.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

namespace {

using CommandFn = int (*)(const Words&);

struct Command {
  const char* name;
  CommandFn run;
};

// Searched in order for an exact match of the name; a name not in the table is an unknown command.
constexpr Command Commands[] = {
    {"run", RunCommand},       {"show", ShowCommand},     {"export", ExportCommand},
    {"import", ImportCommand}, {"square", SquareCommand}, {"resume", ResumeCommand},
    {"random", RandomCommand},
    {"render", RenderCommand},
    {"sweep", SweepCommand},
};

// Control bytes of a path or value are escaped: a message must neither stop
// at a NUL nor send a terminal its escape sequences.
void Report(const std::string& message) {
  WriteStandardError("kelvora-cli: " + EscapedText(message) + "\n");
}

int ReportUsage(const UsageError& e) {
  Report(std::string(e.what()));
  // An empty command means the error came before a subcommand was chosen, so the hint is
  // 'kelvora-cli --help' rather than, say, 'kelvora-cli render --help'.
  const std::string help = e.command().empty() ? "--help" : e.command() + " --help";
  WriteStandardError(UsageLine(e.command()) + "\nTry 'kelvora-cli " + help + "'.\n");
  return ExitUsageError;
}

int ReportData(const DataError& e) {
  std::string where = e.path() + ", line " + std::to_string(e.line());
  if (!e.field().empty()) where += ", field " + QuotedValue(e.field());
  Report(where + ": " + e.what() + ".");
  return ExitFileError;
}

int RunNamed(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("", "no command given");
  const std::string& name = args[0];
  // Help and version are checked before the table, so they need no command; the words after the
  // command name are passed to it.
  if (name == "--help" || name == "-h" || name == "help") return PrintHelp("");
  if (name == "--version") return PrintVersion();
  const Words rest(args.begin() + 1, args.end());
  for (const Command& c : Commands) {
    if (name == c.name) return c.run(rest);
  }
  throw UsageError("", "unknown command " + QuotedValue(name));
}

}  // namespace

int Dispatch(const std::vector<std::string>& args) {
  try {
    // The specific handlers come first, because a std::exception handler placed before them would
    // also take any of these types derived from it.
    return RunNamed(args);
  } catch (const UsageError& e) {
    return ReportUsage(e);
  } catch (const FileError& e) {
    Report(e.path() + ": " + e.what() + ".");
    return ExitFileError;
  } catch (const DataError& e) {
    return ReportData(e);
  } catch (const ArithmeticError& e) {
    Report(std::string(e.what()) + ".");
    return ExitArithmeticFault;
  } catch (const std::bad_alloc&) {
    // An input too large for the memory limit ends the command, not the
    // process with an abort.
    Report("Not enough memory.");
    return ExitFileError;
  } catch (const std::exception& e) {
    Report(std::string(e.what()) + ".");
    return ExitFileError;
  }
}

}  // namespace kelvora::cli
