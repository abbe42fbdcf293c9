#include <cstdio>

#include "cli/commands.h"
#include "cli/usage.h"
#include "kelvora/version.h"

namespace kelvora::cli {

int PrintHelp(const std::string& command) {
  std::fputs(HelpText(command).c_str(), stdout);
  return 0;
}

int PrintVersion() {
  std::printf("kelvora-cli %s\n", Version);
  return 0;
}

}  // namespace kelvora::cli
