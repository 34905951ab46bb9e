# The test of RunSanitizedShard.cmake on a stand-in program that prints a shard's summary and
# fails its first runs with a given text: a shard runs again only when every test passed and the
# leak checker itself failed, never when a test, a sanitizer or the leak check found a fault,
# and a second failure of the checker fails it.
# Run as: cmake -DRUNNER=<RunSanitizedShard.cmake> -DWORK=<folder> -P TestSanitizedShardRun.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/TestChecks.cmake")

set(checker "==1==LeakSanitizer has encountered a fatal error.")
# Each case: name | failing runs | text of a failing run | expected result | expected runs
set(cases
  "checker failed once|1|${checker}|0|2"
  "checker failed twice|2|${checker}|1|2"
  "all passed|0||0|1"
  "a test failed|1|[  FAILED  ] Suite.Test\n${checker}|1|1"
  "undefined behaviour|1|x.cpp:3:5: runtime error: signed integer overflow\n${checker}|1|1"
  "a leak|1|ERROR: LeakSanitizer: detected memory leaks|1|1"
  "a crash|1|Segmentation fault|1|1")
file(MAKE_DIRECTORY "${WORK}")
set(program "${WORK}/shard.sh")
set(problems "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 failing_runs)
  list(GET fields 2 text)
  list(GET fields 3 expected_result)
  list(GET fields 4 expected_runs)
  file(REMOVE "${WORK}/runs")
  file(WRITE "${program}" "#!/bin/sh
runs=$(cat '${WORK}/runs' 2>/dev/null || echo 0); runs=$((runs + 1)); echo $runs > '${WORK}/runs'
echo '[  PASSED  ] 3 tests.'
if [ $runs -le ${failing_runs} ]; then printf '%b\\n' '${text}' >&2; exit 23; fi
")
  file(CHMOD "${program}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=${program}" -P "${RUNNER}"
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  file(READ "${WORK}/runs" runs)
  string(STRIP "${runs}" runs)
  if(NOT result EQUAL 0)
    set(result 1)
  endif()
  if(NOT result EQUAL expected_result OR NOT runs EQUAL expected_runs)
    list(APPEND problems "${name}: result ${result} after ${runs} runs, expected ${expected_result} after ${expected_runs}")
  endif()
endforeach()
hg_report_planted_check("sanitized shard's runner" "${problems}" ""
                        "The sanitized shard runs again only when the leak checker itself failed")
