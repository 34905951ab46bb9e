# Run after a test program is built (see HgTestSuites.cmake): lists its suites and writes one
# CTest entry per suite into SUITES_FILE. SETTINGS names the file with the program and the
# entries' prefix, label, environment and working folder.
include("${SETTINGS}")

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  file(REMOVE "${SUITES_FILE}")
  message(FATAL_ERROR "Cannot list the tests of ${TEST_EXECUTABLE} (${result}):\n${listing}\n${errors}")
endif()

# A suite's line starts at the margin and ends in "." (a typed or parameterized suite may add a
# comment); the tests' lines are indented. Other lines (the main's greeting) name no suite.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${TEST_PREFIX}.${suite}")
    string(APPEND content
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
      "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${TEST_LABEL}]==]"
      " WORKING_DIRECTORY [==[${TEST_WORKING_DIRECTORY}]==]")
    if(TEST_ENVIRONMENT)
      string(APPEND content " ENVIRONMENT [==[${TEST_ENVIRONMENT}]==]")
    endif()
    string(APPEND content ")\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  file(REMOVE "${SUITES_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite:\n${listing}")
endif()
file(WRITE "${SUITES_FILE}" "${content}")
