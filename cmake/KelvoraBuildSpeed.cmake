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
