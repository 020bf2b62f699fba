# The executable's own options: --help lists them and the scenario commands; an unknown or
# incomplete option is refused by name, before anything is loaded.
execute_process(COMMAND ${WARRIOR} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--help exited ${rc}: ${err}")
endif()
file(MAKE_DIRECTORY ${WORK})
# The largest seed is still a seed.
execute_process(COMMAND ${WARRIOR} --headless --data-dir ${WORK} --seed 4294967295 --frames 1 --log ${WORK}/game.log
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--seed 4294967295 refused (exit ${rc}): ${err}")
endif()
foreach(want "--script FILE" "--pref KEY=VALUE" "--help" "press PATH" "expect scene NAME" "expect event NAME KEY=VALUE" "ads A|B|C|D")
  string(FIND "${out}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "--help does not list '${want}':\n${out}")
  endif()
endforeach()

foreach(case "--bogus|unknown option '--bogus'" "--seed|--seed needs N" "--frames;-3|--frames: not a count: -3"
             "--seed;4294967296|--seed: not a count: 4294967296"
             "--pref;x|--pref x: expected KEY=VALUE")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts -1 want)
  list(REMOVE_AT parts -1)
  execute_process(COMMAND ${WARRIOR} --data-dir ${WORK} ${parts} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}" "${want}" at)
  if(rc EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "warrior ${parts}: expected a refusal saying \"${want}\", got exit ${rc}: ${err}")
  endif()
endforeach()
