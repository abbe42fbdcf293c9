#pragma once
// All window test classes live in one program, so that their Qt and
// library code is linked once rather than once per class. Each test file
// adds its class to a registry under the file's name with one of the macros
// below (in place of QTEST_MAIN); the program's main runs the class named by
// its first argument. CTest still runs every class in a process of its own,
// so settings, recent files and other process-wide state start fresh.

#include <QtTest>
#include <string>
#include <vector>

namespace kelvora::testing {

// Runs one test class as a Qt Test main would: argc/argv are Qt Test's
// command line, argv[0] the class's program name. Returns the failures.
using WindowTestMain = int (*)(int argc, char** argv);

// Adds `run` under `name`; a name given twice is a build mistake and stops
// the program before any test runs.
bool RegisterWindowTest(const char* name, WindowTestMain run);
// The class registered under `name`, or nullptr.
WindowTestMain FindWindowTest(const std::string& name);
// Every registered name, sorted.
std::vector<std::string> WindowTestNames();

}  // namespace kelvora::testing

// The body of Qt's own QTEST_MAIN, as a function of the registry. `Setup`
// makes the application object (QApplication, or QCoreApplication for
// classes that need no window system), exactly as Qt Test's macros do.
#define KELVORA_WINDOW_TEST_WITH(Name, TestObject, Setup)                             \
  namespace {                                                                         \
  int Name##_main(int argc, char** argv) {                                            \
    QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                \
    Setup TestObject tc;                                                              \
    QTEST_SET_MAIN_SOURCE_PATH                                                        \
    return QTest::qExec(&tc, argc, argv);                                             \
  }                                                                                   \
  [[maybe_unused]] const bool Name##_registered =                                     \
      kelvora::testing::RegisterWindowTest(#Name, &Name##_main);                      \
  }

// In place of QTEST_MAIN(TestObject); `Name` is the test file's name.
#define KELVORA_WINDOW_TEST(Name, TestObject) \
  KELVORA_WINDOW_TEST_WITH(Name, TestObject, QTEST_MAIN_SETUP())
// In place of QTEST_GUILESS_MAIN(TestObject).
#define KELVORA_GUILESS_TEST(Name, TestObject) \
  KELVORA_WINDOW_TEST_WITH(Name, TestObject, QTEST_QAPP_SETUP(QCoreApplication))
// For a class that needs its own main (for example to set the environment
// before the application object exists): `MainFunction` takes Qt Test's
// argc/argv and returns the failures.
#define KELVORA_WINDOW_TEST_MAIN(Name, MainFunction)             \
  namespace {                                                    \
  [[maybe_unused]] const bool Name##_registered =                \
      kelvora::testing::RegisterWindowTest(#Name, &MainFunction); \
  }
