# Runs one scenario file on a fresh data folder, so that every scenario starts from an empty profile.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A scenario may name its starting scene on its first line: "# scene: NAME".
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(args --headless --data-dir ${WORK} --script ${SCRIPT} --log ${WORK}/game.log)
if(first MATCHES "^# scene: *([A-Za-z0-9_]+)")
  list(APPEND args --scene ${CMAKE_MATCH_1})
endif()
execute_process(COMMAND ${WARRIOR} ${args} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} failed (exit ${rc}); log in ${WORK}/game.log")
endif()
