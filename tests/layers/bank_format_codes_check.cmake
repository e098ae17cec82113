# Fails when a source file of src/ or apps/ under ROOT compares a bank
# format code itself: the code (formatCode, or in the bank subsystem its
# local c, code or fmt_ and the set-up's ctx.code) compared with a literal,
# tested for a literal prefix, looked up in a literal list, or asked of a
# list of literal codes kept as a QStringList (inline, or declared under a
# name in the same file).
# Only the format files (src/bankfile/catalogue/*) decide what a format
# does; the generic steps ask its BankFormat. COUNT set: prints the compares
# per file and passes.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/pending_list.cmake)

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
set(_setup_code "ctx[ \t]*\\.[ \t]*code")
set(_in_bank
  "${_local}[ \t]*[=!]=[ \t]*${_lit}"
  "${_local}[ \t]*\\.[ \t]*(startsWith|left[ \t]*\\([ \t]*[0-9]+[ \t]*\\)[ \t]*==)[ \t]*\\(?[ \t]*${_lit}"
  "${_setup_code}[ \t]*[=!]=[ \t]*${_lit}"
  "${_setup_code}[ \t]*\\.[ \t]*(startsWith|left[ \t]*\\([ \t]*[0-9]+[ \t]*\\)[ \t]*==)[ \t]*\\(?[ \t]*${_lit}"
  "([^A-Za-z0-9_]|^)[A-Za-z]+In[ \t]*\\([ \t]*(c|code|fmt_?)[ \t]*,")
# A list of literal codes asked whether it holds the code: written inline,
# or under a name declared in the file as a QStringList of literals.
set(_code_everywhere "[A-Za-z0-9_.>-]*formatCode")
set(_code_in_bank "([A-Za-z0-9_.>-]*formatCode|c|code|fmt_?|[A-Za-z0-9_.]*ctx[ \t]*\\.[ \t]*code)")
set(_contains "[ \t]*\\.[ \t]*contains[ \t]*\\([ \t]*")
set(_inline_list "(QStringList[ \t]*\\{|[A-Za-z]+List[ \t]*\\([ \t]*\\{)[^}]*\"[A-Z][^}]*\\}[ \t]*\\)?")

file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/src/*.cpp" "${ROOT}/src/*.h" "${ROOT}/apps/*.cpp" "${ROOT}/apps/*.h")
list(SORT _files)

set(_errors "")
set(_total 0)
foreach(rel ${_files})
  if(rel MATCHES "^src/bankfile/catalogue/")
    continue()
  endif()
  set(_patterns ${_everywhere})
  set(_code "${_code_everywhere}")
  if(rel MATCHES "^src/bankfile/")
    list(APPEND _patterns ${_in_bank})
    set(_code "${_code_in_bank}")
  endif()
  list(APPEND _patterns "${_inline_list}${_contains}${_code}[ \t]*\\)")
  file(STRINGS "${ROOT}/${rel}" _lists REGEX "QStringList[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*(=|\\{)[^\"]*\"[A-Z]")
  foreach(decl IN LISTS _lists)
    string(REGEX MATCH "QStringList[ \t]+([A-Za-z_][A-Za-z0-9_]*)" _m "${decl}")
    list(APPEND _patterns "([^A-Za-z0-9_]|^)${CMAKE_MATCH_1}${_contains}${_code}[ \t]*\\)")
  endforeach()
  velto_scan_file("${rel}" "\"[A-Z]|contains[ \t]*\\(" _patterns)
  if(COUNT)
    if(_found GREATER 0)
      message(STATUS "${_found} ${rel}")
      math(EXPR _total "${_total} + ${_found}")
    endif()
    continue()
  endif()
  if(_found GREATER 0)
    foreach(_i RANGE 1 ${_found})
      string(APPEND _errors "\n  ${rel}: compares a bank format code (ask the format's BankFormat instead): ${_line_${_i}}")
    endforeach()
  endif()
endforeach()
if(COUNT)
  message(STATUS "${_total} in all")
  return()
endif()

if(_errors)
  message(FATAL_ERROR "Bank format codes compared outside the format files:${_errors}")
endif()
