# Build speed only: none of this changes what the compiler generates.
#
# ccache, where installed, lets a developer switch branches or build trees
# without recompiling unchanged files; mold links the many test programs in a
# fraction of ld's time.
option(KELVORA_USE_CCACHE "Compile through ccache where it is installed" ON)
option(KELVORA_USE_MOLD "Link with mold where it is installed" ON)

if(KELVORA_USE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(KELVORA_CCACHE ccache)
  if(KELVORA_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${KELVORA_CCACHE})
  endif()
endif()

if(KELVORA_USE_MOLD)
  find_program(KELVORA_MOLD mold)
  if(KELVORA_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()

# Precompiled headers of the GoogleTest programs: the framework and the
# standard headers nearly every test file includes are parsed once per
# program instead of once per file.
set(KELVORA_GTEST_PCH <gtest/gtest.h> <string> <vector> <filesystem> <functional> <cmath>
                      <cstring> <limits> <optional>)

# Unity builds: a target that opts in compiles its sources in batches, each
# batch one translation unit that includes its files in turn, so the headers
# they share (Qt, GoogleTest, the standard library) are parsed once per
# batch rather than once per file. The code is the same code under the same
# flags, so results do not change; what a batch does demand is that no two
# files define the same name at file scope (static functions, names in an
# anonymous namespace, macros), and that no file's `using namespace` reaches
# the next one. The core (src/core) does not opt in: its translation units
# stay as they are written.
option(KELVORA_UNITY_BUILD "Compile the tool, the window and the tests in batches of files" ON)
set(KELVORA_UNITY_BATCH_SIZE 8 CACHE STRING "Files per batch of a unity build")

#
# A test program passes TEST_PROGRAM: under the sanitizers its batches cost
# more than their files alone (the fresh-clone sanitized build took 772
# CPU-seconds for the tool's tests in eight batches), because the
# instrumented passes grow faster than the code they see, so there it keeps
# one translation unit per file.
function(kelvora_unity_build target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "TEST_PROGRAM" "" "")
  if(arg_TEST_PROGRAM AND KELVORA_SANITIZE)
    return()
  endif()
  if(KELVORA_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                                               UNITY_BUILD_BATCH_SIZE ${KELVORA_UNITY_BATCH_SIZE})
  endif()
endfunction()
