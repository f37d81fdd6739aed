# Warnings are errors in our own code; third-party headers come in as system includes.
add_library(vv_warnings INTERFACE)
target_compile_options(vv_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

# vv_library(name SOURCES... DEPS ... PRIVATE_DEPS ... BACKEND ... BACKEND_DEPS ...): one static
# library of our own with the repository root on its include path, so includes read
# "platform/core/GameObject.h". A platform module lists its backend/ sources under BACKEND: they
# build apart (target name_backend), the only sources that see the BACKEND_DEPS' headers, and the
# library links those third-party libraries privately, so nothing that uses it sees them.
function(vv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS;BACKEND;BACKEND_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE vv_warnings ${ARG_PRIVATE_DEPS})
  if(ARG_BACKEND)
    add_library(${name}_backend OBJECT ${ARG_BACKEND})
    target_include_directories(${name}_backend PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name}_backend PRIVATE vv_warnings ${ARG_DEPS} ${ARG_PRIVATE_DEPS} ${ARG_BACKEND_DEPS})
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${name}_backend>)
    foreach(dep ${ARG_BACKEND_DEPS})
      target_link_libraries(${name} INTERFACE $<LINK_ONLY:${dep}>)
    endforeach()
  endif()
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "VELVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
