# Runs one shard of a test program built with the sanitizers (see HgTestShards.cmake).
# LeakSanitizer stops every thread of the process at its exit to look for leaks; on a loaded
# machine that stop can itself fail ("LeakSanitizer has encountered a fatal error") after every
# test passed, when nothing was checked. That is a failure of the checker, not a result: the
# shard runs once more and is judged by the second run. Any test failure, sanitizer report or
# leak fails the shard at once.
# Run as: cmake -DPROGRAM=<test program> -P RunSanitizedShard.cmake (GTEST_SHARD_* in the environment)
cmake_minimum_required(VERSION 3.25)

set(checker_failed "LeakSanitizer has encountered a fatal error")
set(real_failure "\\[  FAILED  \\]|ERROR: AddressSanitizer|ERROR: LeakSanitizer: detected|runtime error:")
foreach(attempt 1 2)
  execute_process(COMMAND "${PROGRAM}" --gtest_brief=1 RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_VARIABLE output ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE)
  if(result EQUAL 0)
    return()
  endif()
  string(FIND "${output}" "${checker_failed}" checker_failed_at)
  if(attempt EQUAL 1 AND checker_failed_at GREATER -1 AND output MATCHES "\\[  PASSED  \\]"
     AND NOT output MATCHES "${real_failure}")
    message(STATUS "Every test of the shard passed but the leak checker failed to run: the shard runs again")
    continue()
  endif()
  message(FATAL_ERROR "${PROGRAM} exited with ${result}")
endforeach()
