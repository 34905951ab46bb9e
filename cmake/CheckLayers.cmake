# Fails when a source or header includes a header of a higher layer, or when model code includes
# a window. From the ground up: platform; core; the model (world, world/bodies, noise/model);
# the calculations (noise/calculation, noise/propagation, noise/emission, noise/rooms, daylight,
# factors); the files (project, exchange); the windows. A file may include its own layer and the layers below it.
#
# The windows have an order of their own, from the ground up: the window kit (views/kit), the
# reference catalogue (views/catalogue), the drawing sheets (views/drawings), the object tree and
# its sheets (views/inspector), the dialogs (views/dialogs), the scene windows (views/scene), the
# windows of the subsystems (every ui/ folder) and the main window (app). A window file may
# include its own folder and the window folders below it: one subsystem's ui/ folder does not
# include another's.
# Run as: cmake -DSOURCE_ROOT=<src> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/Layers.cmake")
set(window_layer 5)

# The place of a window path in the windows' order (0 the lowest) and its folder.
function(window_rank_of path out_rank out_folder)
  if(path MATCHES "^views/kit/")
    set(rank 0)
  elseif(path MATCHES "^views/catalogue/")
    set(rank 1)
  elseif(path MATCHES "^views/drawings/")
    set(rank 2)
  elseif(path MATCHES "^views/inspector/")
    set(rank 3)
  elseif(path MATCHES "^views/dialogs/")
    set(rank 4)
  elseif(path MATCHES "^views/scene/")
    set(rank 5)
  elseif(path MATCHES "(^|/)ui/")
    set(rank 6)
  elseif(path MATCHES "^app/")
    set(rank 7)
  else()
    # A window folder the order does not know yet: it may include nothing of another window
    # folder, and nothing may include it, until it is given its place.
    set(rank -1)
  endif()
  if(rank EQUAL 6)
    string(REGEX MATCH "^(.*/)?ui/" folder "${path}")
  elseif(rank EQUAL 7)
    set(folder "app/")
  else()
    string(REGEX MATCH "^views/[^/]+/" folder "${path}")
  endif()
  set(${out_rank} ${rank} PARENT_SCOPE)
  set(${out_folder} "${folder}" PARENT_SCOPE)
endfunction()

set(window_names "the window kit" "the catalogue" "the drawing sheets" "the object tree"
    "the dialogs" "the scene windows" "a subsystem's windows" "the main window")

# Whether a window file (own rank and folder) may include a window header.
function(window_include_allowed own_rank own_folder header out)
  window_rank_of("${header}" their_rank their_folder)
  if("${their_folder}" STREQUAL "${own_folder}" OR (their_rank GREATER -1 AND their_rank LESS own_rank))
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(window_name rank folder out)
  if(rank EQUAL -1)
    set(name "a window folder without a place")
  else()
    list(GET window_names ${rank} name)
  endif()
  set(${out} "${name}, ${folder}" PARENT_SCOPE)
endfunction()


file(GLOB_RECURSE files "${SOURCE_ROOT}/*.h" "${SOURCE_ROOT}/*.cpp")
set(offenders "")
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel "${SOURCE_ROOT}" "${f}")
  layer_of("${rel}" own)
  if(own EQUAL -1)
    continue()
  endif()
  if(own EQUAL window_layer)
    window_rank_of("${rel}" own_rank own_folder)
  endif()
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    layer_of("${header}" theirs)
    if(theirs GREATER own)
      list(GET layer_names ${own} own_name)
      list(GET layer_names ${theirs} their_name)
      list(APPEND offenders "${rel} (${own_name}) includes ${header} (${their_name})")
    elseif(own EQUAL window_layer AND theirs EQUAL window_layer)
      window_include_allowed(${own_rank} "${own_folder}" "${header}" allowed)
      if(NOT allowed)
        window_rank_of("${header}" their_rank their_folder)
        window_name(${own_rank} "${own_folder}" own_name)
        window_name(${their_rank} "${their_folder}" their_name)
        list(APPEND offenders "${rel} (${own_name}) includes ${header} (${their_name})")
      endif()
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
message(STATUS "Every include keeps to the layers")
