# Plays one snapping script in a fresh folder (files it writes land there):
#   cmake -DVELVANE=<binary> -DSCRIPT=<file.json> -DWORK=<folder> -P SnapScenario.cmake
# A scene dump it writes (preview.txt) must show the drag's ghost with geometry, renderers and
# colliders only (and the ghost marker): no piece, socket or group, no body, no joint.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${VELVANE}" --headless --seed 1 --data-dir "${WORK}/data" --config "${WORK}/none.conf"
          --log "${WORK}/run.log" --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} did not hold (exit ${code}):\n${out}")
endif()
if(EXISTS "${WORK}/preview.txt")
  file(STRINGS "${WORK}/preview.txt" ghost REGEX "^Snap Preview")
  if(NOT ghost)
    message(FATAL_ERROR "the scene dump shows no Snap Preview")
  endif()
  file(STRINGS "${WORK}/preview.txt" extra REGEX "^Snap Preview.*(SnapPiece|SnapSocket|SnapGroup|InGameSnappable|Rigidbody|Joint)")
  if(extra)
    message(FATAL_ERROR "the ghost keeps components it must not:\n${extra}")
  endif()
endif()
