# Read by ctest (see test_suites.cmake): lists the executable's suites and adds a test for each.
if(NOT EXISTS "${TAVRO_SUITES_EXECUTABLE}")
  add_test([==[${TAVRO_SUITES_EXECUTABLE}_NOT_BUILT]==] "${TAVRO_SUITES_EXECUTABLE}_NOT_BUILT")
  return()
endif()
execute_process(COMMAND "${TAVRO_SUITES_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listing_result
                TIMEOUT 60)
if(NOT listing_result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TAVRO_SUITES_EXECUTABLE} failed (${listing_result}):\n"
                      "${listing}${listing_errors}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with a dot, before any "# TypeParam = …".
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    if(NOT TAVRO_SUITES_EXCLUDE STREQUAL "" AND suite MATCHES "${TAVRO_SUITES_EXCLUDE}")
      continue()
    endif()
    add_test("${suite}" "${TAVRO_SUITES_EXECUTABLE}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endforeach()
