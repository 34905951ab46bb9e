# The test of PlanBatches.py: units planted in a folder of their own, each a case below, are
# planned with batches of three; the units a case says must be apart never share a batch, and the
# units it says may join do share one, in the order it says.
# Run as: cmake -DPLANNER=<PlanBatches.py> -DPYTHON=<python3> -DCTAGS=<ctags> -DCOPY=<folder>
#         -P TestBatchPlan.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${COPY}")

# Case (a folder), its units (name, then text with | for the semicolon), then "apart", "join", or
# "last" (they join, the first after the second).
set(cases
  # An overload in an anonymous namespace would win the other unit's call of Scale(1).
  "overload" "A.cpp" "namespace { int Scale(int v) { return v * 2| } }\nint UseA() { return Scale(1)| }\n"
             "B.cpp" "double Scale(double v)|\nint UseB() { return int(Scale(1))| }\n" apart
  "static" "A.cpp" "static int Half(int v) { return v / 2| }\nint UseA() { return Half(4)| }\n"
           "B.cpp" "int Half(long v)|\nint UseB() { return Half(4L)| }\n" apart
  "constant" "A.cpp" "namespace { constexpr double kTol = 1e-9| }\ndouble UseA() { return kTol| }\n"
             "B.cpp" "namespace { constexpr double kTol = 1e-6| }\ndouble UseB() { return kTol| }\n" apart
  "macro" "A.cpp" "#define LIMIT 3\nint UseA() { return LIMIT| }\n"
          "B.cpp" "constexpr int LIMIT_OF_B = 4|\nint LIMIT = 5|\n" apart
  # Both open a namespace whose names are not all known: the later one's headers would see the
  # earlier one's.
  "directive" "A.cpp" "#include <chrono>\nusing namespace std::chrono|\nlong UseA() { return hours(1).count()| }\n"
              "B.cpp" "#include <chrono>\nusing namespace std::chrono|\nlong UseB() { return hours(2).count()| }\n" apart
  # The names of a project namespace one unit opens would be seen by the other's call, or by a
  # header the other reads afterwards, unless the other opens it too after the same headers.
  "directivename" "A.cpp" "namespace tints { int Red()| }\nusing namespace tints|\nint UseA() { return Red()| }\n"
                  "B.cpp" "int Red(long v)|\nint UseB() { return Red(1)| }\n" apart
  "directiveheader" "A.cpp" "namespace hues { int Red()| }\nusing namespace hues|\nint UseA() { return Red()| }\n"
                    "B.cpp" "#include \"paint.h\"\nint UseB() { return Mix()| }\n" apart
  "samedirective" "A.cpp" "#include \"palette.h\"\nusing namespace palette|\nint UseA() { return Red()| }\n"
                  "B.cpp" "#include \"palette.h\"\nusing namespace palette|\nint UseB() { return Red() + 1| }\n" join
  "declaration" "A.cpp" "namespace colours { int Red()| }\nusing colours::Red|\nint UseA() { return Red()| }\n"
                "B.cpp" "namespace shades { using colours::Red| }\nusing shades::Red|\n" apart
  # One unit that opens a namespace joins a plain one, after it.
  "last" "A.cpp" "#include <chrono>\nusing namespace std::chrono|\nlong UseA() { return hours(1).count()| }\n"
         "B.cpp" "int Blue() { return 2| }\n" last
  # A header the other unit includes would see the name.
  "header" "A.cpp" "namespace { int Scale(int v) { return v * 2| } }\nint UseA() { return Scale(1)| }\n"
           "B.cpp" "#include \"scaling.h\"\nint UseB() { return 0| }\n" apart
  # A macro of a header one unit includes would replace the other unit's word.
  "headermacro" "A.cpp" "#include \"bounds.h\"\nint UseA() { return BOUND| }\n"
                "B.cpp" "int BOUND = 5|\nint UseB() { return BOUND| }\n" apart
  "samemacro" "A.cpp" "#include \"bounds.h\"\nint UseA() { return BOUND| }\n"
              "B.cpp" "#include \"bounds.h\"\nint UseB() { return BOUND + 1| }\n" join
  # A name brought in from a namespace would be seen by the other unit's call, or by a header the
  # other unit includes and the first had not.
  "brought" "A.cpp" "namespace shapes { int Area()| }\nnamespace { using shapes::Area| }\nint UseA() { return Area()| }\n"
            "B.cpp" "int Area(long v)|\nint UseB() { return Area(2L)| }\n" apart
  "broughtheader" "A.cpp" "namespace shapes { int Area()| }\nusing shapes::Area|\nint UseA() { return Area()| }\n"
                  "B.cpp" "#include \"area.h\"\nint UseB() { return Doubled()| }\n" apart
  "samebrought" "A.cpp" "#include \"area.h\"\nusing shapes::Area|\nint UseA() { return Area()| }\n"
                "B.cpp" "#include \"area.h\"\nusing shapes::Area|\nint UseB() { return Area() + 1| }\n" join
  "unguarded" "A.cpp" "#include \"area.h\"\nusing shapes::Area|\nint UseA() { return Area()| }\n"
              "B.cpp" "#include \"area.h\"\nusing shapes::Area|\nint UseB() { return Area() + 1| }\n" apart
  # Words of comments and strings name nothing; a number's digit separators are no quotes.
  "comment" "A.cpp" "namespace { int Scale(int v) { return v * 2| } }\nint UseA() { return Scale(1)| }\n"
            "B.cpp" "// Scale is not called here.\nconst char* UseB() { return \"Scale\"| }\n" join
  "number" "A.cpp" "namespace { int Scale(int v) { return v * 2| } }\nint UseA() { return Scale(1)| }\n"
           "B.cpp" "int UseB() { return 1'000 + Scale(1) + '\\''| }\n" apart
  # A guarded header read before a unit names anything is not read again for the other unit.
  "settled" "A.cpp" "#include \"scaling.h\"\nnamespace { int Scale(int v) { return v * 2| } }\nint UseA() { return Scale(1)| }\n"
            "B.cpp" "#include \"scaling.h\"\nint UseB() { return Twice()| }\n" join
  "early" "A.cpp" "namespace { int Scale(int v) { return v * 2| } }\n#include \"scaling.h\"\nint UseA() { return Scale(1)| }\n"
          "B.cpp" "#include \"scaling.h\"\nint UseB() { return Twice()| }\n" apart
  # A name qualified with a named scope is not looked up where the other unit keeps its names,
  # unless that is the named scope; the global scope's :: is no such scope.
  "qualified" "A.cpp" "#include \"scales.h\"\nnamespace { int Scale(int v) { return v * 2| } }\nint UseA() { return Scale(1)| }\n"
              "B.cpp" "#include \"scales.h\"\nint UseB() { return shapes::Scale(1) + Limit<2>::Scale| }\n" join
  "global" "A.cpp" "#include \"scales.h\"\nnamespace { int Scale(int v) { return v * 2| } }\nint UseA() { return Scale(1)| }\n"
           "B.cpp" "#include \"scales.h\"\nint UseB() { return ::Scale(1)| }\n" apart
  "greater" "A.cpp" "#include \"scales.h\"\nnamespace { int Scale(int v) { return v * 2| } }\nint UseA() { return Scale(1)| }\n"
            "B.cpp" "#include \"scales.h\"\nbool UseB(int x) { return x > ::Scale(1)| }\n" apart
  "named" "A.cpp" "#include \"scales.h\"\nnamespace shapes { namespace { int Scale(int v) { return v * 2| } } }\nint UseA() { return shapes::Scale(1)| }\n"
          "B.cpp" "#include \"scales.h\"\nint UseB() { return shapes::Scale(1)| }\n" apart
  # A namespace alias of the opened namespace is one of its names; the same alias joins.
  "namespacealias" "A.cpp" "namespace files { namespace io = std::filesystem| }\nusing namespace files|\nbool UseA() { return io::exists(\"a\")| }\n"
                   "B.cpp" "namespace io = std::chrono|\nlong UseB() { return io::hours(1).count()| }\n" apart
  "samealias" "A.cpp" "namespace io = std::filesystem|\nbool UseA() { return io::exists(\"a\")| }\n"
              "B.cpp" "namespace io = std::filesystem|\nbool UseB() { return io::exists(\"b\")| }\n" join
  # A member's name is looked up in its class, unless template arguments follow it.
  "member" "A.cpp" "#include \"gauge.h\"\nnamespace { int Scale(int v) { return v * 2| } }\nint UseA() { return Scale(1)| }\n"
           "B.cpp" "#include \"gauge.h\"\nint UseB(Gauge g, Gauge* p) { return g.Scale + p->Scale| }\n" join
  "membertemplate" "A.cpp" "#include \"gauge.h\"\nnamespace { template <int N> int Scale() { return N| } }\nint UseA() { return Scale<1>()| }\n"
                   "B.cpp" "#include \"gauge.h\"\ntemplate <class T> bool UseB(T t) { return t.Scale < 1| }\n" apart
  "enumerator" "A.cpp" "enum Shade { Dark, Light }|\nint UseA() { return Dark| }\n"
               "B.cpp" "int Dark = 2|\nint UseB() { return Dark| }\n" apart
  "separate" "A.cpp" "namespace { int Twice(int v) { return v * 2| } }\nint UseA() { return Twice(1)| }\n"
             "B.cpp" "namespace { int Thrice(int v) { return v * 3| } }\nint UseB() { return Thrice(1)| }\n" join
  "alias" "A.cpp" "namespace fs_like { struct Path {}| }\nusing Path = fs_like::Path|\nPath UseA() { return {}| }\n"
          "B.cpp" "namespace fs_like { struct Path {}| }\nusing Path = fs_like::Path|\nPath UseB() { return {}| }\n" join
  # A test framework's macro is called, not defined, by the units.
  "tests" "A.cpp" "namespace { TEST(Suite, One) {} }\n" "B.cpp" "namespace { TEST(Suite, Two) {} }\n" join)

