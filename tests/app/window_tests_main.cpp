// The window tests' program: `window_tests NAME [Qt Test options]` runs the
// test class of the file NAME.cpp with the given Qt Test options (a test
// function's name, -o, -v2, ...) and returns its number of failures.

#include <cstdio>
#include <string>
#include <vector>

#include "support/window_test_registry.h"

namespace {

int ListNames(const char* problem) {
  std::fputs(problem, stderr);
  std::fputs("The window tests are:\n", stderr);
  for (const std::string& name : kelvora::testing::WindowTestNames())
    std::fprintf(stderr, "  %s\n", name.c_str());
  return 2;
}

// The class sees itself as a program of its own name beside this one: Qt
// takes the application's name from argv[0], and Qt Test prints it.
std::string ProgramName(const std::string& self, const std::string& test) {
  const auto slash = self.rfind('/');
  return slash == std::string::npos ? test : self.substr(0, slash + 1) + test;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return ListNames("Name the window test to run as the first argument.\n");
  const std::string name = argv[1];
  const kelvora::testing::WindowTestMain run = kelvora::testing::FindWindowTest(name);
  if (run == nullptr) {
    const std::string problem = "There is no window test named \"" + name + "\".\n";
    return ListNames(problem.c_str());
  }
  std::string program = ProgramName(argv[0], name);
  std::vector<char*> arguments{program.data()};
  for (int i = 2; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  // Qt keeps a reference to the count for as long as the application lives.
  int count = static_cast<int>(arguments.size()) - 1;
  return run(count, arguments.data());
}
