# Rides a level file as a shared level with the autopilot, as the level pool's verifier does,
# and requires the community win; a file that holds no level must end the run with exit 2 and
# a line naming it:
#   cmake -DVELVANE=<binary> -DFILE=<level.json> -DWORK=<folder> [-DREFUSED=1] -P PlayLevel.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/ride.json" "[
  {\"set_pref\": {\"key\": \"hearts\", \"int\": 3}},
  {\"expect_log\": \"level builded\"},
  {\"ride\": {\"policy\": \"autopilot\", \"max_seconds\": 240}},
  {\"expect_log\": \"ride: won after\"},
  {\"expect_active\": \"Canvas/PopupWin\"},
  {\"expect_inactive\": \"Canvas/PopupWin/NextLevel\"},
  {\"expect_text\": {\"path\": \"Canvas/PopupWin/LevelNum\", \"text\": \"Level by: \\n\"}},
  {\"expect_pref\": {\"key\": \"hearts\", \"int\": 3}}
]")
execute_process(
  COMMAND "${VELVANE}" --headless --seed 1 --data-dir "${WORK}/data" --config "${WORK}/none.conf"
          --log "${WORK}/ride.log" --play-level "${FILE}" --script "${WORK}/ride.json"
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE errors)
if(REFUSED)
  if(NOT code EQUAL 2 OR NOT errors MATCHES "--play-level: .*${FILE}")
    message(FATAL_ERROR "--play-level ${FILE} gave exit ${code} and \"${errors}\"; wanted 2 and a line naming the file")
  endif()
elseif(NOT code EQUAL 0)
  message(FATAL_ERROR "${FILE} was not won as a community level (exit ${code}); the log is ${WORK}/ride.log\n${errors}")
endif()
