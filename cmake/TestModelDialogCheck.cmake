# The test of CheckModelDialogs.cmake: the planted sources of the fixture (a folder laid out as
# src/, with its own list) are compiled against the real platform headers into objects, one per
# unit and one for the batch file with the units it includes, and the check is run on them. It
# must fail and name every unlisted model object that reaches the desk, however the call is
# written (qualified, through the service, `using namespace`, a reference to the service, a
# namespace alias, platform::ShowingFailure, a view's dialog failure), and whichever service it
# reaches (the progress window, the main window, the event pump, the busy cursor, the wait notice,
# the person's feedback made by the model), a batch with its units, and the listed file that
# reaches nothing any more; and it must name nothing else (a listed file, a call in a comment or
# a string, a long operation that takes its command's feedback, the window and platform folders).
# Run as: cmake -DCHECK=<CheckModelDialogs.cmake> -DFIXTURE=<folder> -DSOURCE_ROOT=<src>
#         -DCOPY=<folder> -DCXX=<compiler> [-DNM=<nm>] -P TestModelDialogCheck.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/TestChecks.cmake")

file(REMOVE_RECURSE "${COPY}")
file(GLOB_RECURSE units RELATIVE "${FIXTURE}" "${FIXTURE}/*.cpp")
list(SORT units)
# A unit a batch includes is compiled within the batch only, as the build does.
set(batched "")
foreach(unit IN LISTS units)
  if(unit MATCHES "-batch-[0-9]+\\.cpp$")
    get_filename_component(folder "${unit}" DIRECTORY)
    file(STRINGS "${FIXTURE}/${unit}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" included "${line}")
      list(APPEND batched "${folder}/${included}")
    endforeach()
  endif()
endforeach()

# The units are compiled four at a time: the commands of one execute_process run side by side.
set(objects "")
set(compiling "")
function(compile_units)
  set(commands "")
  foreach(unit IN LISTS ARGN)
    list(APPEND commands COMMAND "${CXX}" -std=c++20 -I "${SOURCE_ROOT}" -c "${FIXTURE}/${unit}"
                                 -o "${COPY}/${unit}.o")
  endforeach()
  execute_process(${commands} RESULTS_VARIABLE results ERROR_VARIABLE compile_error)
  foreach(unit result IN ZIP_LISTS ARGN results)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "The planted unit ${unit} does not compile:\n${compile_error}")
    endif()
  endforeach()
endfunction()
foreach(unit IN LISTS units)
  if(unit IN_LIST batched)
    continue()
  endif()
  get_filename_component(folder "${COPY}/${unit}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  list(APPEND objects "${COPY}/${unit}.o")
  list(APPEND compiling "${unit}")
  list(LENGTH compiling waiting)
  if(waiting EQUAL 4)
    compile_units(${compiling})
    set(compiling "")
  endif()
endforeach()
if(compiling)
  compile_units(${compiling})
endif()
list(JOIN objects "\n" object_list_text)
file(WRITE "${COPY}/objects.txt" "${object_list_text}\n")

set(nm_option "")
if(NM)
  set(nm_option "-DNM=${NM}")
endif()
hg_run_planted_check(CHECK "${CHECK}" BARE_NAMES
                     ARGS -DOBJECT_ROOT=${COPY} -DOBJECT_LIST=${COPY}/objects.txt
                          -DLIST=${FIXTURE}/ModelDialogFiles.txt -DBATCH_ROOT=${FIXTURE} ${nm_option}
                     REFUSED "world/Qualified.cpp (1): platform::ShowMessage("
                             "exchange/ThroughTheService.cpp (1): platform::UI()"
                             "world/UsingNamespace.cpp (1): platform::ShowMessage("
                             "world/bodies/ThroughAReference.cpp (1): platform::UI()"
                             "noise/model/ThroughAnAlias.cpp (1): platform::AskYes("
                             "factors/ShowingFailure.cpp (1): platform::ShowMessage("
                             "world/ViewDialog.cpp (2)"
                             "noise/calculation/Progress.cpp (1): platform::UI()"
                             "world/fields/Saves.cpp (1): platform::MainWindow()"
                             "world/Events.cpp (1): platform::ProcessMessages("
                             "daylight/BusyCursor.cpp (2): platform::ScopedBusyCursor::"
                             "world/fields/WaitNotice.cpp (2): platform::ScopedWaitNotice::"
                             "noise/rooms/PersonFeedback.cpp ("
                             "world/hgcore-batch-1.cpp.o (1), one of world/BatchedQuiet.cpp, world/BatchedTells.cpp"
                             "noise/Gone.cpp"
                     PASSED "world/Listed.cpp" "world/Commented.cpp" "world/TakesFeedback.cpp"
                            "world/ui/Dialog.cpp" "app/Window.cpp" "platform/UserInteraction.cpp"
                     TEXT text PROBLEMS problems)
foreach(service "platform::ViewServices()" "platform::ReportViewDialogFailure(")
  string(FIND "${text}" "${service}" at)
  if(at EQUAL -1)
    list(APPEND problems "the check does not name the views' service ${service}")
  endif()
endforeach()
file(REMOVE_RECURSE "${COPY}")
hg_report_planted_check("model dialog check" "${problems}" "${text}"
                        "The model dialog check refuses every planted way of reaching the desk and passes the rest")
