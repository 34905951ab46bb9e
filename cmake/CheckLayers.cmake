# Fails when a source or header includes a header of a higher layer, or when model code includes
# a window. From the ground up: platform; core; the model (world, world/bodies, noise/model);
# the calculations (noise/propagation, noise/emission, noise/rooms, daylight, factors); the files
# (project, exchange); the windows (app, views and every ui/ folder). A file may include its own
# layer and the layers below it.
# Run as: cmake -DSOURCE_ROOT=<src> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

# The layer of a path relative to src/ (a file or an included header); -1 for a path outside
# the known folders (system and library headers).
function(layer_of path out)
  if(path MATCHES "^(app|views)/" OR path MATCHES "(^|/)ui/")
    set(layer 5)
  elseif(path MATCHES "^(project|exchange)/")
    set(layer 4)
  elseif(path MATCHES "^(noise/propagation|noise/emission|noise/rooms|daylight|factors)/")
    set(layer 3)
  elseif(path MATCHES "^(world|noise/model)/")
    set(layer 2)
  elseif(path MATCHES "^core/")
    set(layer 1)
  elseif(path MATCHES "^platform/")
    set(layer 0)
  else()
    set(layer -1)
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

set(layer_names platform core model calculations files windows)

# Includes that break the rules today; each entry is "file -> header".
set(known_exceptions
  # The world owns records and managers that the daylight and factor subsystems declare (a
  # room's light type, a window's daylight sectors, the insolation, air-dispersion and EMI
  # managers); their declarations belong in the model, as those subsystems are built.
  "world/ArchitectDelete.cpp -> factors/InsolationLib.h"
  "world/ArchitectInsolation.cpp -> factors/InsolationLib.h"
  "world/ArchitectLifecycle.cpp -> factors/EMILib.h"
  "world/ArchitectLifecycle.cpp -> factors/InsolationLib.h"
  "world/ArchitectLifecycle.cpp -> factors/ONDLib.h"
  "world/bodies/Body.h -> daylight/KEOSector.h"
  "world/bodies/BodySections.cpp -> daylight/KEOSector.h"
  "world/bodies/FloorSnapshots.cpp -> factors/InsolationLib.h"
  "world/bodies/InteriorSupport.cpp -> factors/InsolationLib.h"
  "world/bodies/Room.h -> daylight/KEOLib.h"
  "world/bodies/Room.h -> daylight/GapRays.h"
  "world/Architect.h -> daylight/GapRays.h"
  "world/bodies/RoomWall.cpp -> factors/InsolationLib.h"
)

file(GLOB_RECURSE files "${SOURCE_ROOT}/*.h" "${SOURCE_ROOT}/*.cpp")
set(offenders "")
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel "${SOURCE_ROOT}" "${f}")
  layer_of("${rel}" own)
  if(own EQUAL -1 OR own EQUAL 5)
    continue()
  endif()
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    layer_of("${header}" theirs)
    if(theirs GREATER own AND NOT "${rel} -> ${header}" IN_LIST known_exceptions)
      list(GET layer_names ${own} own_name)
      list(GET layer_names ${theirs} their_name)
      list(APPEND offenders "${rel} (${own_name}) includes ${header} (${their_name})")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
message(STATUS "Every include keeps to the layers")
