# Fails when an object file of the model library refers to a symbol that an object file of a
# higher layer defines (Layers.cmake): a model unit that calls a calculation, or a calculation
# that calls a file reader, links upward even where its includes keep to the layers (a member
# declared in a model header and defined in a calculation folder). Only strong definitions
# count: an inline function or a template instantiated in many units belongs to none of them.
# OBJECT_LIST names the library's objects, one path a line, as the build lists them at generate
# time; only those count (ModelObjects.cmake). Each lies under OBJECT_ROOT as <path under src/>.o,
# as CMake lays out a target's objects.
# Run as: cmake -DOBJECT_ROOT=<folder> -DOBJECT_LIST=<file> [-DNM=<nm>] -P CheckLinks.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/Layers.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/ModelObjects.cmake")

get_filename_component(OBJECT_ROOT "${OBJECT_ROOT}" ABSOLUTE)
if(NOT NM)
  find_program(NM NAMES nm REQUIRED)
endif()
get_filename_component(nm_folder "${NM}" DIRECTORY)
find_program(CXXFILT NAMES c++filt HINTS "${nm_folder}")

hg_listed_objects("${OBJECT_ROOT}" "${OBJECT_LIST}" objects)
set(layered_objects "")
foreach(object IN LISTS objects)
  string(REGEX REPLACE "\\.o$" "" source "${object}")
  layer_of("${source}" layer)
  # Generated units (the shipped tables) have no folder of their own and no layer.
  if(layer GREATER -1)
    list(APPEND layered_objects "${object}")
    set("layer_of_${object}" ${layer})
  endif()
endforeach()
if(NOT layered_objects)
  message(FATAL_ERROR "No object files of the known folders under ${OBJECT_ROOT}")
endif()

# The external symbols of every object, each line "<object>: [address] <type> <symbol>".
hg_object_symbol_lines("${NM}" "${OBJECT_ROOT}" "${layered_objects}" -g nm_lines)

set(line_pattern "^([^:]+\\.o): *[0-9a-fA-F]* ([A-Za-z]) (.+)$")
set(references "")
foreach(line IN LISTS nm_lines)
  if(NOT line MATCHES "${line_pattern}")
    continue()
  endif()
  set(object "${CMAKE_MATCH_1}")
  set(type "${CMAKE_MATCH_2}")
  set(symbol "${CMAKE_MATCH_3}")
  if(type MATCHES "^[TDBRGSC]$")
    set("definer_of_${symbol}" "${object}")
  elseif(type STREQUAL "U")
    list(APPEND references "${object}|${symbol}")
  endif()
endforeach()

set(offences "")
set(upward_symbols "")
foreach(reference IN LISTS references)
  string(REGEX MATCH "^([^|]+)\\|(.+)$" unused "${reference}")
  set(object "${CMAKE_MATCH_1}")
  set(symbol "${CMAKE_MATCH_2}")
  set(definer "${definer_of_${symbol}}")
  if(definer AND layer_of_${definer} GREATER layer_of_${object})
    list(APPEND offences "${object}|${symbol}|${definer}")
    list(APPEND upward_symbols "${symbol}")
  endif()
endforeach()

if(NOT offences)
  list(LENGTH layered_objects object_count)
  message(STATUS "No object refers to a symbol of a higher layer (${object_count} objects)")
  return()
endif()

# Readable names for the message, all in one call of the demangler.
list(REMOVE_DUPLICATES upward_symbols)
list(LENGTH upward_symbols symbol_count)
if(CXXFILT)
  execute_process(COMMAND "${CXXFILT}" ${upward_symbols} OUTPUT_VARIABLE readable_text
                  RESULT_VARIABLE filt_result)
  string(REGEX REPLACE ";" "\\\\;" readable_text "${readable_text}")
  string(REGEX REPLACE "\n$" "" readable_text "${readable_text}")
  string(REGEX REPLACE "\n" ";" readable_names "${readable_text}")
  list(LENGTH readable_names readable_count)
  if(filt_result EQUAL 0 AND readable_count EQUAL symbol_count)
    foreach(symbol readable IN ZIP_LISTS upward_symbols readable_names)
      set("readable_${symbol}" "${readable}")
    endforeach()
  endif()
endif()

set(lines "")
foreach(offence IN LISTS offences)
  string(REGEX MATCH "^([^|]+)\\|([^|]+)\\|(.+)$" unused "${offence}")
  set(object "${CMAKE_MATCH_1}")
  set(symbol "${CMAKE_MATCH_2}")
  set(definer "${CMAKE_MATCH_3}")
  set(name "${symbol}")
  if(DEFINED "readable_${symbol}")
    set(name "${readable_${symbol}}")
  endif()
  list(GET layer_names ${layer_of_${object}} own_name)
  list(GET layer_names ${layer_of_${definer}} their_name)
  list(APPEND lines "${object} (${own_name}) refers to ${name}, defined in ${definer} (${their_name})")
endforeach()
list(JOIN lines "\n  " text)
message(FATAL_ERROR "${symbol_count} symbols linked against the layers:\n  ${text}")
