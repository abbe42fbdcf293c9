# Build settings every target of ours shares.
#
# Warnings are errors on our own code: the tree is clean, and a new warning
# should stop the build where it is written, not pile up. Third-party headers
# come in as system includes, so they never trip this.
#
# -Wconversion catches a value silently narrowed on assignment or call (an
# Extended into a double or an int, a long long into an int); where the
# narrowing is meant, the code says so with a cast. Sign conversions stay
# allowed: every taon array is indexed by a signed taon number. (Clang counts
# them under -Wconversion, hence the explicit -Wno-sign-conversion.)
function(kelvora_strict target)
  set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ON)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  # The sanitizers' instrumentation misleads GCC's flow analysis into
  # "may be used uninitialized" reports inside the standard library (std::regex
  # and std::function); the normal build keeps the warning as an error.
  if(KELVORA_SANITIZE OR KELVORA_FUZZ)
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()
