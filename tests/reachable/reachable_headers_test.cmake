# Runs the reachability check on made-up trees and compares its verdicts.
cmake_minimum_required(VERSION 3.25)

set(failures 0)
# check(<case> <expected: ok or a message part> <kept> <path=text>...)
# Each case is a fresh tree; every file of it is given as path=text, with
# "|" for a line break.
function(check name expect kept)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  foreach(spec ${ARGN})
    string(FIND "${spec}" "=" at)
    string(SUBSTRING "${spec}" 0 ${at} path)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${spec}" ${at} -1 text)
    string(REPLACE "|" "\n" text "${text}")
    file(WRITE "${root}/${path}" "${text}\n")
  endforeach()
  file(WRITE "${root}/kept.cmake" "set(kept_headers ${kept})\n")
  # The programs: the folder apps/ and the entry of a library they load.
  file(WRITE "${root}/roots.txt" "apps/\nsrc/loaded/entry.cpp\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DKEPT=${root}/kept.cmake -DROOTS=${root}/roots.txt -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(ok FALSE)
  if(expect STREQUAL "ok")
    if(rc EQUAL 0)
      set(ok TRUE)
    endif()
  elseif(NOT rc EQUAL 0)
    string(FIND "${err}" "${expect}" at)
    if(at GREATER -1)
      set(ok TRUE)
    endif()
  endif()
  if(NOT ok)
    message(SEND_ERROR "case ${name}: expected '${expect}', got rc=${rc}\n${err}")
  endif()
endfunction()

set(app "apps/main.cpp=#include \"a/a.h\"")
check(direct ok ""
      "${app}" "src/a/a.h=//" "src/a/a.cpp=#include \"a/a.h\"")
check(own_source_only "b/b.h: no program includes it" ""
      "${app}" "src/a/a.h=//" "src/b/b.h=//" "src/b/b.cpp=#include \"b/b.h\"")
check(through_source ok ""
      "${app}" "src/a/a.h=//" "src/a/a.cpp=#include \"a/a.h\"|#include \"b/b.h\"" "src/b/b.h=//")
check(through_header ok ""
      "${app}" "src/a/a.h=#include \"b/b.h\"" "src/b/b.h=#include \"c.h\"" "src/b/c.h=//")
check(relative_in_folder ok ""
      "${app}" "src/a/a.h=#include \"../b/b.h\"" "src/b/b.h=//")
check(test_only_includer "b/b.h: no program includes it" ""
      "${app}" "src/a/a.h=//" "src/b/b.h=//" "tests/b/b_test.cpp=#include \"b/b.h\"")
check(commented_include "b/b.h: no program includes it" ""
      "${app}" "src/a/a.h=// #include \"b/b.h\"" "src/b/b.h=//")
check(unreached_chain "c/c.h: no program includes it" ""
      "${app}" "src/a/a.h=//" "src/b/b.h=#include \"c/c.h\"" "src/c/c.h=//" "src/b/b.cpp=#include \"b/b.h\"")
check(loaded_library ok ""
      "${app}" "src/a/a.h=//" "src/loaded/entry.cpp=#include \"b/b.h\"" "src/b/b.h=//")
check(loaded_library_other_file "b/b.h: no program includes it" ""
      "${app}" "src/a/a.h=//" "src/loaded/other.cpp=#include \"b/b.h\"" "src/b/b.h=//")
# A source that defines what another header of its folder declares.
check(split_source ok ""
      "${app}" "src/a/a.h=//" "src/a/a_more.cpp=#include \"a/a.h\"|#include \"b/b.h\"" "src/b/b.h=//")
check(split_source_other_folder "b/b.h: no program includes it" ""
      "${app}" "src/a/a.h=//" "src/c/c_more.cpp=#include \"a/a.h\"|#include \"b/b.h\"" "src/b/b.h=//")
check(kept ok "b/b.h"
      "${app}" "src/a/a.h=//" "src/b/b.h=//")
check(kept_but_reached "a/a.h: on the kept list but a program includes it" "a/a.h"
      "${app}" "src/a/a.h=//")
check(kept_but_gone "z/z.h: on the kept list but not in src/" "z/z.h"
      "${app}" "src/a/a.h=//")
