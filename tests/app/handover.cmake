# warrior itself never loads SDL; a run that asks for a window is handed to warrior-window beside it,
# and with no window client there the run warns and plays headless, exiting 0.
execute_process(COMMAND readelf -d ${WARRIOR} RESULT_VARIABLE rc OUTPUT_VARIABLE needed)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${WARRIOR}")
endif()
if(needed MATCHES "SDL")
  message(FATAL_ERROR "warrior links SDL:\n${needed}")
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/alone)
file(COPY ${WARRIOR} DESTINATION ${WORK}/alone)
get_filename_component(name ${WARRIOR} NAME)
# A video driver is asked for, as a display would be: without either the run never tries the window.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy ${WORK}/alone/${name} --data-dir ${WORK}/data --frames 2 --log ${WORK}/game.log
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
file(READ ${WORK}/game.log log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "without its window client the run exited ${rc}: ${err}\n${log}")
endif()
foreach(want "[warning] the window client ${WORK}/alone/warrior-window cannot start" "[warning] no window available here; playing headless")
  string(FIND "${log}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log does not say '${want}':\n${log}")
  endif()
endforeach()
