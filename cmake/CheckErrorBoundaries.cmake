# Fails when a catch that ends a failure stands in a file that is not a boundary. A catch ends a
# failure when it catches everything ("catch (...)") or every standard exception ("catch (const
# std::exception...)") and its block does not throw again. Such a catch may stand only in the
# files the list names (ErrorBoundaries.txt in the source folder: a command's handler, a
# calculation task that marks what failed, a file reader that counts what it drops, a paint or
# build of the scene, an operation that restores the model before it reports). A listed file that
# holds no such catch any more fails too, so that the list stays the list of boundaries.
# Run as: cmake -DSOURCE_ROOT=<src> -P CheckErrorBoundaries.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/ListedFiles.cmake")
set(list_file "${SOURCE_ROOT}/ErrorBoundaries.txt")
hg_read_listed_files("${list_file}" "boundary files" boundaries)

# Whether the catch block that starts after `start` in `text` throws again: the block from its
# opening brace to the brace that closes it holds a throw.
function(block_rethrows text start out)
  string(SUBSTRING "${text}" ${start} 6000 rest)
  string(FIND "${rest}" "{" open)
  if(open EQUAL -1)
    set(${out} FALSE PARENT_SCOPE)
    return()
  endif()
  string(LENGTH "${rest}" length)
  set(depth 0)
  set(i ${open})
  while(i LESS length)
    string(SUBSTRING "${rest}" ${i} 1 c)
    if(c STREQUAL "{")
      math(EXPR depth "${depth} + 1")
    elseif(c STREQUAL "}")
      math(EXPR depth "${depth} - 1")
      if(depth EQUAL 0)
        break()
      endif()
    endif()
    math(EXPR i "${i} + 1")
  endwhile()
  math(EXPR size "${i} - ${open}")
  string(SUBSTRING "${rest}" ${open} ${size} block)
  if(block MATCHES "(^|[^A-Za-z0-9_])throw([^A-Za-z0-9_]|$)")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(catch_pattern "catch[ \t\r\n]*\\([ \t\r\n]*(\\.\\.\\.|const[ \t\r\n]+std::exception[ \t\r\n]*&[^)]*)\\)")

file(GLOB_RECURSE files "${SOURCE_ROOT}/*.h" "${SOURCE_ROOT}/*.cpp")
list(SORT files)
set(offenders "")
set(holding "")
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel "${SOURCE_ROOT}" "${f}")
  file(READ "${f}" text)
  set(offset 0)
  set(ending 0)
  while(TRUE)
    string(SUBSTRING "${text}" ${offset} -1 tail)
    if(NOT tail MATCHES "${catch_pattern}")
      break()
    endif()
    string(FIND "${tail}" "${CMAKE_MATCH_0}" at)
    string(LENGTH "${CMAKE_MATCH_0}" matched)
    math(EXPR after "${offset} + ${at} + ${matched}")
    block_rethrows("${text}" ${after} rethrows)
    if(NOT rethrows)
      math(EXPR ending "${ending} + 1")
    endif()
    set(offset ${after})
  endwhile()
  if(ending GREATER 0)
    list(APPEND holding "${rel}")
    if(NOT rel IN_LIST boundaries)
      list(APPEND offenders "${rel} (${ending})")
    endif()
  endif()
endforeach()

hg_refuse_unlisted("${list_file}" "${boundaries}" "${holding}" "${offenders}"
  "A failure ends in a file that is no boundary (catches that do not throw again)"
  "Listed as boundaries but ending no failure")
message(STATUS "Every failure ends at a listed boundary")
