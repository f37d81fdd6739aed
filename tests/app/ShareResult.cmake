# Wins road 1, shares the result and closes the sheet, then once more in Russian; the
# screenshot is in the cache folder at the screen's size and its copy in the pictures folder
# the settings name:
#   cmake -DVELVANE=<binary> -DSCRIPT=<script> -DWORK=<folder> -P ShareResult.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/velvane.conf" "share.pictures_dir = ${WORK}/pictures\n")
execute_process(
  COMMAND "${VELVANE}" --headless --seed 1 --level 1 --size 1280x720 --data-dir "${WORK}/data" --cache-dir "${WORK}/cache"
          --config "${WORK}/velvane.conf" --log "${WORK}/run.log" --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "sharing the result failed (exit ${code}); the log is ${WORK}/run.log\n${errors}")
endif()
file(READ "${WORK}/cache/MyVelvaneResult.png" png HEX LIMIT 24)
# The PNG header's width and height: 1280 (0x500) and 720 (0x2d0).
if(NOT png MATCHES "^89504e47.*0000050000+02d0$")
  message(FATAL_ERROR "MyVelvaneResult.png is not a 1280 x 720 PNG: ${png}")
endif()
# Two shares: one cache file replaced, two copies side by side.
foreach(copy MyVelvaneResult.png MyVelvaneResult-2.png)
  if(NOT EXISTS "${WORK}/pictures/Velvane/${copy}")
    message(FATAL_ERROR "no ${copy} in ${WORK}/pictures/Velvane")
  endif()
endforeach()
