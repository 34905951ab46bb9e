# What the tests of the source checks share: planting pairs into a copy, running a check on the
# copy and judging what it names. Included by the tests of the layer, link and error-boundary
# checks and of the sanitized shard's runner.

# Calls the function named `action` with each (first, second) pair of the flat list `pairs`.
function(hg_for_each_pair pairs action)
  list(LENGTH pairs count)
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET pairs ${i} first)
    list(GET pairs ${j} second)
    cmake_language(CALL "${action}" "${first}" "${second}")
  endforeach()
endfunction()

# The first of each pair of the flat list `pairs`, in order.
function(hg_firsts_of_pairs pairs out)
  set(firsts "")
  set(take TRUE)
  foreach(item IN LISTS pairs)
    if(take)
      list(APPEND firsts "${item}")
    endif()
    if(take)
      set(take FALSE)
    else()
      set(take TRUE)
    endif()
  endforeach()
  set(${out} "${firsts}" PARENT_SCOPE)
endfunction()

# hg_run_planted_check(CHECK <script> ARGS <-D...> REFUSED <names> PASSED <names>
#                      TEXT <variable> PROBLEMS <variable> [BARE_NAMES])
# Runs the check on a copy with planted breaks. It must fail, name each of REFUSED followed by
# " (" (the layer and link checks' "<file> (<layer>) ..." lines; with BARE_NAMES the name alone)
# and none of PASSED. TEXT receives the check's output, PROBLEMS what is wrong with it (empty
# when nothing).
function(hg_run_planted_check)
  cmake_parse_arguments(PARSE_ARGV 0 arg "BARE_NAMES" "CHECK;TEXT;PROBLEMS" "ARGS;REFUSED;PASSED")
  set(named_as " (")
  if(arg_BARE_NAMES)
    set(named_as "")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" ${arg_ARGS} -P "${arg_CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  set(problems "")
  if(result EQUAL 0)
    list(APPEND problems "the check passed a copy with planted breaks")
  endif()
  foreach(named IN LISTS arg_REFUSED)
    string(FIND "${text}" "${named}${named_as}" at)
    if(at EQUAL -1)
      list(APPEND problems "the check does not name ${named}")
    endif()
  endforeach()
  foreach(named IN LISTS arg_PASSED)
    string(FIND "${text}" "${named}" at)
    if(NOT at EQUAL -1)
      list(APPEND problems "the check names ${named}, which it must pass")
    endif()
  endforeach()
  set(${arg_TEXT} "${text}" PARENT_SCOPE)
  set(${arg_PROBLEMS} "${problems}" PARENT_SCOPE)
endfunction()

# Fails naming the problems and the check's output (when there is one), or says that the check
# judged right.
function(hg_report_planted_check what problems text success)
  if(problems)
    list(JOIN problems "\n  " list)
    set(output "")
    if(NOT text STREQUAL "")
      set(output "\nIts output:\n${text}")
    endif()
    message(FATAL_ERROR "The ${what} is wrong:\n  ${list}${output}")
  endif()
  message(STATUS "${success}")
endfunction()
