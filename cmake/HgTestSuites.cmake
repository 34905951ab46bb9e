# One CTest entry per GoogleTest suite: a test program is started once for each of its suites
# (--gtest_filter=Suite.*) instead of once for each test, which keeps the start-up of the programs
# (their shared libraries, Qt, an X display for the OpenGL tests) from dominating the run. A
# failing entry prints only the failed tests of its suite (--gtest_brief), each with its messages.
#
# hg_add_test_suites(TARGET PREFIX LABEL [ENVIRONMENT var=value...]) lists the suites of TARGET
# after every build of it and adds the entries PREFIX.Suite with the label and the environment.

set(HG_LIST_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/HgListTestSuites.cmake")
set(HG_TEST_SHARDS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/HgTestShards.cmake")
set(HG_SANITIZED_SHARD_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/RunSanitizedShard.cmake")

function(hg_add_test_suites TARGET PREFIX LABEL)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "ENVIRONMENT")
  set(settings "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_suites_settings.cmake")
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_suites_include.cmake")
  file(GENERATE OUTPUT "${settings}" CONTENT
"set(TEST_EXECUTABLE [==[$<TARGET_FILE:${TARGET}>]==])
set(TEST_PREFIX [==[${PREFIX}]==])
set(TEST_LABEL [==[${LABEL}]==])
set(TEST_ENVIRONMENT [==[${arg_ENVIRONMENT}]==])
set(TEST_WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(SUITES_FILE [==[${suites}]==])
set(TEST_CMAKE [==[${CMAKE_COMMAND}]==])
set(TEST_SANITIZED_SHARD_SCRIPT [==[${HG_SANITIZED_SHARD_SCRIPT}]==])
")
  add_custom_command(TARGET ${TARGET} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "SETTINGS=${settings}" -P "${HG_LIST_TEST_SUITES_SCRIPT}"
    VERBATIM)
  # A program whose suites were never listed (its build failed) shows up as one failing entry.
  # With HG_TEST_SHARDS in CTest's environment the program runs whole instead, in shards (see
  # HgTestShards.cmake).
  file(WRITE "${include_file}"
"if(NOT EXISTS [==[${suites}]==])
  add_test([==[${PREFIX}.${TARGET}_NOT_BUILT]==] [==[${TARGET}_NOT_BUILT]==])
elseif(DEFINED ENV{HG_TEST_SHARDS})
  include([==[${settings}]==])
  include([==[${HG_TEST_SHARDS_SCRIPT}]==])
else()
  include([==[${suites}]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
