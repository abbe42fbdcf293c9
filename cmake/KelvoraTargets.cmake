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
  # and std::function); the normal build keeps the warning as an error. The
  # option is GCC's own: clang does not know it and would stop on it.
  if((KELVORA_SANITIZE OR KELVORA_FUZZ) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()

# Gives `target` (and whatever links it) the include root of its own source
# folder src/<folder>, whose headers it names "<folder>/...". The root is a
# folder of the build tree holding a single link, <folder>, to the sources;
# putting all of src on the path instead would reach the core's private
# headers beside them too. tests/boundary checks that they stay out of reach.
function(kelvora_own_include_root target folder)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
