# Runs one scenario file on a fresh data folder, so that every scenario starts from an empty profile.
# The game itself reads the header lines "# scene: NAME", "# seed: N" and "# pref: KEY=VALUE". Those
# only this harness reads: "# content: DIR" (a fixture content folder, relative to tests/),
# "# expect-fail: N" (the run must fail with exactly N failures) and "# then: FILE" (a second run of
# the game, on the same data folder, playing FILE from tests/scenarios/; such files end in .then so
# that they are no test of their own).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} header LIMIT_COUNT 12)
set(args --headless --data-dir ${WORK})
set(expect_fail "")
set(then "")
foreach(line IN LISTS header)
  if(line MATCHES "^# content: *([^ ]+)")
    list(APPEND args --content ${TESTS}/${CMAKE_MATCH_1})
  elseif(line MATCHES "^# then: *([^ ]+)")
    set(then ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# expect-fail: *([0-9]+)")
    set(expect_fail ${CMAKE_MATCH_1})
  endif()
endforeach()
execute_process(COMMAND ${WARRIOR} ${args} --script ${SCRIPT} --log ${WORK}/game.log
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(expect_fail STREQUAL "")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scenario ${SCRIPT} failed (exit ${rc}); log in ${WORK}/game.log")
  endif()
  if(NOT then STREQUAL "")
    get_filename_component(dir ${SCRIPT} DIRECTORY)
    execute_process(COMMAND ${WARRIOR} ${args} --script ${dir}/${then} --log ${WORK}/game-then.log
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message("${then}: ${out}${err}")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "scenario ${then} (after ${SCRIPT}) failed (exit ${rc}); log in ${WORK}/game-then.log")
    endif()
  endif()
else()
  if(rc EQUAL 0)
    message(FATAL_ERROR "scenario ${SCRIPT} should have failed")
  endif()
  if(NOT out MATCHES " ${expect_fail} failed")
    message(FATAL_ERROR "scenario ${SCRIPT}: expected ${expect_fail} failures")
  endif()
  # Each failure names the file and line, what was expected and what was seen.
  if(SCRIPT MATCHES "runner_failures.txt$" AND
     NOT err MATCHES "runner_failures.txt:4: text Canvas/Title: expected \"Goodbye\", seen \"Hello\"")
    message(FATAL_ERROR "failure lines do not name file, line, expected and seen")
  endif()
endif()
