# Writes the kelvora-cli man page with help2man from the tool's --help, with
# one section per command taken from '<command> --help'.
# Inputs: TOOL (the built kelvora-cli), HELP2MAN, OUT.
set(commands run resume show export import square random render sweep)
set(include_file ${OUT}.include)
set(text "[COMMANDS]\n")
foreach(command ${commands})
  execute_process(COMMAND ${TOOL} ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} ${command} --help failed")
  endif()
  # roff: a line starting with a dot or a quote would be read as a request.
  string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
  string(APPEND text ".SS ${command}\n.nf\n${help}\n.fi\n")
endforeach()
file(WRITE ${include_file} "${text}")
execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
          "--name=run, inspect and convert Kelvora configurations without the window"
          --include=${include_file} --output=${OUT} ${TOOL}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${TOOL}")
endif()
