# The test of CheckLinks.cmake: run on a copy of the model library's objects (links to them) with
# objects of its own planted beside them, it must fail and name every planted object that calls a
# function of a higher layer, and name none of the planted objects that call their own layer, a
# lower one, or an inline (weak) definition of a higher one. An object left in the folder that the
# library no longer lists (its source moved or removed) does not count, however it calls.
# Run as: cmake -DCHECK=<CheckLinks.cmake> -DOBJECT_ROOT=<folder> -DOBJECT_LIST=<file>
#         -DCOPY=<folder> -DCXX=<compiler> [-DNM=<nm>] -P TestLinkCheck.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/TestChecks.cmake")

file(REMOVE_RECURSE "${COPY}")
file(STRINGS "${OBJECT_LIST}" listed_objects)
set(copied_objects "")
foreach(path IN LISTS listed_objects)
  file(RELATIVE_PATH object "${OBJECT_ROOT}" "${path}")
  get_filename_component(folder "${COPY}/${object}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(CREATE_LINK "${path}" "${COPY}/${object}" SYMBOLIC)
  list(APPEND copied_objects "${COPY}/${object}")
endforeach()

# Planted unit (its path under src/), then its text, with | for the semicolon that would split the
# list.
set(units
  "daylight/PlantedDaylightWork.cpp"
    "void PlantedDaylightWork() {}\n__attribute__((weak)) void PlantedInlineDaylightWork() {}\n"
  "exchange/PlantedFileWork.cpp" "void PlantedFileWork() {}\n"
  "world/PlantedModelWork.cpp" "void PlantedModelWork() {}\n"
  "world/PlantedCallsDaylight.cpp"
    "void PlantedDaylightWork()|\nvoid PlantedCallsDaylight() { PlantedDaylightWork()| }\n"
  "noise/propagation/PlantedCallsFile.cpp"
    "void PlantedFileWork()|\nvoid PlantedCallsFile() { PlantedFileWork()| }\n"
  "core/PlantedCallsModel.cpp"
    "void PlantedModelWork()|\nvoid PlantedCallsModel() { PlantedModelWork()| }\n"
  "world/PassedCallsModel.cpp"
    "void PlantedModelWork()|\nvoid PassedCallsModel() { PlantedModelWork()| }\n"
  "daylight/PassedCallsModel.cpp"
    "void PlantedModelWork()|\nvoid PassedCallsModelFromAbove() { PlantedModelWork()| }\n"
  "world/PassedCallsInline.cpp"
    "void PlantedInlineDaylightWork()|\nvoid PassedCallsInline() { PlantedInlineDaylightWork()| }\n")
# Planted like the others but left out of the library's list, as a moved source's object is.
set(unlisted
  "world/UnlistedCallsDaylight.cpp"
    "void PlantedDaylightWork()|\nvoid UnlistedCallsDaylight() { PlantedDaylightWork()| }\n")
set(refused "world/PlantedCallsDaylight.cpp.o" "noise/propagation/PlantedCallsFile.cpp.o"
            "core/PlantedCallsModel.cpp.o")
set(passed "PassedCallsModel" "PassedCallsInline" "UnlistedCallsDaylight")

set(sources "${COPY}/planted-sources")
function(plant_unit unit text)
  string(REPLACE "|" ";" text "${text}")
  file(WRITE "${sources}/${unit}" "${text}")
  get_filename_component(folder "${COPY}/${unit}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND "${CXX}" -c "${sources}/${unit}" -o "${COPY}/${unit}.o"
                  RESULT_VARIABLE compiled ERROR_VARIABLE compile_error)
  if(NOT compiled EQUAL 0)
    message(FATAL_ERROR "The planted unit ${unit} does not compile:\n${compile_error}")
  endif()
endfunction()
hg_for_each_pair("${units}" plant_unit)
hg_for_each_pair("${unlisted}" plant_unit)

hg_firsts_of_pairs("${units}" planted_units)
foreach(unit IN LISTS planted_units)
  list(APPEND copied_objects "${COPY}/${unit}.o")
endforeach()
list(JOIN copied_objects "\n" copy_list_text)
set(copy_list "${COPY}/objects.txt")
file(WRITE "${copy_list}" "${copy_list_text}\n")

set(nm_option "")
if(NM)
  set(nm_option "-DNM=${NM}")
endif()
hg_run_planted_check(CHECK "${CHECK}" ARGS -DOBJECT_ROOT=${COPY} -DOBJECT_LIST=${copy_list} ${nm_option}
                     REFUSED ${refused} PASSED ${passed} TEXT text PROBLEMS problems)
string(FIND "${text}" "refers to PlantedDaylightWork(), defined in daylight/PlantedDaylightWork.cpp.o" at)
if(at EQUAL -1)
  list(APPEND problems "the check does not name the called function and its object")
endif()
file(REMOVE_RECURSE "${COPY}")
hg_report_planted_check("link check" "${problems}" "${text}"
                        "The link check refuses the planted upward calls and passes the rest")
