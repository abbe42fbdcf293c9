/*
 * Writes a command's help text or the version line to standard output; both return exit status 0.
 */
#include "cli/commands.h"
#include "cli/standard_output.h"
#include "cli/usage.h"
#include "kelvora/version.h"

namespace kelvora::cli {

int PrintHelp(const std::string& command) {
  WriteStandardOutput(HelpText(command));
  return 0;
}

int PrintVersion() {
  std::printf("kelvora-cli %s\n", Version);
  return 0;
}

}  // namespace kelvora::cli
