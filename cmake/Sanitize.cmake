# The Sanitize build type (tools/build --sanitize, into build-asan/): AddressSanitizer and
# UndefinedBehaviorSanitizer on everything we compile, asserts on, and the first report ends the
# process. The libraries come prebuilt from Debian and stay uninstrumented.
set(vv_sanitize "-fsanitize=address,undefined,float-cast-overflow,float-divide-by-zero -fno-sanitize-recover=all -fno-omit-frame-pointer")
set(CMAKE_CXX_FLAGS_SANITIZE "-O1 -g -D_GLIBCXX_ASSERTIONS ${vv_sanitize}")
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  # The instrumentation misleads g++'s may-be-uninitialized analysis inside the standard headers
  # (<regex>); the normal build keeps that warning.
  string(APPEND CMAKE_CXX_FLAGS_SANITIZE " -Wno-maybe-uninitialized")
endif()
set(CMAKE_C_FLAGS_SANITIZE "-O1 -g ${vv_sanitize}")
set(CMAKE_EXE_LINKER_FLAGS_SANITIZE "${vv_sanitize}")
set(CMAKE_SHARED_LINKER_FLAGS_SANITIZE "${vv_sanitize}")

# The dlclose that keeps modules loaded in sanitizer runs (tools/sanitizer-env preloads it). Built
# plain: it is preloaded into every process of a run, instrumented or not.
if(CMAKE_BUILD_TYPE STREQUAL Sanitize)
  set(keep ${PROJECT_BINARY_DIR}/keep-modules.so)
  add_custom_command(OUTPUT ${keep}
    COMMAND ${CMAKE_C_COMPILER} -shared -fPIC -O2 -o ${keep} ${PROJECT_SOURCE_DIR}/tools/sanitizer/keep-modules.c
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/sanitizer/keep-modules.c)
  add_custom_target(vv_keep_modules ALL DEPENDS ${keep})
endif()
