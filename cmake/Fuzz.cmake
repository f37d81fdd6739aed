# The fuzz build (tools/fuzz, its own build-fuzz/ with clang): every library of ours is built
# with libFuzzer's coverage and ASan/UBSan, which stop at the first report. Off in the normal build.
option(VV_FUZZ "build the libFuzzer targets of fuzz/ (clang only)" OFF)
if(VV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VV_FUZZ needs clang (tools/fuzz configures clang-14)")
  endif()
  # clang leaves sized deallocation off by default; the engine's pools use it.
  # clang-14 cannot emit UBSan's function-type check together with the fuzzer's coverage for some
  # coroutine bodies ("Cannot represent a difference across sections"): that one check is off.
  add_compile_options(-fsized-deallocation -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# vv_fuzzer(name SOURCES... DEPS ...): one libFuzzer executable, fuzz_<name>.
function(vv_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS} vv_warnings)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()
