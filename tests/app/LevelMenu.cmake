# Plays one level-menu script in a fresh data folder, starting where ./run starts:
#   cmake -DVELVANE=<binary> -DSCRIPT=<file.json> -DWORK=<folder> [-DCLOCK=<start>] -P LevelMenu.cmake
set(clock)
if(CLOCK)
  set(clock --clock ${CLOCK})
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${VELVANE}" --headless --seed 1 --data-dir "${WORK}/data" --config "${WORK}/none.conf"
          --log "${WORK}/run.log" ${clock} --script "${SCRIPT}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} did not hold (exit ${code}):\n${out}")
endif()
