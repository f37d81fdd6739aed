# The backdrop is drawn from the seed and the clock alone: two runs with the same --seed and
# --clock give the same picture to the byte, another seed other hills.
#   cmake -DVELVANE=<binary> -DWORK=<folder> -P SameSeedSamePicture.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(run a:1 b:1 c:2)
  string(REPLACE ":" ";" parts "${run}")
  list(GET parts 0 name)
  list(GET parts 1 seed)
  file(WRITE "${WORK}/${name}.json" "[{\"seconds\": 2}, {\"screenshot\": \"${WORK}/${name}.png\"}]")
  execute_process(
    COMMAND "${VELVANE}" --headless --seed ${seed} --scene Backdrop --clock 2026-07-14T19:10:00
            --data-dir "${WORK}/data-${name}" --config "${WORK}/none.conf" --script "${WORK}/${name}.json"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the run with seed ${seed} failed (exit ${code}):\n${out}")
  endif()
  if(NOT out MATCHES "off-screen")
    message(STATUS "no off-screen drawing here; the pictures are not compared")
    return()
  endif()
  file(SHA256 "${WORK}/${name}.png" hash_${name})
endforeach()
if(NOT hash_a STREQUAL hash_b)
  message(FATAL_ERROR "the same seed and clock drew different pictures: ${WORK}/a.png, ${WORK}/b.png")
endif()
if(hash_a STREQUAL hash_c)
  message(FATAL_ERROR "another seed drew the same hills: ${WORK}/a.png, ${WORK}/c.png")
endif()
