# Rides one built-in road with the autopilot on seeds 1 to 3, each in a fresh data folder, and
# requires a win on each:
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
foreach(seed 1 2 3)
  set(run "${WORK}/seed${seed}")
  file(MAKE_DIRECTORY "${run}")
  execute_process(
    COMMAND "${VELVANE}" --headless --seed ${seed} --level ${ROAD} --data-dir "${run}/data" --config "${run}/none.conf"
            --log "${run}/ride.log" --script "${WORK}/ride.json"
    RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE errors)
  file(STRINGS "${run}/ride.log" outcome REGEX "^ride: ")
  message(STATUS "road ${ROAD}, seed ${seed}: ${outcome}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "road ${ROAD} was not won on seed ${seed} (exit ${code}); the log is ${run}/ride.log\n${errors}")
  endif()
endforeach()
