# The test of CheckLinks.cmake: run on a copy of the model library's objects (links to them) with
# objects of its own planted beside them, it must fail and name every planted object that calls a
# function of a higher layer, and name none of the planted objects that call their own layer, a
# lower one, or an inline (weak) definition of a higher one.
# Run as: cmake -DCHECK=<CheckLinks.cmake> -DOBJECT_ROOT=<folder> -DCOPY=<folder> -DCXX=<compiler>
#         [-DNM=<nm>] -P TestLinkCheck.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${COPY}")
file(GLOB_RECURSE objects RELATIVE "${OBJECT_ROOT}" "${OBJECT_ROOT}/*.o")
foreach(object IN LISTS objects)
  get_filename_component(folder "${COPY}/${object}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(CREATE_LINK "${OBJECT_ROOT}/${object}" "${COPY}/${object}" SYMBOLIC)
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
set(refused "world/PlantedCallsDaylight.cpp.o" "noise/propagation/PlantedCallsFile.cpp.o"
            "core/PlantedCallsModel.cpp.o")
set(passed "PassedCallsModel" "PassedCallsInline")

set(sources "${COPY}/planted-sources")
list(LENGTH units count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET units ${i} unit)
  list(GET units ${j} text)
  string(REPLACE "|" ";" text "${text}")
  file(WRITE "${sources}/${unit}" "${text}")
  get_filename_component(folder "${COPY}/${unit}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND "${CXX}" -c "${sources}/${unit}" -o "${COPY}/${unit}.o"
                  RESULT_VARIABLE compiled ERROR_VARIABLE compile_error)
  if(NOT compiled EQUAL 0)
    message(FATAL_ERROR "The planted unit ${unit} does not compile:\n${compile_error}")
  endif()
endforeach()

set(nm_option "")
if(NM)
  set(nm_option "-DNM=${NM}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -DOBJECT_ROOT=${COPY} ${nm_option} -P "${CHECK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
set(problems "")
if(result EQUAL 0)
  list(APPEND problems "the check passed objects with planted upward calls")
endif()
foreach(object IN LISTS refused)
  string(FIND "${text}" "${object} (" at)
  if(at EQUAL -1)
    list(APPEND problems "the check does not name ${object}")
  endif()
endforeach()
foreach(named IN LISTS passed)
  string(FIND "${text}" "${named}" at)
  if(NOT at EQUAL -1)
    list(APPEND problems "the check names ${named}, which keeps to the layers")
  endif()
endforeach()
string(FIND "${text}" "refers to PlantedDaylightWork(), defined in daylight/PlantedDaylightWork.cpp.o" at)
if(at EQUAL -1)
  list(APPEND problems "the check does not name the called function and its object")
endif()
file(REMOVE_RECURSE "${COPY}")
if(problems)
  list(JOIN problems "\n  " list)
  message(FATAL_ERROR "The link check is wrong:\n  ${list}\nIts output:\n${text}")
endif()
message(STATUS "The link check refuses the planted upward calls and passes the rest")
