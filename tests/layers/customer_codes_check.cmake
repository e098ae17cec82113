# Fails when a source file of src/ or apps/ under ROOT asks a customer code
# itself: a call of the profile's is(), idNIs() or glIs() with a literal
# code; a CustomerId / CustomIdN (or its Value, or a copy of either held by
# a context) compared with a literal; any read of the profile's code fields
# (CustomerId, CustomerIdValue, CustomIdN, CustomIdNValue, GlId); or a call
# of one of the profile's public named tests (the member functions that
# src/common/session/customer_profile.h declares before its private part,
# but those that load the profile).
# Only the profile (common/session/customer_profile.*) and each subsystem's
# customer_variants.* decide what a customer code changes; the rest of the
# code asks their named flags. PENDING names a file setting
# VELTO_CUSTOMER_CODE_PENDING: the files still to move, relative to ROOT; a
# listed file that no longer asks a code fails too, so the list only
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
# Any read or write of one of the profile's code fields.
set(_read "(\\.|->)[ \t]*(CustomerId|CustomerIdValue|CustomId[1-6]|CustomId[1-6]Value|GlId)([^A-Za-z0-9_]|$)")
# Each pattern is tried alone: the regex engine takes few groups at once.
set(_patterns "${_ask}" "${_raw1}" "${_raw2}" "${_read}")

# The profile's public named tests, by name.
set(_profile "${ROOT}/src/common/session/customer_profile.h")
set(_named "")
if(EXISTS "${_profile}")
  file(READ "${_profile}" _text)
  string(FIND "${_text}" "class CustomerProfile" _from)
  if(_from GREATER -1)
    string(SUBSTRING "${_text}" ${_from} -1 _text)
    string(FIND "${_text}" "private:" _to)
    if(_to GREATER -1)
      string(SUBSTRING "${_text}" 0 ${_to} _text)
    endif()
    string(REGEX MATCHALL "(bool|QString|void)[ \t]+[a-z][A-Za-z0-9_]*[ \t]*\\(" _decls "${_text}")
    foreach(decl IN LISTS _decls)
      string(REGEX REPLACE "^(bool|QString|void)[ \t]+([A-Za-z0-9_]+).*$" "\\2" _name "${decl}")
      if(NOT _name MATCHES "^(applyCustomRow|loadCustomRows|takeSettingsCode|takeFirstCustomerCode)$")
        list(APPEND _named "${_name}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES _named)
  endif()
endif()
# The lines worth a closer look: a literal, a code field, a named test.
set(_worth "[Cc]ustom|GlId|[iI]s[ \t]*\\(")
if(_named)
  list(JOIN _named "|" _names)
  list(APPEND _patterns "(\\.|->)[ \t]*(${_names})[ \t]*\\(")
  string(APPEND _worth "|(${_names})[ \t]*\\(")
endif()

file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/src/*.cpp" "${ROOT}/src/*.h" "${ROOT}/apps/*.cpp" "${ROOT}/apps/*.h")
list(SORT _files)

set(_errors "")
set(_pending_seen "")
foreach(rel ${_files})
  if(rel MATCHES "^src/common/session/customer_profile\\.(h|cpp)$" OR rel MATCHES "(^|/)customer_variants\\.(h|cpp)$")
    continue()
  endif()
  velto_scan_file("${rel}" "${_worth}" _patterns)
  velto_judge_file("${rel}" VELTO_CUSTOMER_CODE_PENDING "asks no customer code" "asks a customer code (give the subsystem's customer_variants.h a named flag for it)")
endforeach()
velto_judge_missing(VELTO_CUSTOMER_CODE_PENDING)

if(_errors)
  message(FATAL_ERROR "Customer codes asked outside the variant files:${_errors}")
endif()
