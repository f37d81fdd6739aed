# Plays one economy script in a fresh data folder on a fixed clock:
#   cmake -DVELVANE=<binary> -DSCRIPT=<file.json> -DWORK=<folder> -DCLOCK=<YYYY-MM-DDTHH:MM:SS>
#         [-DFLAGS=<more flags>] -P PlayScript.cmake
# Settings for the run (ads.fail, ...) come from <file>.conf beside the script when there is one.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE ".json" ".conf" conf "${SCRIPT}")
if(NOT EXISTS "${conf}")
  set(conf "${WORK}/none.conf")
endif()
separate_arguments(extra UNIX_COMMAND "${FLAGS}")
execute_process(
  COMMAND "${VELVANE}" --headless --seed 1 --clock "${CLOCK}" --data-dir "${WORK}/data" --config "${conf}"
          --log "${WORK}/run.log" ${extra} --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} did not hold (exit ${code}):\n${out}")
endif()
