# cmake -DCOMPILER=... -DINCLUDES=dir;dir -DOWN_HEADER=cli/args.h
#       -DCORE_DIR=src/core -DPROBE=include_probe.cpp -P private_headers_unreachable.cmake
#
# Compiles PROBE with the include paths of a target of the tool or the
# window: naming one of the target's own headers and a public core header
# must work (so a failure below is the boundary, not a broken command), and
# naming any header of src/core must fail for want of the file.
set(flags -std=c++20 -fsyntax-only -x c++)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags "-I${dir}")
endforeach()

function(compile header out_result out_errors)
  execute_process(COMMAND ${COMPILER} ${flags} "-DPROBE_HEADER=\"${header}\"" ${PROBE}
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_errors} "${errors}" PARENT_SCOPE)
endfunction()

foreach(reachable ${OWN_HEADER} kelvora/model.h)
  compile(${reachable} result errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${reachable} should compile with these include paths:\n${errors}")
  endif()
endforeach()

file(GLOB_RECURSE private_headers RELATIVE ${CORE_DIR} ${CORE_DIR}/*.h)
list(LENGTH private_headers count)
if(count LESS 10)
  message(FATAL_ERROR "only ${count} private headers found under ${CORE_DIR}")
endif()
foreach(header IN LISTS private_headers)
  # Headers of the core's test seam are named from their own root.
  if(header MATCHES "^testing/include/")
    string(REGEX REPLACE "^testing/include/" "" named ${header})
  else()
    set(named core/${header})
  endif()
  compile(${named} result errors)
  if(result EQUAL 0)
    message(FATAL_ERROR "the private header ${named} is reachable")
  endif()
  # GCC's words, then clang's.
  if(NOT errors MATCHES "No such file or directory|' file not found")
    message(FATAL_ERROR "${named} failed for another reason than being out of reach:\n${errors}")
  endif()
endforeach()
message(STATUS "${count} private headers out of reach")
