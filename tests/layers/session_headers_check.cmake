# Fails when a header of a core library under ROOT names the logon's whole
# Session (a parameter, a member, a forward declaration) or includes its
# header: a service takes the small contexts the session hands out (see
# common/session/session_context.h), and only the forms libraries, the
# programs and the session's own header take the Session itself.
# The libraries come from LAYERS, the folder of the build's library lists
# (one <library>.cmake each, setting LAYER and the library's FILES); a
# header of a widgets library, or of no library, is not judged.
# PENDING names a file setting VELTO_SESSION_HEADER_PENDING: the headers
# still to move, relative to ROOT; a listed header that no longer names the
# Session fails too, so the list only shrinks.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/pending_list.cmake)

set(VELTO_SESSION_HEADER_PENDING "")
if(PENDING)
  include("${PENDING}")
endif()

set(_own "src/common/session/session.h")
set(_name "(^|[^A-Za-z0-9_])Session([^A-Za-z0-9_]|$)")
set(_include "^[ \t]*#[ \t]*include[ \t]*[\"<]common/session/session[.]h[\">]")

file(GLOB _lists "${LAYERS}/*.cmake")
set(_headers "")
foreach(list_file ${_lists})
  unset(LAYER)
  unset(FILES)
  include("${list_file}")
  if(NOT LAYER STREQUAL "core")
    continue()
  endif()
  foreach(f ${FILES})
    if(f MATCHES "[.]h$")
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      list(APPEND _headers "${rel}")
    endif()
  endforeach()
endforeach()
if(NOT _headers)
  message(FATAL_ERROR "No core library header found in ${LAYERS}")
endif()
list(REMOVE_DUPLICATES _headers)
list(SORT _headers)

set(_session_patterns "${_name}" "${_include}")
set(_errors "")
set(_pending_seen "")
foreach(rel ${_headers})
  if(rel STREQUAL _own)
    continue()
  endif()
  velto_scan_file("${rel}" "Session|session[.]h" _session_patterns)
  velto_judge_file("${rel}" VELTO_SESSION_HEADER_PENDING "names no Session" "takes the whole Session (take the contexts it uses from common/session/session_context.h)")
endforeach()
velto_judge_missing(VELTO_SESSION_HEADER_PENDING)

if(_errors)
  message(FATAL_ERROR "Core headers taking the Session:${_errors}")
endif()