set(root "${COPY}/units")
string(REPLACE "|" ";" scaling "inline double Scale(double v) { return v * 2| }\ninline int Twice() { return int(Scale(1))| }\n")
file(WRITE "${root}/header/scaling.h" "${scaling}")
string(REPLACE "|" ";" scales "#pragma once\nint Scale(long v)|\nnamespace shapes { int Scale(long v)| }\ntemplate <int N> struct Limit { static constexpr int Scale = N| }|\n")
foreach(folder IN ITEMS qualified global greater named)
  file(WRITE "${root}/${folder}/scales.h" "${scales}")
endforeach()
file(WRITE "${root}/directiveheader/paint.h" "#pragma once\nint Red(long v)\;\ninline int Mix() { return Red(1)\; }\n")
file(WRITE "${root}/samedirective/palette.h" "#pragma once\nnamespace palette { int Red()\; }\n")
foreach(folder IN ITEMS member membertemplate)
  file(WRITE "${root}/${folder}/gauge.h" "#pragma once\nstruct Gauge { int Scale\; }\;\n")
endforeach()
foreach(folder IN ITEMS settled early)
  file(WRITE "${root}/${folder}/scaling.h" "#pragma once\n${scaling}")
endforeach()
foreach(folder IN ITEMS headermacro samemacro)
  file(WRITE "${root}/${folder}/bounds.h" "#pragma once\n#define BOUND 3\n")
