# The test of CheckLayers.cmake: run on a copy of the sources with upward includes planted in
# files of their own, it must fail and name every planted file, and name nothing else (the
# sources themselves keep to the layers, and the planted files that include their own folder or
# a folder below it pass).
# Run as: cmake -DCHECK=<CheckLayers.cmake> -DSOURCE_ROOT=<src> -DCOPY=<folder> -P TestLayerCheck.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/TestChecks.cmake")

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

function(plant_include file header)
  file(APPEND "${COPY}/${file}" "#include \"${header}\"\n")
endfunction()
hg_for_each_pair("${refused}" plant_include)
hg_for_each_pair("${passed}" plant_include)

hg_firsts_of_pairs("${refused}" refused_files)
hg_run_planted_check(CHECK "${CHECK}" ARGS -DSOURCE_ROOT=${COPY}
                     REFUSED ${refused_files}
                     PASSED "PassedScene" "PassedPrint" "PassedDaylight" "PassedApp"
                     TEXT text PROBLEMS problems)
list(LENGTH refused_files planted_count)
string(REGEX MATCHALL "\\) includes " offences "${text}")
list(LENGTH offences offence_count)
if(NOT offence_count EQUAL planted_count)
  list(APPEND problems "the check names ${offence_count} includes, ${planted_count} were planted")
endif()
file(REMOVE_RECURSE "${COPY}")
hg_report_planted_check("layer check" "${problems}" "${text}"
                        "The layer check refuses the planted upward includes and passes the rest")
