# Test programs of the suite.
#
# Every test program is a GoogleTest program linked with the suite's own
# test main (platform/tests/support/test_main.cpp). ctest runs each test as
# a process of its own, and the main gives every such process a fresh
# session root under ${ORVANTA_TEST_SESSIONS_DIR}, kept only when a test
# failed.
#
#   orvanta_add_tests(NAME
#     SOURCES file...               the tests
#     LIBRARIES target...           what they link (a component's _core, platform, ...)
#     [INCLUDES folder...]          private include folders, e.g. a component's src/
#     [DEFINITIONS definition...]   e.g. ZELTA_VW_PATH="$<TARGET_FILE:zelta_vw>"
#     [DEPENDS target...]           programs the tests run, built before them
#     [ENVIRONMENT variable=value...])  added to every test's environment
#
#   orvanta_add_program_test(NAME COMMAND command...)
#     a test that is a program run once (a benchmark's smoke run), with a
#     session root of its own.

# Under /tmp with a short name of the build folder, so that a session's
# paths stay short wherever the tree was checked out: DOS paths hold 127
# characters and socket addresses 107.
string(MD5 ORVANTA_BUILD_HASH "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${ORVANTA_BUILD_HASH}" 0 8 ORVANTA_BUILD_HASH)
set(ORVANTA_TEST_SESSIONS_DIR /tmp/orvanta-tests-${ORVANTA_BUILD_HASH})

add_library(orvanta_test_main STATIC ${PROJECT_SOURCE_DIR}/platform/tests/support/test_main.cpp)
target_link_libraries(orvanta_test_main PUBLIC GTest::gtest)
target_compile_definitions(orvanta_test_main
  PRIVATE ORVANTA_TEST_SESSIONS_DIR="${ORVANTA_TEST_SESSIONS_DIR}")

function(orvanta_add_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
    "" "SOURCES;LIBRARIES;INCLUDES;DEFINITIONS;DEPENDS;ENVIRONMENT")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
    message(FATAL_ERROR "orvanta_add_tests(${name}): SOURCES, LIBRARIES, INCLUDES, "
                        "DEFINITIONS, DEPENDS, ENVIRONMENT; got ${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} orvanta_test_main)
  if(arg_INCLUDES)
    target_include_directories(${name} PRIVATE ${arg_INCLUDES})
  endif()
  if(arg_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
  endif()
  if(arg_DEPENDS)
    add_dependencies(${name} ${arg_DEPENDS})
  endif()
  if(arg_ENVIRONMENT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

function(orvanta_add_program_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_COMMAND)
    message(FATAL_ERROR "orvanta_add_program_test(${name}): COMMAND")
  endif()
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "ORVANTA_ROOT=${ORVANTA_TEST_SESSIONS_DIR}/${name}")
endfunction()
