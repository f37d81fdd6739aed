# Rides one built-in road with the autopilot in a fresh data folder and requires a win:
#   cmake -DVELVANE=<binary> -DROAD=<n> -DWORK=<folder> -P RideRoad.cmake
# The road's level is also the furthest one open, so the win must unlock the next.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
math(EXPR index "${ROAD} - 1")
file(WRITE "${WORK}/ride.json" "[
  {\"set_pref\": {\"key\": \"hearts\", \"int\": 3}},
  {\"set_pref\": {\"key\": \"cur_level\", \"int\": ${index}}},
  {\"load\": \"mainScene\"},
  {\"expect_text\": {\"path\": \"Canvas/HUD/Level\", \"text\": \"Level ${ROAD}\"}},
  {\"ride\": {\"policy\": \"autopilot\", \"max_seconds\": 240}},
  {\"expect_log\": \"ride: won after\"},
  {\"expect_pref\": {\"key\": \"hearts\", \"int\": 2}},
  {\"expect_pref\": {\"key\": \"cur_level\", \"int\": ${ROAD}}}
]")
execute_process(
  COMMAND "${VELVANE}" --headless --seed 1 --level ${ROAD} --data-dir "${WORK}/data" --config "${WORK}/none.conf"
          --log "${WORK}/ride.log" --script "${WORK}/ride.json"
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE errors)
file(STRINGS "${WORK}/ride.log" outcome REGEX "^ride: ")
message(STATUS "road ${ROAD}: ${outcome}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "road ${ROAD} was not won (exit ${code}); the log is ${WORK}/ride.log\n${errors}")
endif()
