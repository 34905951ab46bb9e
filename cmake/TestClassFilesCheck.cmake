# The test of CheckClassFiles.cmake: run on a copy of the sources with planted files that hold
# members of a class, it must fail and name each planted file its class's header does not name,
# and name nothing else (the sources themselves pass; a file the header names, the header's own
# source and a file that only calls a class's function pass).
# Run as: cmake -DCHECK=<CheckClassFiles.cmake> -DSOURCE_ROOT=<src> -DCOPY=<folder> -P TestClassFilesCheck.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/TestChecks.cmake")

file(REMOVE_RECURSE "${COPY}")
file(COPY "${SOURCE_ROOT}/" DESTINATION "${COPY}")

# Planted file, then its text.
set(planted
  "world/bodies/PlantedBodyPart.cpp" "#include \"world/bodies/Body.h\"\nvoid TBody::PlantedMember() {}\n"
  "world/PlantedSplit.h" "// The class's steps are in PlantedSplitNamed.cpp.\nclass TPlantedSplit {\n int Own()\;\n int Named()\;\n int Unnamed()\;\n}\;\n"
  "world/PlantedSplit.cpp" "#include \"world/PlantedSplit.h\"\nint TPlantedSplit::Own() { return 0\; }\n"
  "world/PlantedSplitNamed.cpp" "#include \"world/PlantedSplit.h\"\nint TPlantedSplit::Named() { return 1\; }\n"
  "world/PlantedSplitUnnamed.cpp" "#include \"world/PlantedSplit.h\"\nint\nTPlantedSplit::Unnamed() { return 2\; }\n"
  "world/PlantedCaller.cpp" "#include \"world/bodies/Body.h\"\nconst int kCalled = TBody::Count(1)\;\nvoid Call() {\n  TBody::Count(2)\;\n}\n")

function(plant_file file text)
  file(WRITE "${COPY}/${file}" "${text}")
endfunction()
hg_for_each_pair("${planted}" plant_file)

set(refused "world/bodies/PlantedBodyPart.cpp" "world/PlantedSplitUnnamed.cpp")
hg_run_planted_check(CHECK "${CHECK}" ARGS -DSOURCE_ROOT=${COPY}
                     REFUSED ${refused}
                     PASSED "PlantedSplit.cpp" "PlantedSplitNamed" "PlantedCaller"
                     TEXT text PROBLEMS problems)
list(LENGTH refused planted_count)
string(REGEX MATCHALL "\\) is not named in " offences "${text}")
list(LENGTH offences offence_count)
if(NOT offence_count EQUAL planted_count)
  list(APPEND problems "the check names ${offence_count} files, ${planted_count} were planted")
endif()
file(REMOVE_RECURSE "${COPY}")
hg_report_planted_check("class files check" "${problems}" "${text}"
                        "The class files check refuses the planted files their header does not name and passes the rest")
