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
option(TAVRO_UNITY_PACK "Pack small folders' sources into shared unity batches (a build made once, as CI's)" OFF)
# A target may ask for its own size (the target property TAVRO_UNITY_BATCH_SIZE): the tests' files repeat the
# same fixtures and template instances, so larger batches of them cost less to build cold.

# The pack of the small folders under the folder above `folder`: its name in `out`, and that folder kept as
# pack_folder_<name>. A macro, so that both land in the caller's scope.
macro(tavro_unity_pack_above folder out)
  set(_pack_folder "${folder}")
  cmake_path(GET _pack_folder PARENT_PATH _pack_parent)
  file(RELATIVE_PATH _pack_relative "${PROJECT_SOURCE_DIR}" "${_pack_parent}")
  string(MAKE_C_IDENTIFIER "${_pack_relative}_packed" ${out})
  set(pack_folder_${${out}} "${_pack_parent}")
endmacro()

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
    set(folder_${key} "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES keys)
  # Packed (TAVRO_UNITY_PACK, which a CI build turns on): a folder of fewer than half a batch would make a batch of
  # its own that pays the whole fixed cost of one (the precompiled header, the shared headers past it, the
  # template instances every file of the target makes) for a few files, so its files go instead to a batch of
  # the small folders beside it, under their parent folder, and so do the last files of a larger folder that fill
  # less than half a batch. On the tests and the screens, packing the folders of under a quarter of a batch alone
  # took their 91 batches from 17.0 minutes of processor to 9.5 in 23. A build that is built again after each change keeps a small folder's batch small,
  # so that changing one of its files recompiles a few files, not thirty-two.
  set(small 0)
  if(TAVRO_UNITY_PACK)
    math(EXPR small "${size} / 2")
    if(small LESS 2)
      set(small 2)
    endif()
  endif()
  set(packed_keys "")
  foreach(key IN LISTS keys)
    list(SORT files_${key})
    list(LENGTH files_${key} count)
    math(EXPR whole "${count} / ${size} * ${size}")
    math(EXPR rest "${count} - ${whole}")
    if(rest GREATER 0 AND rest LESS small)
      tavro_unity_pack_above("${folder_${key}}" pack)
      list(APPEND packed_keys ${pack})
      list(SUBLIST files_${key} ${whole} ${rest} last)
      list(APPEND files_${pack} ${last})
      list(SUBLIST files_${key} 0 ${whole} files_${key})
    endif()
  endforeach()
  # A pack still smaller than half a batch joins the pack of the folder above it, up to the target's own folder.
  set(moved TRUE)
  while(moved)
    set(moved FALSE)
    list(REMOVE_DUPLICATES packed_keys)
    foreach(pack IN LISTS packed_keys)
      list(LENGTH files_${pack} count)
      cmake_path(IS_PREFIX pack_folder_${pack} "${base}" NORMALIZE at_top)
      if(count EQUAL 0 OR count GREATER_EQUAL small OR at_top)
        continue()
      endif()
      tavro_unity_pack_above("${pack_folder_${pack}}" up)
      list(APPEND packed_keys ${up})
      list(APPEND files_${up} ${files_${pack}})
      set(files_${pack} "")
      set(moved TRUE)
    endforeach()
  endwhile()
  list(APPEND keys ${packed_keys})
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
