# Run with cmake -P. Compiles and links every platform/win32/*.cpp with the check program of
# tests/windows_check and the runner's resources (through windres) using the mingw-w64 cross
# compiler. With BROKEN_FIXTURE it compiles that one file instead and succeeds only when the compiler
# itself refuses it. A missing cross compiler is a failure, never a skip.
#   -DSOURCE_DIR=<repo> -DRESOURCE_CONFIG_DIR=<generated header folder> -DOUTPUT_DIR=<scratch folder>
#   [-DBROKEN_FIXTURE=<file>]

foreach(tool CXX RC)
  set(name x86_64-w64-mingw32-g++)
  if(tool STREQUAL "RC")
    set(name x86_64-w64-mingw32-windres)
  endif()
  find_program(TAVRO_MINGW_${tool} ${name})
  if(NOT TAVRO_MINGW_${tool})
    message(FATAL_ERROR "${name} is missing: install g++-mingw-w64-x86-64-win32 and binutils-mingw-w64-x86-64 "
                        "(scripts/bootstrap does)")
  endif()
endforeach()

file(MAKE_DIRECTORY "${OUTPUT_DIR}")
set(flags -std=c++20 -O0 -Wall -Wextra -Werror -I${SOURCE_DIR})

if(DEFINED BROKEN_FIXTURE)
  execute_process(COMMAND ${TAVRO_MINGW_CXX} ${flags} -fsyntax-only ${BROKEN_FIXTURE}
                  RESULT_VARIABLE result ERROR_VARIABLE diagnostics OUTPUT_QUIET)
  get_filename_component(fixture_name "${BROKEN_FIXTURE}" NAME)
  # The compiler must have run and named the fixture in an error: a missing file or header would be refused
  # for the wrong reason.
  if(result EQUAL 0)
    message(FATAL_ERROR "the compile check accepted ${fixture_name}, which it must refuse")
  endif()
  if(NOT diagnostics MATCHES "${fixture_name}:[0-9]+:[0-9]+: error:" OR diagnostics MATCHES "No such file")
    message(FATAL_ERROR "${fixture_name} was refused, but not by a compile error:\n${diagnostics}")
  endif()
  message(STATUS "refused as it must be:\n${diagnostics}")
  return()
endif()

execute_process(COMMAND ${TAVRO_MINGW_RC} -I ${SOURCE_DIR}/windows_host -I ${RESOURCE_CONFIG_DIR}
                        -i ${SOURCE_DIR}/windows_host/Tavrolinde.rc -o ${OUTPUT_DIR}/Tavrolinde.res.o
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "windres refused windows_host/Tavrolinde.rc")
endif()

# One translation unit of every form and the check program: the Windows headers are read once.
file(GLOB forms "${SOURCE_DIR}/platform/win32/*.cpp")
# The spooler job's steps are plain C++ shared with the other platforms.
list(APPEND forms "${SOURCE_DIR}/platform/raw_spool_job.cpp")
set(unity "")
foreach(source IN LISTS forms ITEMS ${SOURCE_DIR}/tests/windows_check/win32_check_main.cpp)
  string(APPEND unity "#include \"${source}\"\n")
endforeach()
file(CONFIGURE OUTPUT "${OUTPUT_DIR}/win32_check_unity.cpp" CONTENT "${unity}")
execute_process(COMMAND ${TAVRO_MINGW_CXX} ${flags} ${OUTPUT_DIR}/win32_check_unity.cpp
                        ${OUTPUT_DIR}/Tavrolinde.res.o -o ${OUTPUT_DIR}/win32_check.exe
                        -luser32 -ladvapi32 -ldwmapi -lshcore -lshell32 -lole32 -lwinspool -lcrypt32
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the Win32 forms of platform/win32 do not compile or link")
endif()
