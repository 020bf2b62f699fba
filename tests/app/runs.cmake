# Runs of the real executable as a newcomer makes them: without a display, with --pref on a new
# profile, a scenario without --data-dir, a log file that cannot be written, and errors that end the
# run (each said once, with its exit code). WINDOW is set when the window client is built.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/tmp)
# No run here may reach the user's own data folder or temporary folder.
set(ENV{HOME} ${WORK}/home)
set(ENV{XDG_DATA_HOME} ${WORK}/home/data)
set(ENV{TMPDIR} ${WORK}/tmp)

function(must_contain what text want)
  string(FIND "${text}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} does not say \"${want}\":\n${text}")
  endif()
endfunction()

# Without a display and with no video driver asked for, a windowed run plays headless, says so, and
# ends after its frames; the window client, run by itself, does the same.
set(clients ${WARRIOR})
if(WINDOW)
  get_filename_component(dir ${WARRIOR} DIRECTORY)
  list(APPEND clients ${dir}/warrior-window)
endif()
foreach(client ${clients})
  get_filename_component(name ${client} NAME)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                          ${client} --data-dir ${WORK}/nodisplay --frames 5 --log ${WORK}/nodisplay-${name}.log
                  RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
  file(READ ${WORK}/nodisplay-${name}.log log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name} without a display exited ${rc}: ${err}\n${log}")
  endif()
  must_contain("${name}'s log without a display" "${log}" "[warning] no display here")
  must_contain("${name}'s log without a display" "${log}" "playing headless")
  if(log MATCHES "window opened")
    message(FATAL_ERROR "${name} opened a window without a display:\n${log}")
  endif()
endforeach()
# The offscreen driver still serves when it is asked for. It loads the system's EGL, whose
# allocations outlive the run (in a library unloaded by then), so the sanitizer build's leak check
# is off for this one run.
if(WINDOW)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen
                          SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ${WARRIOR} --data-dir ${WORK}/offscreen --frames 3 --log ${WORK}/offscreen.log
                  RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
  file(READ ${WORK}/offscreen.log log)
  if(NOT rc EQUAL 0 OR NOT log MATCHES "window opened")
    message(FATAL_ERROR "asked for the offscreen driver, the run exited ${rc} without its window: ${err}\n${log}")
  endif()
endif()

# On a new profile, what --pref gives is what the player gets; the first run fills only the rest.
file(WRITE ${WORK}/given.txt "# scene: Splash\n"
           "expect pref Cash = 250\nexpect pref PlayerName = \"Rider\"\nexpect pref Sensitivity = 5.0\n"
           "expect pref IsPlayerNameSet = 1\nexpect pref FirstRun = 3\n")
execute_process(COMMAND ${WARRIOR} --headless --data-dir ${WORK}/given --pref Cash=250 "--pref" "PlayerName=\"Rider\""
                        --script ${WORK}/given.txt --log ${WORK}/given.log
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--pref on a new profile was overwritten (exit ${rc}):\n${out}${err}")
endif()

# A scenario without --data-dir plays on a fresh temporary folder, says so and removes it: a play
# recorded from an empty profile replays the same twice in a row, and the user's folder stays untouched.
file(WRITE ${WORK}/replay.txt "# A play recorded in the window; play it back with: warrior --headless --script FILE\n"
           "# scene: Splash\n# seed: 1\nexpect pref Cash = 100\nset pref Cash = 7\nexpect pref Cash = 7\n")
foreach(round 1 2)
  execute_process(COMMAND ${WARRIOR} --headless --script ${WORK}/replay.txt
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "replay ${round} without --data-dir failed (exit ${rc}):\n${out}${err}")
  endif()
  must_contain("the replay" "${err}" "the scenario plays on a fresh data folder")
endforeach()
file(GLOB left ${WORK}/tmp/* ${WORK}/home/*)
if(left)
  message(FATAL_ERROR "a scenario without --data-dir left ${left}")
endif()

# A log file that cannot be written stops the run before anything else, with exit 2.
execute_process(COMMAND ${WARRIOR} --headless --data-dir ${WORK}/log --frames 1 --log ${WORK}/no/such/folder/game.log
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "an unwritable --log exited ${rc}, not 2: ${err}")
endif()
must_contain("an unwritable --log" "${err}" "cannot write the log file ${WORK}/no/such/folder/game.log")
if(EXISTS ${WORK}/log)
  message(FATAL_ERROR "an unwritable --log still opened the data folder")
endif()

# An error that ends the run reaches the terminal once, whether the log goes there or to a file:
# a data folder that cannot be made (exit 3), a first scene that does not exist (exit 2).
file(WRITE ${WORK}/file "")
foreach(case "--data-dir;${WORK}/file/data|3|${WORK}/file/data"
             "--data-dir;${WORK}/scene;--scene;Nowhere|2|Nowhere")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts want)
  list(POP_BACK parts code)
  foreach(logging "" "--log;${WORK}/errors.log")
    execute_process(COMMAND ${WARRIOR} --headless --frames 1 ${parts} ${logging} RESULT_VARIABLE rc ERROR_VARIABLE err)
    string(REGEX MATCHALL "[^\n]*${want}[^\n]*\n" lines "${err}")
    list(LENGTH lines n)
    if(NOT rc EQUAL code OR NOT n EQUAL 1)
      message(FATAL_ERROR "warrior ${parts} ${logging}: expected exit ${code} and one line naming ${want}, "
                          "got exit ${rc} and ${n}:\n${err}")
    endif()
  endforeach()
endforeach()
