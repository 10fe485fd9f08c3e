# CTest runs a GoogleTest executable one test suite to a process. A process of the test programs costs about
# an eighth of a second of processor before its first test (loading a binary of some hundred megabytes,
# starting the application, the fonts), which one process per test paid over five thousand times: on a
# machine of two cores that was a third of the suite's processor time. A suite's tests share their fixtures
# and have always run together whenever a suite is run alone.
#
# The list is read from the executable when ctest starts, so a test added to a suite needs no configure.
# Suites matching EXCLUDE are left to the runs registered for them by name (with an environment of their own).
# The suite LAST runs after every other suite and after the tests named AFTER.
function(tavro_discover_test_suites target)
  cmake_parse_arguments(arg "" "EXCLUDE;LAST" "AFTER" ${ARGN})
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(TAVRO_SUITES_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])
set(TAVRO_SUITES_EXCLUDE [==[${arg_EXCLUDE}]==])
set(TAVRO_SUITES_LAST [==[${arg_LAST}]==])
set(TAVRO_SUITES_AFTER [==[${arg_AFTER}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/test_suites_register.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
