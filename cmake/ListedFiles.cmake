# The paths a check's list file names: the first word of each line, comments ("#") and blank
# lines aside. Fails naming `what` when the list is missing. Included by the source checks that
# keep a list of allowed files (CheckErrorBoundaries.cmake, CheckModelDialogs.cmake).
function(hg_read_listed_files list_file what out)
  if(NOT EXISTS "${list_file}")
    message(FATAL_ERROR "No list of ${what}: ${list_file}")
  endif()
  file(STRINGS "${list_file}" list_lines)
  set(paths "")
  foreach(line IN LISTS list_lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    string(REGEX REPLACE "^[ \t]*([^ \t]+).*$" "\\1" path "${line}")
    list(APPEND paths "${path}")
  endforeach()
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()
