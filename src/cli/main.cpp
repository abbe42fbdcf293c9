// kelvora-cli: the simulation without the window.

#include <string>
#include <vector>

#include "cli/dispatch.h"

int main(int argc, char** argv) {
  return kelvora::cli::Dispatch(std::vector<std::string>(argv + 1, argv + argc));
}
