// kelvora-cli: the simulation without the window.

#include <string>
#include <vector>

#include "cli/dispatch.h"
#include "cli/standard_output.h"
#include "kelvora/atomic_file.h"

// Every argument after the program name goes to Dispatch; its status passes through
// CloseStandardOutput, whose result becomes the exit status.
int main(int argc, char** argv) {
  kelvora::IgnoreFileSizeSignal();
  const int status = kelvora::cli::Dispatch(std::vector<std::string>(argv + 1, argv + argc));
  return kelvora::cli::CloseStandardOutput(status);
}