endforeach()
string(REPLACE "|" ";" area "namespace shapes { int Area()| }\nint Area(long v)|\ninline int Doubled() { return Area(2)| }\n")
foreach(folder IN ITEMS broughtheader samebrought)
  file(WRITE "${root}/${folder}/area.h" "#pragma once\n${area}")
endforeach()
# Without a guard the header is read again for the later unit, after the name is brought in.
file(WRITE "${root}/unguarded/area.h" "${area}")
set(names "")
set(checks "")
list(LENGTH cases count)
set(i 0)
while(i LESS count)
  list(GET cases ${i} folder)
  math(EXPR i "${i} + 1")
  set(case_units "")
  foreach(unused RANGE 1)
    list(GET cases ${i} unit)
    math(EXPR i "${i} + 1")
    list(GET cases ${i} text)
    math(EXPR i "${i} + 1")
    string(REPLACE "|" ";" text "${text}")
    file(WRITE "${root}/${folder}/${unit}" "${text}")
    list(APPEND names "${root}/${folder}/${unit}")
    list(APPEND case_units "${folder}/${unit}")
  endforeach()
  list(GET cases ${i} verdict)
  math(EXPR i "${i} + 1")
  list(JOIN case_units "," pair)
  list(APPEND checks "${pair},${verdict}")
endwhile()

list(JOIN names "\n" unit_lines)
file(WRITE "${COPY}/units.txt" "${unit_lines}\n")
file(WRITE "${COPY}/requests.txt" "${root}|${COPY}/units.txt|${COPY}/plan.txt\n")
execute_process(
  COMMAND "${PYTHON}" "${PLANNER}" --ctags "${CTAGS}" --size 3 --requests "${COPY}/requests.txt"
  RESULT_VARIABLE planned ERROR_VARIABLE plan_error)
if(NOT planned EQUAL 0)
  message(FATAL_ERROR "The planner failed:\n${plan_error}")
endif()
file(STRINGS "${COPY}/plan.txt" plan)
foreach(line IN LISTS plan)
  string(REGEX MATCH "^([^|]+)\\|([0-9]+)\\|(.+)$" unused "${line}")
  file(RELATIVE_PATH unit "${root}" "${CMAKE_MATCH_3}")
  set("batch_of_${unit}" "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
  list(APPEND planned_units "${unit}")
endforeach()

set(problems "")
foreach(check IN LISTS checks)
  string(REPLACE "," ";" check "${check}")
  list(GET check 0 first)
  list(GET check 1 second)
  list(GET check 2 verdict)
  if(NOT DEFINED "batch_of_${first}" OR NOT DEFINED "batch_of_${second}")
    list(APPEND problems "the plan leaves out ${first} or ${second}")
  elseif(verdict STREQUAL "apart" AND batch_of_${first} STREQUAL batch_of_${second})
    list(APPEND problems "${first} and ${second} share a batch")
  elseif(verdict MATCHES "join|last" AND NOT batch_of_${first} STREQUAL batch_of_${second})
    list(APPEND problems "${first} and ${second} are apart though nothing keeps them so")
  elseif(verdict STREQUAL "last")
    list(FIND planned_units "${first}" first_at)
    list(FIND planned_units "${second}" second_at)
    if(first_at LESS second_at)
      list(APPEND problems "${first} opens a namespace before ${second} in their batch")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${COPY}")
if(problems)
  list(JOIN problems "\n  " text)
  list(JOIN plan "\n" plan_text)
  message(FATAL_ERROR "The batch plan is wrong:\n  ${text}\nThe plan:\n${plan_text}")
endif()
message(STATUS "The batch plan keeps apart the units that would change each other")
