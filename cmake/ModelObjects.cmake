# What the checks that read the model library's objects share (CheckLinks.cmake,
# CheckModelDialogs.cmake): the objects the build lists and their symbols as nm writes them.

# The objects the list names, each relative to object_root (where CMake lays out a target's
# objects as <path under src/>.o), in `out`. The list holds one path a line as the build lists the
# library's objects at generate time; only those count, so that the objects of sources moved or
# removed since, which an incremental build leaves in the folder, do not. Fails when the folder,
# the list or a listed object is missing.
function(hg_listed_objects object_root object_list out)
  if(NOT IS_DIRECTORY "${object_root}")
    message(FATAL_ERROR "No object folder ${object_root}: build the model library first")
  endif()
  if(NOT EXISTS "${object_list}")
    message(FATAL_ERROR "No list of the model library's objects ${object_list}: configure the build")
  endif()
  file(STRINGS "${object_list}" listed)
  set(objects "")
  foreach(path IN LISTS listed)
    if(path STREQUAL "" OR NOT path MATCHES "\\.o$")
      continue()
    endif()
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "No object ${path}: build the model library first")
    endif()
    file(RELATIVE_PATH object "${object_root}" "${path}")
    list(APPEND objects "${object}")
  endforeach()
  set(${out} "${objects}" PARENT_SCOPE)
endfunction()

# The lines nm writes for the objects (relative to object_root) with its options, each
# "<object>: [address] <type> <symbol>", in the list `out`. The brackets and semicolons a
# demangled name may hold, which a CMake list would take for its own, become "_".
function(hg_object_symbol_lines nm object_root objects options out)
  execute_process(COMMAND "${nm}" -A ${options} ${objects}
                  WORKING_DIRECTORY "${object_root}"
                  RESULT_VARIABLE nm_result OUTPUT_VARIABLE nm_text ERROR_VARIABLE nm_error)
  if(NOT nm_result EQUAL 0)
    message(FATAL_ERROR "${nm} failed on the objects under ${object_root}:\n${nm_error}")
  endif()
  string(REPLACE "[" "_" nm_text "${nm_text}")
  string(REPLACE "]" "_" nm_text "${nm_text}")
  string(REPLACE ";" "_" nm_text "${nm_text}")
  string(REGEX REPLACE "\n" ";" lines "${nm_text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
