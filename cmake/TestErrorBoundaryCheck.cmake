# The test of CheckErrorBoundaries.cmake: run on a folder of planted sources, it must fail and name
# the catch-all in an unlisted file, the catch of std::exception that does not throw again and
# the listed file that holds no catch, and name nothing else (a listed boundary, a catch that
# throws again, a catch of one kind of failure).
# Run as: cmake -DCHECK=<CheckErrorBoundaries.cmake> -DFIXTURE=<folder> -P TestErrorBoundaryCheck.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/TestChecks.cmake")

hg_run_planted_check(CHECK "${CHECK}" ARGS "-DSOURCE_ROOT=${FIXTURE}" BARE_NAMES
                     REFUSED "world/Planted.cpp" "noise/StdException.cpp" "world/Gone.cpp"
                     PASSED "app/Listed.cpp" "world/Rethrows.cpp" "world/Specific.cpp"
                     TEXT text PROBLEMS problems)
hg_report_planted_check("boundary check" "${problems}" "${text}"
                        "The boundary check refuses the planted catches and passes the rest")
