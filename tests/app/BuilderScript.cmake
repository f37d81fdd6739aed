# Plays one builder script in fresh data and cache folders on 7 March 2026 (bad-slots finds its
# slot files there), then, after save-and-reopen, checks the level file's members, their order and
# JSON types, and the picture's size:
#   cmake -DVELVANE=<binary> -DSCRIPT=<file.json> -DWORK=<folder> -P BuilderScript.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# The slots a script finds: the level files beside the scripts, and a 5 MiB one in slot 3.
if(SCRIPT MATCHES "bad-slots")
  get_filename_component(here "${SCRIPT}" DIRECTORY)
  file(COPY "${here}/slots/MyLevel_1.json" "${here}/slots/MyLevel_2.json" DESTINATION "${WORK}/data/QuickSave")
  string(REPEAT " " 5242880 blank)
  file(WRITE "${WORK}/data/QuickSave/MyLevel_3.json" "${blank}")
endif()
execute_process(
  COMMAND "${VELVANE}" --headless --seed 1 --clock 2026-03-07T10:00:00 --data-dir "${WORK}/data" --cache-dir "${WORK}/cache"
          --config "${WORK}/none.conf" --log "${WORK}/run.log" --script "${SCRIPT}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} did not hold (exit ${code}):\n${out}")
endif()

# The file checks are for the script that saves slot 2.
set(level "${WORK}/data/QuickSave/MyLevel_2.json")
if(NOT SCRIPT MATCHES "save-and-reopen")
  return()
endif()
file(READ "${level}" text)
# Members in their fixed order with their JSON types: integers without a fraction, the length a
# number, strings quoted; a module entry's members in theirs.
set(number "-?[0-9][0-9.eE+-]*")
set(vector "{\"x\":${number},\"y\":${number},\"z\":${number}}")
if(NOT text MATCHES "^{\"AuthorName\":\"[^\"]*\",\"LevelName\":\"levelName\",\"AmountModules\":([0-9]+),\"Date\":\"03/07/2026\",\"Length\":${number},\"Coins\":[0-9]+,\"modules\":\\[{\"name\":\"straight\",\"pos\":${vector},\"rot\":${vector},\"scale\":${vector}}")
  message(FATAL_ERROR "the level file's members, order or types are not the level file's:\n${text}")
endif()
set(amount ${CMAKE_MATCH_1})
string(JSON entries LENGTH "${text}" modules)
if(NOT amount EQUAL entries)
  message(FATAL_ERROR "AmountModules is ${amount} but modules holds ${entries}")
endif()

# The picture: a baseline JPEG whose frame header says 1280 x 240.
file(READ "${WORK}/data/previews/MyLevel_2.jpg" jpeg HEX)
string(SUBSTRING "${jpeg}" 0 6 magic)
string(FIND "${jpeg}" "ffc0" sof)
if(NOT magic STREQUAL "ffd8ff" OR sof LESS 0)
  message(FATAL_ERROR "the slot picture is not a baseline JPEG")
endif()
math(EXPR at "${sof} + 10")
string(SUBSTRING "${jpeg}" ${at} 8 size)
if(NOT size STREQUAL "00f00500")
  message(FATAL_ERROR "the slot picture's header says ${size} (height, width in hex), not 240 x 1280")
endif()
