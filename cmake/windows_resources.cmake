# The runner's Windows resources (windows_host/Tavrolinde.rc) take the version from the project, the build
# number and the update-signature public key from these settings, through a generated header.

set(TAVRO_BUILD_NUMBER 36 CACHE STRING "Build number shown after the version (1.0.11+36)")
set(TAVRO_UPDATE_PUBLIC_KEY "${PROJECT_SOURCE_DIR}/windows_host/resources/update_key_dev.pem" CACHE FILEPATH
    "DSA public key (PEM) that downloaded updates are verified against; the default is a development key")

set(TAVRO_RESOURCE_CONFIG_DIR "${CMAKE_BINARY_DIR}/generated/windows_resources")
file(CONFIGURE OUTPUT "${TAVRO_RESOURCE_CONFIG_DIR}/tavrolinde_resource_config.h" CONTENT
"// Written by the build from the project version and the build settings.
#define TAVRO_VERSION_NUMBERS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${TAVRO_BUILD_NUMBER}
#define TAVRO_VERSION_TEXT \"${PROJECT_VERSION}+${TAVRO_BUILD_NUMBER}\"
#define TAVRO_UPDATE_KEY_FILE \"${TAVRO_UPDATE_PUBLIC_KEY}\"
")

# The compile check: every Win32 form of platform/win32 and the resources, built with the mingw-w64 cross
# compiler into a program that never runs; and the same check on a broken fixture, which must be refused.
# Called where testing is enabled.
function(tavro_add_windows_compile_check)
  set(tavro_check_args -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DRESOURCE_CONFIG_DIR=${TAVRO_RESOURCE_CONFIG_DIR})
  add_test(NAME WindowsCompileCheck.PlatformFormsAndResources
           COMMAND ${CMAKE_COMMAND} ${tavro_check_args} -DOUTPUT_DIR=${CMAKE_BINARY_DIR}/windows_check/forms
                   -P ${PROJECT_SOURCE_DIR}/cmake/windows_compile_check.cmake)
  add_test(NAME WindowsCompileCheck.BrokenFixtureIsRefused
           COMMAND ${CMAKE_COMMAND} ${tavro_check_args} -DOUTPUT_DIR=${CMAKE_BINARY_DIR}/windows_check/broken
                   -DBROKEN_FIXTURE=${PROJECT_SOURCE_DIR}/tests/windows_check/broken_fixture.cpp
                   -P ${PROJECT_SOURCE_DIR}/cmake/windows_compile_check.cmake)
endfunction()
