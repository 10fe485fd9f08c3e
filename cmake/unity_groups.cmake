# Unity batches by folder: the sources of each folder of a target, in name order, make batches of
# TAVRO_UNITY_BATCH_SIZE. Adding, removing or renaming a file reshuffles only the batches of its own folder
# (from its place on), so no source has to be kept out of the batches to spare the others a rebuild, and every
# file shares its headers' parsing with its neighbours. A source marked SKIP_UNITY_BUILD_INCLUSION, or one
# generated into the build folder, still compiles on its own. Neighbours in one batch share one file-local
# (anonymous) namespace, so a test file whose helpers and constants would clash with a neighbour's keeps them in
# a namespace named after the file (`namespace unit_detail_screen_test {`).
set(TAVRO_UNITY_BATCH_SIZE 8 CACHE STRING "Sources of one folder in one unity batch")
# At most this many sources to a batch whatever a target asks (0: no cap). The sanitizers' instrumentation
# makes a batch of thirty-two state files take 5.6 GB: their build (scripts/test-sanitized) caps the batches
# so that more of them fit in memory at once.
set(TAVRO_UNITY_BATCH_CAP 0 CACHE STRING "Most sources in one unity batch (0: as each target asks)")
# A target may ask for its own size (the target property TAVRO_UNITY_BATCH_SIZE): the tests' files repeat the
# same fixtures and template instances, so larger batches of them cost less to build cold.

function(tavro_unity_by_folder target)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  get_target_property(size ${target} TAVRO_UNITY_BATCH_SIZE)
  if(NOT size)
    set(size ${TAVRO_UNITY_BATCH_SIZE})
  endif()
  if(TAVRO_UNITY_BATCH_CAP GREATER 0 AND size GREATER TAVRO_UNITY_BATCH_CAP)
    set(size ${TAVRO_UNITY_BATCH_CAP})
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(base ${target} SOURCE_DIR)
  set(keys "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${base}" NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE inside)
    get_source_file_property(skip "${path}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT inside OR skip OR path MATCHES "^${PROJECT_BINARY_DIR}/")
      continue()
    endif()
    cmake_path(GET path PARENT_PATH folder)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${folder}")
    string(MAKE_C_IDENTIFIER "${relative}" key)
    list(APPEND keys ${key})
    list(APPEND files_${key} "${path}")
  endforeach()
  list(REMOVE_DUPLICATES keys)
  foreach(key IN LISTS keys)
    list(SORT files_${key})
    set(index 0)
    foreach(path IN LISTS files_${key})
      math(EXPR batch "${index} / ${size}")
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${key}_${batch}")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# Every target of this folder and the folders below it.
function(tavro_unity_by_folder_everywhere directory)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      tavro_unity_by_folder(${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    tavro_unity_by_folder_everywhere("${subdirectory}")
  endforeach()
endfunction()
