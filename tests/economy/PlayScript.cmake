# Plays one economy script in a fresh data folder on a fixed clock:
#   cmake -DVELVANE=<binary> -DSCRIPT=<file.json> -DWORK=<folder> -DCLOCK=<YYYY-MM-DDTHH:MM:SS>
#         [-DFLAGS=<more flags>] -P PlayScript.cmake
# Settings for the run (ads.fail, ...) come from <file>.conf beside the script when there is one;
# <file>.expect beside it lists "written-file:text" lines the files the script wrote must hold.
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
string(REPLACE ".json" ".expect" expect "${SCRIPT}")
if(EXISTS "${expect}")
  file(STRINGS "${expect}" wants)
  foreach(want ${wants})
    string(FIND "${want}" ":" colon)
    string(SUBSTRING "${want}" 0 ${colon} written)
    math(EXPR from "${colon} + 1")
    string(SUBSTRING "${want}" ${from} -1 text)
    file(READ "${WORK}/${written}" held)
    string(FIND "${held}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${written} lacks ${text}:\n${held}")
    endif()
  endforeach()
endif()
