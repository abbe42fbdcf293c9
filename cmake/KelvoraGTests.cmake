# How the GoogleTest programs become CTest tests.
#
# kelvora_add_gtests(<target> [LABELS <label>...] [SLOW <Suite.Case>...]
#                    [SHARDS <count>] [SHARD_COST <seconds>])
#
# The cases named SLOW are each a test of their own labelled `slow`, in every
# tree, so that a pass can leave them out with -LE slow; every other case runs
# without them, the one list giving both the label and the filter.
#
# In the normal tree every other case is a test of its own, so that a result
# names its case. In the sanitized tree a process start of a big test program
# costs about as much as a typical case (the sanitizer runtime maps its shadow
# memory and the program its libraries), so there the cases run as SHARDS
# processes, GoogleTest's own sharding dealing them out round-robin. A shard's
# output names each case as it starts and every case that failed, which is
# what --output-on-failure shows. SHARD_COST is about a shard's seconds under
# the sanitizers: CTest starts the costliest tests first when it has no timings
# of its own yet (a fresh build tree), so that no long test is left running
# alone at the end.
function(kelvora_add_gtests target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SHARDS;SHARD_COST" "LABELS;SLOW")
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  if(NOT ARG_SHARD_COST)
    set(ARG_SHARD_COST 0)
  endif()
  # An empty list would be an empty LABELS value, which CMake refuses.
  set(labels LABELS "${ARG_LABELS}")
  if(NOT ARG_LABELS)
    set(labels)
  endif()

  set(others "*")
  if(ARG_SLOW)
    list(JOIN ARG_SLOW ":" slow_pattern)
    set(others "-${slow_pattern}")
  endif()
  foreach(case IN LISTS ARG_SLOW)
    add_test(NAME ${case} COMMAND ${target} --gtest_filter=${case})
    set_tests_properties(${case} PROPERTIES LABELS "slow;${ARG_LABELS}" TIMEOUT 900 COST 5)
  endforeach()

  if(NOT KELVORA_SANITIZE)
    # CTest names come from the test names alone: a parameter's printed
    # value (a byte dump for a struct, with pointer bytes that differ between
    # runs) would make names unreadable and unstable. Parameterized suites
    # name their cases instead.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "${others}"
                         PROPERTIES ${labels})
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(name ${target}.shard_${number}_of_${ARG_SHARDS})
    add_test(NAME ${name} COMMAND ${target} --gtest_filter=${others})
    # A shard holds hundreds of cases, some of them seconds long each under
    # the sanitizers; a busy machine may take several times as long.
    set_tests_properties(${name} PROPERTIES ${labels} TIMEOUT 1500 COST ${ARG_SHARD_COST}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
