#include "cli/commands.h"
#include "cli/standard_output.h"
#include "cli/usage.h"

namespace kelvora::cli {

int PrintHelp(const std::string& command) {
  WriteStandardOutput(HelpText(command));
  return 0;
}

}  // namespace kelvora::cli
