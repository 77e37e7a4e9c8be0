# Runs COMMAND (a list) and checks that it exits with EXPECT and that its
# error output matches PATTERN.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT code EQUAL EXPECT)
  message(FATAL_ERROR "expected exit code ${EXPECT}, got ${code}\n${err}")
endif()
if(NOT err MATCHES "${PATTERN}")
  message(FATAL_ERROR "the error output does not contain '${PATTERN}':\n${err}")
endif()
