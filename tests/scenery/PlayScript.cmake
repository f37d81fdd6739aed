# Plays one scenery script in a fresh data folder at a local date-time:
#   cmake -DVELVANE=<binary> -DSCRIPT=<file.json> -DSCENE=<name> -DCLOCK=<YYYY-MM-DDTHH:MM:SS>
#         -DWORK=<folder> [-DWEATHER=<name>] -P PlayScript.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(weather)
if(WEATHER)
  set(weather --weather ${WEATHER})
endif()
execute_process(
  COMMAND "${VELVANE}" --headless --seed 1 --scene "${SCENE}" --clock "${CLOCK}" ${weather} --data-dir "${WORK}/data"
          --config "${WORK}/none.conf" --log "${WORK}/run.log" --script "${SCRIPT}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} at ${CLOCK} did not hold (exit ${code}):\n${out}")
endif()
