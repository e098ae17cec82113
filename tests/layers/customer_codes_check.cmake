# Fails when a source file of src/ or apps/ under ROOT compares a customer
# code itself: a call of the profile's is(), idNIs() or glIs() with a literal
# code, or a CustomerId / CustomIdN (or its Value, or a copy of either held by
# a context) compared with a literal.
# Only the profile (common/session/customer_profile.*) and each subsystem's
# customer_variants.* decide what a customer code changes; the rest of the
# code asks their named flags. PENDING names a file setting
# VELTO_CUSTOMER_CODE_PENDING: the files still to move, relative to ROOT; a
# listed file that no longer compares a code fails too, so the list only
# shrinks.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/pending_list.cmake)

set(VELTO_CUSTOMER_CODE_PENDING "")
if(PENDING)
  include("${PENDING}")
endif()

# A profile test whose argument holds a string literal, however wrapped
# (QStringLiteral("X"), a local q("X"), u"X"_s, "X").
set(_ask "(\\.|->)[ \t]*(is|id[1-6]Is|glIs)[ \t]*\\([^)]*\"")
# A code field compared with a literal, either way round.
# The profile's fields, and the copies of them that contexts and snapshots
# carry (customerId, customId6, customerCode ...).
set(_field "([Cc]ustomerId[1-6]?|[Cc]ustomId[1-6]|customerCode)(Value)?")
set(_raw1 "${_field}[ \t]*(==|!=)[ \t]*[A-Za-z0-9_:]*[ \t]*\\(?[ \t]*u?\"")
set(_raw2 "\"[^\"]*\"[ \t]*\\)?[ \t]*(==|!=)[ \t]*[A-Za-z0-9_.>:-]*${_field}([^A-Za-z0-9_]|$)")
set(_any "${_ask}|${_raw1}|${_raw2}")

file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/src/*.cpp" "${ROOT}/src/*.h" "${ROOT}/apps/*.cpp" "${ROOT}/apps/*.h")
list(SORT _files)

set(_errors "")
set(_pending_seen "")
foreach(rel ${_files})
  if(rel MATCHES "^src/common/session/customer_profile\\.(h|cpp)$" OR rel MATCHES "(^|/)customer_variants\\.(h|cpp)$")
    continue()
  endif()
  file(STRINGS "${ROOT}/${rel}" _hits REGEX "${_any}")
  set(_found 0)
  # Comment lines and a line's trailing comment do not count.
  foreach(line IN LISTS _hits)
    if(line MATCHES "^[ \t]*(//|\\*|/\\*)")
      continue()
    endif()
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "${_any}")
      string(STRIP "${code}" code)
      math(EXPR _found "${_found} + 1")
      set(_line_${_found} "${code}")
    endif()
  endforeach()
  velto_judge_file("${rel}" VELTO_CUSTOMER_CODE_PENDING "compares no customer code" "compares a customer code (give the subsystem's customer_variants.h a named flag for it)")
endforeach()
velto_judge_missing(VELTO_CUSTOMER_CODE_PENDING)

if(_errors)
  message(FATAL_ERROR "Customer codes compared outside the variant files:${_errors}")
endif()
