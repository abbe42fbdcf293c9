# Build settings every target of ours shares.
#
# Warnings are errors on our own code: the tree is clean, and a new warning
# should stop the build where it is written, not pile up. Third-party headers
# come in as system includes, so they never trip this.
function(kelvora_strict target)
  set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ON)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
endfunction()
