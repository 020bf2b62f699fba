# The tools' arguments: --help prints the usage (exit 0); an option, a word, a count out of range
# or one argument too many is refused naming it, with the usage (exit 2); good counts run.
file(REMOVE_RECURSE ${WORK})
foreach(case "${KILL_WRITER};--help|0|usage: tool_kill_writer [click] [KILLS=1000] [FOLDER]"
             "${KILL_WRITER};abc|2|KILLS must be a whole number from 1"
             "${KILL_WRITER};0|2|KILLS must be a whole number from 1"
             "${KILL_WRITER};5x|2|not '5x'"
             "${KILL_WRITER};--kills;5|2|unknown option '--kills'"
             "${KILL_WRITER};2;${WORK}/a;${WORK}/b|2|too many arguments"
             "${SOAK};-h|0|usage: tool_soak [FRAMES=1000000] [RELOADS=1000]"
             "${SOAK};-5|2|unknown option '-5'"
             "${SOAK};10;99999999999999999999|2|RELOADS must be a whole number from 0"
             "${KILL_WRITER};2;${WORK}/store|0|kills 2,"
             "${KILL_WRITER};click;4;${WORK}/clicks|0|split clicks 0, cash not matching the wins 0, events of a win the profile lost 0"
             "${KILL_WRITER};click;x|2|KILLS must be a whole number from 1"
             "${SOAK};30;1|0|reloads")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts want)
  list(POP_BACK parts code)
  execute_process(COMMAND ${parts} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  string(FIND "${out}${err}" "${want}" at)
  if(NOT rc EQUAL code OR at EQUAL -1)
    message(FATAL_ERROR "${parts}: expected exit ${code} saying \"${want}\", got exit ${rc}:\n${out}${err}")
  endif()
endforeach()
