# The suite as a Linux user meets it: every program's --help, --version and
# wrong options; the tree `cmake --install` makes (run paths, the manifest,
# the installed programs at work); the desktop entry and the MIME types as
# desktop-file-validate, xdg-mime and gio see them.

# Every installed program, and the controls demo, which is not installed.
get_property(ORVANTA_PROGRAM_TARGETS GLOBAL PROPERTY ORVANTA_PROGRAMS)
set(ORVANTA_PROGRAM_TABLE "")
foreach(program IN LISTS ORVANTA_PROGRAM_TARGETS ITEMS controls-demo)
  string(APPEND ORVANTA_PROGRAM_TABLE "${program}=$<TARGET_FILE:${program}>|")
endforeach()
orvanta_add_tests(program_options_tests
  SOURCES ${PROJECT_SOURCE_DIR}/packaging/tests/program_options_test.cpp
  DEPENDS ${ORVANTA_PROGRAM_TARGETS} controls-demo
  DEFINITIONS
    PROGRAM_TABLE="${ORVANTA_PROGRAM_TABLE}"
    ZELTA_VW_PATH="$<TARGET_FILE:zelta_vw>"
    SUITE_VERSION="${PROJECT_VERSION}"
    SAMPLES_DIR="${ORVANTA_SAMPLES_DIR}")

# One installation into a scratch prefix, which the other checks look at.
set(ORVANTA_TEST_PREFIX ${PROJECT_BINARY_DIR}/installed-test)
set(ORVANTA_INSTALLED_TEST ${PROJECT_SOURCE_DIR}/packaging/tests/installed_tree_test.sh)
add_test(NAME installed.tree
  COMMAND bash ${ORVANTA_INSTALLED_TEST} tree ${PROJECT_BINARY_DIR} ${ORVANTA_TEST_PREFIX})
set_tests_properties(installed.tree PROPERTIES FIXTURES_SETUP installed_prefix)
foreach(check programs desktop open-accented-name icons man-pages)
  add_test(NAME installed.${check}
    COMMAND bash ${ORVANTA_INSTALLED_TEST} ${check} ${PROJECT_BINARY_DIR} ${ORVANTA_TEST_PREFIX}
            ${ORVANTA_SAMPLES_DIR})
  set_tests_properties(installed.${check} PROPERTIES FIXTURES_REQUIRED installed_prefix)
endforeach()
