# Runs the finish check on one level file and wants its exit code and the start of its line:
#   cmake -DVELVANE=<binary> -DFILE=<level.json> -DWORK=<folder> -DCODE=<0|1|2> -DLINE=<text> -P RideCheck.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${VELVANE}" --headless --seed 1 --data-dir "${WORK}/data" --cache-dir "${WORK}/cache" --config "${WORK}/none.conf"
          --log "${WORK}/run.log" --ride-check "${FILE}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(STRIP "${out}" out)
if(NOT code EQUAL CODE OR NOT out MATCHES "^${LINE}")
  message(FATAL_ERROR "--ride-check ${FILE} gave exit ${code} and \"${out}\" (${err}); wanted ${CODE} and \"${LINE}...\"")
endif()
string(FIND "${out}" "\n" newline)
if(NOT newline EQUAL -1)
  message(FATAL_ERROR "--ride-check printed more than one line:\n${out}")
endif()
