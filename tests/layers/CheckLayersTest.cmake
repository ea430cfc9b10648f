# cmake -DCHECKER=<CheckLayers.cmake> -DWORK=<scratch folder> -P CheckLayersTest.cmake
#
# The layer check over small planted trees: a clean tree passes, and each planted use of a
# later folder fails the check with its own line.

cmake_minimum_required(VERSION 3.25)

if(NOT CHECKER OR NOT WORK)
  message(FATAL_ERROR "CHECKER and WORK must be set")
endif()
# Trees of this run's own, so that two runs of the suite in one build folder never meet.
string(RANDOM LENGTH 12 run)
set(WORK "${WORK}/${run}")

# A tree that keeps the layers: a, b, c, c/d in that order; the app and the tests may use
# anything, a commented include or library name is no use.
function(write_clean_tree root)
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/CMakeLists.txt" "project(x)\nset(TARVO_FOLDERS\n  a\n  b # the second\n  c\n  c/d\n  print\n)\n")
  file(WRITE "${root}/src/a/CMakeLists.txt" "tarvo_library(tarvo_a SOURCES A.cpp DEPS Qt6::Core)\n")
  file(WRITE "${root}/src/a/A.h" "#pragma once\n#include <QString>\n#include \"platform/text/Money.h\"\n")
  file(WRITE "${root}/src/a/A.cpp" "#include \"a/A.h\"\n// #include \"b/B.h\" is not needed\n")
  file(WRITE "${root}/src/b/CMakeLists.txt" "tarvo_library(tarvo_b SOURCES B.cpp\n  DEPS tarvo_a) # not tarvo_c\n")
  file(WRITE "${root}/src/b/B.cpp" "#include \"b/B.h\"\n  #  include \"a/A.h\"\n")
  file(WRITE "${root}/src/c/CMakeLists.txt" "add_library(tarvo_c STATIC C.cpp)\ntarget_link_libraries(tarvo_c tarvo_b)\n")
  file(WRITE "${root}/src/c/C.h" "#include \"b/B.h\"\n")
  file(WRITE "${root}/src/c/d/CMakeLists.txt" "tarvo_library(tarvo_c_d SOURCES D.cpp DEPS tarvo_c tarvo_a)\n")
  file(WRITE "${root}/src/c/d/D.h" "#include \"c/C.h\"\n#include \"c/d/Other.h\"\n")
  file(WRITE "${root}/src/app/Main.cpp" "#include \"c/d/D.h\"\n")
  file(WRITE "${root}/tests/a/CMakeLists.txt" "tarvo_test(test_a SOURCES ATest.cpp DEPS tarvo_c_d)\n")
  file(WRITE "${root}/tests/a/ATest.cpp" "#include \"c/d/D.h\"\n")
endfunction()

set(failures 0)
set(n 0)

# check_case(<name> <file to add to, relative to the tree, or ""> <text appended> <expected breach lines...>)
function(check_case name file plant)
  set(expected ${ARGN})
  math(EXPR n "${n} + 1")
  set(n ${n} PARENT_SCOPE)
  set(root "${WORK}/tree${n}")
  write_clean_tree("${root}")
  if(file)
    file(APPEND "${root}/${file}" "${plant}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${root}" -P "${CHECKER}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}")
  string(REGEX MATCHALL "[^\n]* comes after [^\n]*" found "${out}")
  list(LENGTH expected want)
  set(failed 0)
  if(want EQUAL 0)
    if(NOT rc EQUAL 0 OR found OR NOT out MATCHES "No folder uses a later one\\.")
      message("FAIL ${name}: expected a pass, got rc ${rc}:\n${out}")
      set(failed 1)
    endif()
  else()
    if(rc EQUAL 0)
      message("FAIL ${name}: the check passed with a planted use:\n${out}")
      set(failed 1)
    endif()
    if(NOT "${found}" STREQUAL "${expected}")
      message("FAIL ${name}: expected lines\n  ${expected}\ngot\n  ${found}")
      set(failed 1)
    endif()
    if(NOT out MATCHES "${want} use\\(s\\) of a later folder")
      message("FAIL ${name}: no closing count of ${want} in:\n${out}")
      set(failed 1)
    endif()
  endif()
  if(failed)
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

check_case("clean tree" "" "")
check_case("include of a later folder" src/a/A.h "#include \"b/B.h\"\n"
           "src/a/A.h includes b/B.h (b comes after a)")
check_case("include with spaces" src/b/B.cpp "  #   include \"c/C.h\" // trailing\n"
           "src/b/B.cpp includes c/C.h (c comes after b)")
check_case("a folder's later child" src/c/C.h "#include \"c/d/D.h\"\n"
           "src/c/C.h includes c/d/D.h (c/d comes after c)")
check_case("link of a later folder" src/a/CMakeLists.txt "target_link_libraries(tarvo_a PUBLIC tarvo_c_d)\n"
           "src/a/CMakeLists.txt links tarvo_c_d (c/d comes after a)")
check_case("two uses in one file" src/b/CMakeLists.txt "tarvo_library(tarvo_b2 SOURCES X.cpp DEPS tarvo_c\n  tarvo_c_d)\n"
           "src/b/CMakeLists.txt links tarvo_c (c comes after b)"
           "src/b/CMakeLists.txt links tarvo_c_d (c/d comes after b)")

file(REMOVE_RECURSE "${WORK}")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failure(s)")
endif()
message("Every case held.")
