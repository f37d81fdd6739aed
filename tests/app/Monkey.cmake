# Lets the monkey play in a fresh data folder and requires a clean run: exit 0 and its closing
# line, no sanitizer report, no abort.
#   cmake -DVELVANE=<binary> -DSEED=<n> -DSECONDS=<s> -DFLAGS="--scene Demo" -DWORK=<folder> -P Monkey.cmake
# A failure names the seed, the action the run died at and the command that replays it.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/monkey.json" "[{\"monkey\": {\"seconds\": ${SECONDS}, \"seed\": ${SEED}}}]\n")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(command "${VELVANE}" --headless --seed 1 ${flags} --data-dir "${WORK}/data" --config "${WORK}/none.conf"
            --script "${WORK}/monkey.json")
execute_process(COMMAND ${command} RESULT_VARIABLE code OUTPUT_FILE "${WORK}/output.txt" ERROR_FILE "${WORK}/output.txt")
file(STRINGS "${WORK}/output.txt" found REGEX "^monkey: (scene|popup|seed) ")
foreach(line ${found})
  message(STATUS "${line}")
endforeach()
file(STRINGS "${WORK}/output.txt" closing REGEX "^monkey: seed ${SEED}, ")
file(STRINGS "${WORK}/output.txt" reports REGEX "runtime error:|Sanitizer|monkey: died at action|Assertion|terminate called")
if(NOT code EQUAL 0 OR NOT closing OR reports)
  list(JOIN command " " replay)
  list(JOIN reports "\n  " said)
  message(FATAL_ERROR "the monkey with seed ${SEED} did not run clean (exit ${code}):\n  ${said}\n"
                      "replay: ${replay}\nthe whole output is ${WORK}/output.txt")
endif()
