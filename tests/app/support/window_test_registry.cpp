#include "window_test_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace kelvora::testing {
namespace {

// Built on first use: the test files register during static initialisation,
// in an order no one controls.
std::map<std::string, WindowTestMain>& Registry() {
  static std::map<std::string, WindowTestMain> registry;
  return registry;
}

}  // namespace

bool RegisterWindowTest(const char* name, WindowTestMain run) {
  if (!Registry().emplace(name, run).second) {
    std::fprintf(stderr, "Two window test classes are registered as \"%s\".\n", name);
    std::abort();
  }
  return true;
}

WindowTestMain FindWindowTest(const std::string& name) {
  const auto found = Registry().find(name);
  return found == Registry().end() ? nullptr : found->second;
}

std::vector<std::string> WindowTestNames() {
  std::vector<std::string> names;
  for (const auto& [name, run] : Registry()) names.push_back(name);
  return names;
}

}  // namespace kelvora::testing
