# Source collection by folder. The model library takes every .cpp under src/ except the
# window folders (src/app, src/views and any ui/ subfolder); the window library takes
# exactly those. New units are picked up on the next build without touching any list.

set(HG_SOURCE_ROOT "${CMAKE_SOURCE_DIR}/src")

# Returns in OUT_CORE and OUT_UI the sources under ROOT split into model and window code. The
# window headers are listed too, so that the meta-object compiler sees a header that gains
# Q_OBJECT later.
function(hg_split_sources ROOT OUT_CORE OUT_UI)
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS "${ROOT}/*.cpp" "${ROOT}/*.h")
  set(core_sources "")
  set(ui_sources "")
  foreach(src IN LISTS all_sources)
    file(RELATIVE_PATH rel "${ROOT}" "${src}")
    if(rel MATCHES "^(app|views)/" OR rel MATCHES "(^|/)ui/")
      list(APPEND ui_sources "${src}")
    elseif(rel MATCHES "\\.h$")
      continue()
    else()
      list(APPEND core_sources "${src}")
    endif()
  endforeach()
  set(${OUT_CORE} "${core_sources}" PARENT_SCOPE)
  set(${OUT_UI} "${ui_sources}" PARENT_SCOPE)
endfunction()

# The meta-object compiler of TARGET reruns only when a file it already knows changes: make the
# list of the target's sources such a file, so that a new unit with Q_OBJECT is always seen.
function(hg_automoc_follows_sources TARGET SOURCES)
  list(JOIN SOURCES "\n" source_list)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_sources.txt")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${source_list}\n")
  set_property(TARGET ${TARGET} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS "${list_file}")
endfunction()
