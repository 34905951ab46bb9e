# Fails when model code shows a message or asks the person something outside the listed files.
# A model operation returns what happened (its outcome, the failures recorded in its context, the
# questions that arise as data); the commands of the window folders (app, views, the ui/
# subfolders) ask and tell. The calls counted are the messages and questions of
# platform/UserInteraction.h (ShowMessage, AskYes, AskYesNo, AskYesNoCancel, InputQuery,
# ChooseFieldBuildOption, AskFileName) and the main window's field saving and colour-scheme
# choice (SaveDelone, ResaveThisDelone, QueryColorSheme, ChooseColorSheme). The platform folder,
# which implements them, is not counted. Such a call may stand in model code only in the files
# the list names (ModelDialogFiles.txt in the source folder); a listed file that holds no such
# call any more fails too, so that the list only shrinks.
# Run as: cmake -DSOURCE_ROOT=<src> -P CheckModelDialogs.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/ListedFiles.cmake")
set(list_file "${SOURCE_ROOT}/ModelDialogFiles.txt")
hg_read_listed_files("${list_file}" "the model files that may talk to the person" listed)

set(space "[ \t\r\n]*")
set(free_calls "platform${space}::${space}(ShowMessage|AskYes|InputQuery|ChooseFieldBuildOption|AskFileName)")
set(service_calls "UI${space}\\(${space}\\)${space}(\\.|->)${space}(ShowMessage|AskYesNo|AskYesNoCancel|InputQuery|ChooseFieldBuildOption|AskFileName)")
set(window_calls "MainWindow${space}\\(${space}\\)${space}(\\.|->)${space}(SaveDelone|ResaveThisDelone|QueryColorSheme|ChooseColorSheme)")
set(call_pattern "(${free_calls}|${service_calls}|${window_calls})${space}\\(")

file(GLOB_RECURSE files "${SOURCE_ROOT}/*.h" "${SOURCE_ROOT}/*.cpp")
list(SORT files)
set(offenders "")
set(holding "")
set(total 0)
set(outside 0)
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel "${SOURCE_ROOT}" "${f}")
  if(rel MATCHES "^(app|views|platform)/" OR rel MATCHES "(^|/)ui/")
    continue()
  endif()
  file(READ "${f}" text)
  # Line comments name these calls too ("asks through platform::AskYes(...)"): drop them.
  string(REGEX REPLACE "//[^\n]*" "" code "${text}")
  string(REGEX MATCHALL "${call_pattern}" calls "${code}")
  list(LENGTH calls count)
  if(count GREATER 0)
    math(EXPR total "${total} + ${count}")
    list(APPEND holding "${rel}")
    if(NOT rel IN_LIST listed)
      math(EXPR outside "${outside} + ${count}")
      list(APPEND offenders "${rel} (${count})")
    endif()
  endif()
endforeach()

string(CONCAT outside_caption "Model code shows a message or asks a question outside the listed files "
                               "(let the operation return it and the command tell or ask)")
hg_refuse_unlisted("${list_file}" "${listed}" "${holding}" "${offenders}" "${outside_caption}"
  "Listed but showing and asking nothing any more (take them off the list)")
list(LENGTH listed files_listed)
message(STATUS "Model code shows and asks only in the ${files_listed} listed files (${total} calls)")
