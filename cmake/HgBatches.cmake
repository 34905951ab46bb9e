# Batches: a few units of one folder are compiled together as one unit, which reads the standard,
# Qt, GoogleTest and the model's headers once for the batch instead of once for each unit
# (reading headers is over half of a unit's time).
#
# PlanBatches.py decides which units may share a batch: only units whose own names (anonymous
# namespaces, static functions, macros, types) the others and their headers never mention, with
# at most one unit that opens namespaces at namespace scope, placed last, so that joining them
# changes nothing a unit compiles to. The plan is made anew
# whenever a unit changes (what was read of the unchanged units is kept).
#
# A batch holds units of one folder only, so that a batch's object lies where the units' objects
# would lie (CMakeFiles/<target>.dir/<folder>/<target>-batch-<n>.cpp.o) and the link check finds
# its layer from its path: a model unit never shares a batch with a calculation unit.
#
# The batch files include their units by a path relative to the batch file, so that every clone
# of the project writes the same batches and the shared build cache serves a clone at another
# path. A unit with settings of its own (include folders or definitions of that unit alone) is
# compiled alone, and so is a unit marked HG_COMPILED_ALONE (a source property), whose object a
# check must find as its own. HG_BATCHES=OFF compiles every unit alone, as a check that each unit
# includes what it uses.

option(HG_BATCHES "Compile the units of a folder in batches" ON)
set(HG_BATCH_SIZE 10 CACHE STRING "The most units in one batch")
if(HG_BATCHES)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  find_program(HG_CTAGS NAMES ctags-universal universal-ctags ctags REQUIRED)
endif()
set(HG_PLAN_BATCHES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/PlanBatches.py")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${HG_PLAN_BATCHES_SCRIPT}")
# The plan is made once every target has named its units: at the end of this folder's file.
cmake_language(DEFER CALL hg_plan_batches)

# hg_batch_units(TARGET ROOT): compiles the .cpp sources of TARGET that lie under ROOT in batches
# of at most HG_BATCH_SIZE units of one folder. Call it in the folder that defines TARGET, after
# every source of TARGET is added. The batches of every target are planned together at the end of
# the configuration (one run of the planner).
function(hg_batch_units TARGET ROOT)
  if(NOT HG_BATCHES)
    return()
  endif()
  get_target_property(sources ${TARGET} SOURCES)
  set(units "")
  foreach(source IN LISTS sources)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH rel "${ROOT}" "${source}")
    if(NOT source MATCHES "\\.cpp$" OR rel MATCHES "^\\.\\./" OR NOT EXISTS "${source}")
      continue()
    endif()
    get_source_file_property(own_includes "${source}" INCLUDE_DIRECTORIES)
    get_source_file_property(own_definitions "${source}" COMPILE_DEFINITIONS)
    get_source_file_property(alone "${source}" HG_COMPILED_ALONE)
    if(NOT own_includes AND NOT own_definitions AND NOT alone)
      list(APPEND units "${source}")
    endif()
  endforeach()
  if(NOT units)
    return()
  endif()
  set(plan_dir "${CMAKE_BINARY_DIR}/CMakeFiles/hg-batches")
  list(JOIN units "\n" unit_lines)
  file(CONFIGURE OUTPUT "${plan_dir}/${TARGET}-units.txt" CONTENT "${unit_lines}\n" @ONLY)
  # A unit's edit may give it a name another unit of its batch mentions: plan again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${units})
  set_property(GLOBAL APPEND PROPERTY HG_BATCHED_TARGETS
    "${TARGET}|${ROOT}|${CMAKE_CURRENT_SOURCE_DIR}|${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# Plans the batches of every target named to hg_batch_units and gives each target its batches.
function(hg_plan_batches)
  get_property(targets GLOBAL PROPERTY HG_BATCHED_TARGETS)
  if(NOT targets)
    return()
  endif()
  set(plan_dir "${CMAKE_BINARY_DIR}/CMakeFiles/hg-batches")
  set(requests "")
  foreach(entry IN LISTS targets)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 root)
    string(APPEND requests "${root}|${plan_dir}/${target}-units.txt|${plan_dir}/${target}-plan.txt\n")
  endforeach()
  file(WRITE "${plan_dir}/requests.txt" "${requests}")
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" "${HG_PLAN_BATCHES_SCRIPT}" --ctags "${HG_CTAGS}"
            --size ${HG_BATCH_SIZE} --requests "${plan_dir}/requests.txt"
            --cache "${plan_dir}/units-read.json" --include-dir "${CMAKE_SOURCE_DIR}/src"
            --include-dir "${CMAKE_SOURCE_DIR}/tests" --include-dir "${CMAKE_SOURCE_DIR}"
    RESULT_VARIABLE planned ERROR_VARIABLE plan_error)
  if(NOT planned EQUAL 0)
    message(FATAL_ERROR "The batches could not be planned:\n${plan_error}")
  endif()
  foreach(entry IN LISTS targets)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 2 source_dir)
    list(GET entry 3 binary_dir)
    hg_give_batches(${target} "${source_dir}" "${binary_dir}" "${plan_dir}/${target}-plan.txt")
  endforeach()
endfunction()

# Writes the batch files of TARGET's plan under BINARY_DIR and compiles them instead of the units.
function(hg_give_batches TARGET SOURCE_DIR BINARY_DIR PLAN_FILE)
  file(STRINGS "${PLAN_FILE}" plan)
  set(batches "")
  set(batched_units "")
  foreach(line IN LISTS plan)
    string(REGEX MATCH "^([^|]+)\\|([0-9]+)\\|(.+)$" unused "${line}")
    set(batch_dir "${BINARY_DIR}/${CMAKE_MATCH_1}")
    set(batch_file "${batch_dir}/${TARGET}-batch-${CMAKE_MATCH_2}.cpp")
    set(unit "${CMAKE_MATCH_3}")
    if(NOT batch_file IN_LIST batches)
      list(APPEND batches "${batch_file}")
      set("text_${batch_file}" "// Units of ${CMAKE_MATCH_1}/ compiled together (cmake/HgBatches.cmake).\n")
    endif()
    file(RELATIVE_PATH include_path "${batch_dir}" "${unit}")
    string(APPEND "text_${batch_file}" "#include \"${include_path}\"\n")
    list(APPEND batched_units "${unit}")
  endforeach()
  foreach(batch_file IN LISTS batches)
    # Written only when it changes, so that planning again does not rebuild every batch.
    file(CONFIGURE OUTPUT "${batch_file}" CONTENT "${text_${batch_file}}" @ONLY)
  endforeach()
  set_source_files_properties(${batched_units} DIRECTORY "${SOURCE_DIR}"
    PROPERTIES HEADER_FILE_ONLY ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC takes a unit included by a batch for a header and warns of each class whose member
    # uses the unit's anonymous namespace, which is right for a unit.
    set_source_files_properties(${batches} DIRECTORY "${SOURCE_DIR}"
      PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  target_sources(${TARGET} PRIVATE ${batches})
endfunction()
