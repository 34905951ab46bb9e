# The test of CheckModelDialogs.cmake: run on a folder of planted sources, it must fail and name
# the message, the question and the field saving planted in unlisted model files and the listed
# file that shows nothing any more, and name nothing else (a listed file, a call in a comment, a
# progress step, a window folder, the platform folder that implements the calls).
# Run as: cmake -DCHECK=<CheckModelDialogs.cmake> -DFIXTURE=<folder> -P TestModelDialogCheck.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/TestChecks.cmake")

hg_run_planted_check(CHECK "${CHECK}" ARGS "-DSOURCE_ROOT=${FIXTURE}" BARE_NAMES
                     REFUSED "world/Planted.cpp (1)" "exchange/Asks.cpp (1)" "world/fields/Saves.cpp (1)"
                             "noise/Gone.cpp"
                     PASSED "world/Listed.cpp" "world/Commented.cpp" "world/Progress.cpp"
                            "world/ui/Dialog.cpp" "app/Window.cpp" "platform/UserInteraction.cpp"
                     TEXT text PROBLEMS problems)
hg_report_planted_check("model dialog check" "${problems}" "${text}"
                        "The model dialog check refuses the planted calls and passes the rest")
