# Fails when model code reaches the desk outside the listed files: an object of the model library
# that refers to a service through which code shows, asks or lets the person act while it runs.
# A model operation returns what happened (its outcome, the failures recorded in its context, the
# questions that arise as data), and a long one takes the feedback of the command that started it
# (platform/Feedback.h: its progress and stop, the events let run, its messages and questions);
# the commands of the window folders (app, views, the ui/ subfolders) ask, tell and show.
#
# The check reads what the compiler made, not how the source spells it: the undefined symbols of
# each object (nm), so that every way of writing a call counts the same (qualified, through
# `using namespace`, a namespace alias or a reference to the service, inside a template such as
# platform::ShowingFailure) and a call in a comment or a string does not. The desk's services:
# - the messages and questions of platform/UserInteraction.h (ShowMessage, AskYes, InputQuery,
#   ChooseFieldBuildOption, AskFileName);
# - the service itself, platform::UI(), through which the progress window, the pauses and every
#   dialog are reached (its members are called through the interface, so the service is the one
#   symbol such a call leaves), and the event pump platform::ProcessMessages;
# - the busy cursor and the wait notice (platform::ScopedBusyCursor, platform::ScopedWaitNotice);
# - the main window's services, platform::MainWindow() (its report, the object tree, the field
#   saving, the colour schemes, the selection's steps);
# - the views' dialogs, platform::ViewServices() and platform::ReportViewDialogFailure.
# The person's feedback made in model code (platform::PersonFeedback) reaches them too. The
# platform folder, which implements them, and the window folders are not read.
#
# A listed file (LIST, ModelDialogFiles.txt) may reach them: the build compiles each listed file
# alone, so that its object is its own. A listed file whose object reaches none any more fails
# too, so that the list only shrinks. The units of a batch (HgBatches.cmake) share its object: an
# offending batch is named with its units, read from the batch's source under BATCH_ROOT.
#
# OBJECT_LIST names the library's objects, one path a line, as the build lists them; each lies
# under OBJECT_ROOT as <path under src/>.o.
# Run as: cmake -DOBJECT_ROOT=<folder> -DOBJECT_LIST=<file> -DLIST=<file> [-DBATCH_ROOT=<folder>]
#         [-DNM=<nm>] -P CheckModelDialogs.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/ListedFiles.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/ModelObjects.cmake")
hg_read_listed_files("${LIST}" "the model files that may reach the desk" listed)

get_filename_component(OBJECT_ROOT "${OBJECT_ROOT}" ABSOLUTE)
if(NOT NM)
  find_program(NM NAMES nm REQUIRED)
endif()

# The services, as nm writes their names demangled.
set(desk_services
  "^platform::(ShowMessage|AskYes|InputQuery|ChooseFieldBuildOption|AskFileName|ProcessMessages|ReportViewDialogFailure)\\("
  "^platform::(UI|MainWindow|ViewServices)\\(\\)$"
  "^platform::(ScopedBusyCursor|ScopedWaitNotice|LongWork)::")

# The model's objects, the platform's and any window folder's aside.
hg_listed_objects("${OBJECT_ROOT}" "${OBJECT_LIST}" listed_objects)
set(objects "")
foreach(object IN LISTS listed_objects)
  if(object MATCHES "^(platform|app|views)/" OR object MATCHES "(^|/)ui/")
    continue()
  endif()
  list(APPEND objects "${object}")
endforeach()
if(NOT objects)
  message(FATAL_ERROR "No object files of the model under ${OBJECT_ROOT}")
endif()

# The undefined symbols of every object, demangled, each line "<object>: U <symbol>".
hg_object_symbol_lines("${NM}" "${OBJECT_ROOT}" "${objects}" "-C;--undefined-only" nm_lines)

set(reaching "")
foreach(line IN LISTS nm_lines)
  if(NOT line MATCHES "^([^:]+\\.o): +U (.+)$")
    continue()
  endif()
  set(object "${CMAKE_MATCH_1}")
  set(symbol "${CMAKE_MATCH_2}")
  foreach(service IN LISTS desk_services)
    if(symbol MATCHES "${service}")
      if(NOT DEFINED "services_of_${object}")
        list(APPEND reaching "${object}")
        set("services_of_${object}" "")
      endif()
      list(APPEND "services_of_${object}" "${symbol}")
      break()
    endif()
  endforeach()
endforeach()

# The units an object holds: its own source, or the units its batch includes.
function(units_of object out)
  string(REGEX REPLACE "\\.o$" "" source "${object}")
  get_filename_component(folder "${source}" DIRECTORY)
  set(units "${source}")
  if(source MATCHES "-batch-[0-9]+\\.cpp$" AND BATCH_ROOT AND EXISTS "${BATCH_ROOT}/${source}")
    file(STRINGS "${BATCH_ROOT}/${source}" includes REGEX "^#include \"")
    set(units "")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" included "${line}")
      get_filename_component(name "${included}" NAME)
      list(APPEND units "${folder}/${name}")
    endforeach()
  endif()
  set(${out} "${units}" PARENT_SCOPE)
endfunction()

set(offenders "")
set(holding "")
set(total 0)
set(outside 0)
foreach(object IN LISTS reaching)
  set(services "${services_of_${object}}")
  list(REMOVE_DUPLICATES services)
  list(LENGTH services count)
  math(EXPR total "${total} + ${count}")
  units_of("${object}" units)
  list(LENGTH units unit_count)
  if(unit_count EQUAL 1 AND units IN_LIST listed)
    list(APPEND holding "${units}")
    continue()
  endif()
  math(EXPR outside "${outside} + ${count}")
  list(JOIN units ", " unit_text)
  list(JOIN services ", " service_text)
  if(unit_count EQUAL 1)
    list(APPEND offenders "${unit_text} (${count}): ${service_text}")
  else()
    list(APPEND offenders "${object} (${count}), one of ${unit_text}: ${service_text}")
  endif()
endforeach()

string(CONCAT outside_caption "Model code reaches the desk outside the listed files (let the operation "
                               "return what happened, or take the feedback of its command)")
hg_refuse_unlisted("${LIST}" "${listed}" "${holding}" "${offenders}" "${outside_caption}"
  "Listed but reaching the desk no more (take them off the list)")
list(LENGTH listed files_listed)
list(LENGTH objects object_count)
message(STATUS "Model code reaches the desk only in the ${files_listed} listed files "
               "(${total} services, ${object_count} objects read)")
