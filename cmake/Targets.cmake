# Warnings are errors in our own code; third-party headers come in as system includes.
add_library(vv_warnings INTERFACE)
target_compile_options(vv_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

# vv_library(name SOURCES... DEPS ...): one static library of our own with the repository
# root on its include path, so includes read "platform/core/GameObject.h".
function(vv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE vv_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# vv_test(name SOURCES... DEPS ...): one GoogleTest executable registered with CTest, named
# after its folder below tests/: tests/platform/core holds test_platform_core, tests/ride test_ride.
function(vv_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(VV_SKIP_INCOMPLETE)
    # For working trees where a neighbour's tests are half-written; never set in CI.
    foreach(src ${ARG_SOURCES})
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
        message(WARNING "skipping ${name}: ${src} is missing")
        return()
      endif()
    endforeach()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock vv_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "VELVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
