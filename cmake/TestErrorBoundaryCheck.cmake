# The test of CheckErrorBoundaries.cmake: run on a folder of planted sources, it must fail and name
# the catch-all in an unlisted file, the catch of std::exception that does not throw again and
# the listed file that holds no catch, and name nothing else (a listed boundary, a catch that
# throws again, a catch of one kind of failure).
# Run as: cmake -DCHECK=<CheckErrorBoundaries.cmake> -DFIXTURE=<folder> -P TestErrorBoundaryCheck.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_ROOT=${FIXTURE} -P "${CHECK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
set(problems "")
if(result EQUAL 0)
  list(APPEND problems "the check passed a folder with a planted catch")
endif()
foreach(named IN ITEMS "world/Planted.cpp" "noise/StdException.cpp" "world/Gone.cpp")
  string(FIND "${text}" "${named}" at)
  if(at EQUAL -1)
    list(APPEND problems "the check does not name ${named}")
  endif()
endforeach()
foreach(passed IN ITEMS "app/Listed.cpp" "world/Rethrows.cpp" "world/Specific.cpp")
  string(FIND "${text}" "${passed}" at)
  if(NOT at EQUAL -1)
    list(APPEND problems "the check names ${passed}, which it must pass")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n  " list)
  message(FATAL_ERROR "The boundary check is wrong:\n  ${list}\nIts output:\n${text}")
endif()
message(STATUS "The boundary check refuses the planted catches and passes the rest")
