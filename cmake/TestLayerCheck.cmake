# The test of CheckLayers.cmake: run on a copy of the sources with upward includes planted in
# files of their own, it must fail and name every planted file, and name nothing else (the
# sources themselves keep to the layers, and the planted files that include their own folder or
# a folder below it pass).
# Run as: cmake -DCHECK=<CheckLayers.cmake> -DSOURCE_ROOT=<src> -DCOPY=<folder> -P TestLayerCheck.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${COPY}")
file(COPY "${SOURCE_ROOT}/" DESTINATION "${COPY}")

# Planted file, then the header it includes against the order.
set(refused
  "views/kit/PlantedKit.cpp" "views/catalogue/Agregats.h"
  "views/catalogue/PlantedCatalogue.cpp" "views/drawings/GDIPPlot.h"
  "views/drawings/PlantedDrawing.h" "views/inspector/GuideForm.h"
  "views/drawings/print2d/PlantedPrint.cpp" "views/dialogs/WindowKit.h"
  "views/inspector/PlantedInspector.cpp" "views/scene/SceneView.h"
  "views/dialogs/PlantedDialog.cpp" "factors/ui/MicRisk.h"
  "views/scene/PlantedScene.cpp" "daylight/ui/GapRayWindows.h"
  "daylight/ui/PlantedDaylight.cpp" "factors/ui/RiskFormUnit.h"
  "factors/ui/PlantedFactors.h" "app/main.h"
  "views/planted/PlantedNewFolder.cpp" "views/kit/WindowKit.h"
  "views/scene/PlantedIntoNewFolder.cpp" "views/planted/Unplaced.h"
  "world/PlantedModel.cpp" "views/kit/ProxyItem.h")
# Planted files whose includes keep to the order.
set(passed
  "views/scene/PassedScene.cpp" "views/dialogs/AllMicrofs.h"
  "views/scene/PassedScene.cpp" "views/scene/SceneView.h"
  "views/drawings/print2d/PassedPrint.cpp" "views/drawings/GDIPPlot.h"
  "views/drawings/print2d/PassedPrint.cpp" "views/kit/ProxyItem.h"
  "daylight/ui/PassedDaylight.cpp" "daylight/ui/Plot.h"
  "daylight/ui/PassedDaylight.cpp" "views/scene/SceneView.h"
  "app/dialogs/PassedApp.cpp" "factors/ui/MicRisk.h"
  "app/dialogs/PassedApp.cpp" "app/main.h")

function(plant pairs)
  list(LENGTH pairs count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET pairs ${i} file)
    list(GET pairs ${j} header)
    file(APPEND "${COPY}/${file}" "#include \"${header}\"\n")
  endforeach()
endfunction()
plant("${refused}")
plant("${passed}")

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_ROOT=${COPY} -P "${CHECK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
set(problems "")
if(result EQUAL 0)
  list(APPEND problems "the check passed a copy with planted upward includes")
endif()
list(LENGTH refused count)
math(EXPR last "${count} - 1")
set(planted_count 0)
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET refused ${i} file)
  list(GET refused ${j} header)
  string(FIND "${text}" "${file} (" at)
  if(at EQUAL -1)
    list(APPEND problems "the check does not name ${file} -> ${header}")
  endif()
  math(EXPR planted_count "${planted_count} + 1")
endforeach()
foreach(named IN ITEMS "PassedScene" "PassedPrint" "PassedDaylight" "PassedApp")
  string(FIND "${text}" "${named}" at)
  if(NOT at EQUAL -1)
    list(APPEND problems "the check names ${named}, which keeps to the order")
  endif()
endforeach()
string(REGEX MATCHALL "\\) includes " offences "${text}")
list(LENGTH offences offence_count)
if(NOT offence_count EQUAL planted_count)
  list(APPEND problems "the check names ${offence_count} includes, ${planted_count} were planted")
endif()
file(REMOVE_RECURSE "${COPY}")
if(problems)
  list(JOIN problems "\n  " list)
  message(FATAL_ERROR "The layer check is wrong:\n  ${list}\nIts output:\n${text}")
endif()
message(STATUS "The layer check refuses the planted upward includes and passes the rest")
