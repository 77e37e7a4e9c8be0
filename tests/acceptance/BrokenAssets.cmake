# Copies the game's assets to WORK, breaks one file, runs the game on the copy
# and checks its exit code and its error output.
#   ASSETS   the assets folder to copy        WORK     a scratch folder
#   FILE     the file to break (relative)     FROM/TO  replace the text FROM by TO in it
#                                             TEXT     or write TEXT as its whole content
#   ARGS     options for the game (the copy's --assets and --data-dir are added)
#   INPUT    optional standard input (lines separated by ";")
#   EXPECT   exit code                        PATTERN  to find in the error output
#   REPLY    optional pattern to find in the standard output
file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
set(target ${WORK}/assets/${FILE})
if(DEFINED TEXT)
  file(WRITE ${target} "${TEXT}")
else()
  file(READ ${target} content)
  string(FIND "${content}" "${FROM}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${FROM}' is not in ${FILE}")
  endif()
  string(REPLACE "${FROM}" "${TO}" content "${content}")
  file(WRITE ${target} "${content}")
endif()
set(input_args)
if(DEFINED INPUT)
  string(REPLACE ";" "\n" lines "${INPUT}")
  file(WRITE ${WORK}/input.txt "${lines}\n")
  set(input_args INPUT_FILE ${WORK}/input.txt)
endif()
execute_process(COMMAND ${GAME} ${ARGS} --assets ${WORK}/assets --data-dir ${WORK}/save ${input_args}
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT code STREQUAL "${EXPECT}")
  message(FATAL_ERROR "expected exit code ${EXPECT}, got ${code}\n${err}")
endif()
string(FIND "${err}" "${PATTERN}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the error output does not contain '${PATTERN}':\n${err}")
endif()
if(DEFINED REPLY)
  string(FIND "${out}" "${REPLY}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the replies do not contain '${REPLY}':\n${out}")
  endif()
endif()
