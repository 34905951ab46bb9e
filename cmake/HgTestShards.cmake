# Read by CTest instead of a program's entries per suite when HG_TEST_SHARDS=N is in its
# environment (scripts/test --shards N): the program runs whole, its tests split by GoogleTest
# into N entries PREFIX.shardIofN with the program's label and environment. Under the sanitizers
# a process's start (registering the globals of a large program) and its leak check at the end
# cost more than most suites, so one process per suite spends most of its time on neither.
# The variables are those of the program's settings file (see HgTestSuites.cmake).
if(NOT "$ENV{HG_TEST_SHARDS}" MATCHES "^[1-9][0-9]*$")
  add_test([==[HG_TEST_SHARDS_IS_NOT_A_COUNT]==] [==[HG_TEST_SHARDS_IS_NOT_A_COUNT]==])
  return()
endif()
set(shards "$ENV{HG_TEST_SHARDS}")
foreach(shard RANGE 1 ${shards})
  math(EXPR index "${shard} - 1")
  set(name "${TEST_PREFIX}.shard${shard}of${shards}")
  set(environment ${TEST_ENVIRONMENT} GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index})
  if(TEST_ENVIRONMENT MATCHES "LSAN_OPTIONS")
    # Built with the sanitizers: a failure of the leak checker itself is run again (see the script).
    add_test("${name}" "${TEST_CMAKE}" "-DPROGRAM=${TEST_EXECUTABLE}" -P "${TEST_SANITIZED_SHARD_SCRIPT}")
  else()
    add_test("${name}" "${TEST_EXECUTABLE}" --gtest_brief=1)
  endif()
  # A shard runs as long as many suites together: its time limit is the whole phase's.
  set_tests_properties("${name}" PROPERTIES LABELS "${TEST_LABEL}" WORKING_DIRECTORY "${TEST_WORKING_DIRECTORY}"
    TIMEOUT 3600 ENVIRONMENT "${environment}")
endforeach()
