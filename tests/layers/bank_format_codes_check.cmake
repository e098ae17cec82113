# Fails when a source file of src/ or apps/ under ROOT compares a bank
# format code itself: the code (formatCode, or in the bank subsystem its
# local c, code or fmt_) compared with a literal, tested for a literal
# prefix, or looked up in a literal list.
# Only the format files (src/bankfile/catalogue/*) decide what a format
# does; the generic steps ask its BankFormat. PENDING names a file setting
# VELTO_BANK_FORMAT_PENDING: the files still to move, relative to ROOT; a
# listed file that no longer compares a code fails too, so the list only
# shrinks. COUNT set: prints the compares per file and passes.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/pending_list.cmake)

set(VELTO_BANK_FORMAT_PENDING "")
if(PENDING)
  include("${PENDING}")
endif()

# Each pattern is tried alone: the regex engine takes few groups at once.
set(_lit "[A-Za-z0-9_:]*[ \t]*\\(?[ \t]*u?\"[A-Z][A-Z0-9_-]*\"")
# Anywhere: the parameters' format code.
set(_everywhere
  "formatCode[ \t]*[=!]=[ \t]*${_lit}"
  "\"[A-Z][A-Z0-9_-]*\"[ \t]*\\)?[ \t]*[=!]=[ \t]*[A-Za-z0-9_.>-]*formatCode([^A-Za-z0-9_]|$)"
  "formatCode[ \t]*\\.[ \t]*(startsWith|left[ \t]*\\([ \t]*[0-9]+[ \t]*\\)[ \t]*==)[ \t]*\\(?[ \t]*${_lit}"
  "[A-Za-z]+In[ \t]*\\([ \t]*[A-Za-z0-9_.>-]*formatCode[ \t]*,")
# In the bank subsystem: its usual local names of the code too.
set(_local "([^A-Za-z0-9_.>]|^)(c|code|fmt_?)")
set(_in_bank
  "${_local}[ \t]*[=!]=[ \t]*${_lit}"
  "${_local}[ \t]*\\.[ \t]*(startsWith|left[ \t]*\\([ \t]*[0-9]+[ \t]*\\)[ \t]*==)[ \t]*\\(?[ \t]*${_lit}"
  "([^A-Za-z0-9_]|^)[A-Za-z]+In[ \t]*\\([ \t]*(c|code|fmt_?)[ \t]*,")

file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/src/*.cpp" "${ROOT}/src/*.h" "${ROOT}/apps/*.cpp" "${ROOT}/apps/*.h")
list(SORT _files)

set(_errors "")
set(_pending_seen "")
set(_total 0)
foreach(rel ${_files})
  if(rel MATCHES "^src/bankfile/catalogue/")
    continue()
  endif()
  set(_patterns ${_everywhere})
  if(rel MATCHES "^src/bankfile/")
    list(APPEND _patterns ${_in_bank})
  endif()
  file(STRINGS "${ROOT}/${rel}" _hits REGEX "\"[A-Z]")
  set(_found 0)
  # Comment lines and a line's trailing comment do not count.
  foreach(line IN LISTS _hits)
    if(line MATCHES "^[ \t]*(//|\\*|/\\*)")
      continue()
    endif()
    string(REGEX REPLACE "//.*$" "" code "${line}")
    foreach(pattern IN LISTS _patterns)
      if(code MATCHES "${pattern}")
        string(STRIP "${code}" code)
        math(EXPR _found "${_found} + 1")
        set(_line_${_found} "${code}")
        break()
      endif()
    endforeach()
  endforeach()
  if(COUNT)
    if(_found GREATER 0)
      message(STATUS "${_found} ${rel}")
      math(EXPR _total "${_total} + ${_found}")
    endif()
    continue()
  endif()
  velto_judge_file("${rel}" VELTO_BANK_FORMAT_PENDING "compares no format code" "compares a bank format code (ask the format's BankFormat instead)")
endforeach()
if(COUNT)
  message(STATUS "${_total} in all")
  return()
endif()
velto_judge_missing(VELTO_BANK_FORMAT_PENDING)

if(_errors)
  message(FATAL_ERROR "Bank format codes compared outside the format files:${_errors}")
endif()
