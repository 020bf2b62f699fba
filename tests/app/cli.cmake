# The executable's own options: --help lists them and the scenario commands; an unknown or
# incomplete option is refused by name, before anything is loaded.
execute_process(COMMAND ${WARRIOR} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--help exited ${rc}: ${err}")
endif()
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/nowhere.txt "# A scene that is not there\n# scene: Nowhere\nframes 1\n")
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
             "--pref;x|--pref x: expected KEY=VALUE"
             # Only the README's forms, and a key the game knows takes only its own type.
             "--pref;Cash=0x10|--pref Cash=0x10: a value is" "--pref;Sensitivity=1e5|--pref Sensitivity=1e5: a value is"
             "--pref;Odd=0x1p3|--pref Odd=0x1p3: a value is" "--pref;Cash= 5|--pref Cash= 5: a value is"
             "--pref;Cash=4.5|--pref Cash=4.5: Cash holds an int" "--pref;PlayerName=3|PlayerName holds a text"
             "--pref;UnlockPlayer12=\"x\"|UnlockPlayer12 holds an int"
             # A script that is not a regular file is refused before anything is read.
             "--script;${WORK}|the scenario file ${WORK} is not a regular file"
             "--script;/dev/zero|the scenario file /dev/zero is not a regular file"
             "--script;${WORK}/none.txt|cannot read the scenario file ${WORK}/none.txt: no such file"
             # Every refusal names what caused it on the terminal, wherever the log goes.
             "--script;${WORK}/nowhere.txt;--log;${WORK}/refusals.log|nowhere.txt:2: # scene: Nowhere: scenes/Nowhere.json: file not found"
             "--headless;--content;${WORK};--log;${WORK}/refusals.log|scenes/build.json: file not found")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts -1 want)
  list(REMOVE_AT parts -1)
  execute_process(COMMAND ${WARRIOR} --data-dir ${WORK} ${parts} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}" "${want}" at)
  if(rc EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "warrior ${parts}: expected a refusal saying \"${want}\", got exit ${rc}: ${err}")
  endif()
endforeach()
