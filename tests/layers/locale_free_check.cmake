# Fails when a source of the byte-exact writers under ROOT (the bank files
# and the CPF Board's files: src/bankfile and src/cpf) formats through a
# locale: a QLocale other than the C locale, or a "%L" argument. A bank or
# the Board reads these files byte by byte; a thousands separator or a
# decimal comma from the machine's settings would change what they are
# paid. The writers use the locale-free formatters (common/values, the
# bank text routines) only.
cmake_minimum_required(VERSION 3.25)

set(_locale "QLocale")
set(_c_locale "QLocale::c\\(\\)|QLocale\\(QLocale::C\\)")
set(_percent_l "%L[0-9]")

file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/src/bankfile/*.cpp" "${ROOT}/src/bankfile/*.h"
     "${ROOT}/src/cpf/*.cpp" "${ROOT}/src/cpf/*.h")
list(SORT _files)

set(_errors "")
foreach(rel ${_files})
  file(STRINGS "${ROOT}/${rel}" _hits REGEX "${_locale}|${_percent_l}")
  foreach(line IN LISTS _hits)
    if(line MATCHES "^[ \t]*(//|\\*|/\\*)")
      continue()
    endif()
    string(REGEX REPLACE "//.*$" "" code "${line}")
    string(REGEX REPLACE "${_c_locale}" "" rest "${code}")
    if(rest MATCHES "${_locale}" OR code MATCHES "${_percent_l}")
      string(STRIP "${code}" code)
      string(APPEND _errors "\n  ${rel}: formats through a locale (use the locale-free formatters): ${code}")
    endif()
  endforeach()
endforeach()

if(_errors)
  message(FATAL_ERROR "Byte-exact writers formatting through a locale:${_errors}")
endif()
