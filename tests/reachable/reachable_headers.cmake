# Lists the headers of src/ that the programs never include and fails when
# one of them is not on the kept list, or when the kept list names a header
# that is missing or is reached after all (an entry outlives its reason).
#
#   cmake -DROOT=<tree> -DKEPT=<file setting kept_headers> -DROOTS=<file> -P reachable_headers.cmake
#
# ROOTS lists the programs' own files, one path (relative to the tree) a
# line: the sources of the executables and of the libraries they load by
# name; a path ending in "/" stands for every file under that folder. A
# header is reached when one of those files includes it, directly or
# through headers that are reached. A reached header brings in the source
# of the same name beside it, and whatever that source includes. A source
# without a header of its own (a unit that defines what another header of
# its folder declares) is reached once it includes a reached header of its
# own folder.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT KEPT OR NOT ROOTS)
  message(FATAL_ERROR "ROOT, KEPT and ROOTS are required")
endif()
set(kept_headers "")
include("${KEPT}")

file(GLOB_RECURSE _all RELATIVE "${ROOT}"
     "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/apps/*.h" "${ROOT}/apps/*.cpp")
list(SORT _all)

# Quoted includes of each file, resolved as the compiler finds them: beside
# the including file first, then from src/ and apps/ (the include roots).
foreach(f ${_all})
  string(MAKE_C_IDENTIFIER "${f}" _id)
  set(_edges "")
  file(STRINGS "${ROOT}/${f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(_dir "${f}" DIRECTORY)
  foreach(line ${_lines})
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(_inc "${CMAKE_MATCH_1}")
    foreach(_cand "${_dir}/${_inc}" "src/${_inc}" "apps/${_inc}")
      cmake_path(NORMAL_PATH _cand)
      if(_cand IN_LIST _all)
        list(APPEND _edges "${_cand}")
        break()
      endif()
    endforeach()
  endforeach()
  set(_inc_${_id} "${_edges}")
endforeach()

set(_reached "")
set(_todo "")
file(STRINGS "${ROOTS}" _roots)
foreach(r ${_roots})
  if(r MATCHES "/$")
    foreach(f ${_all})
      string(FIND "${f}" "${r}" _at)
      if(_at EQUAL 0)
        list(APPEND _todo "${f}")
      endif()
    endforeach()
  elseif(r IN_LIST _all)
    list(APPEND _todo "${r}")
  endif()
endforeach()
if(NOT _todo)
  message(FATAL_ERROR "None of the programs' files listed in ${ROOTS} is in the tree")
endif()

# Follows the includes (and a header's own source) from the files on _todo.
macro(_velto_follow)
  while(_todo)
    list(POP_FRONT _todo _f)
    if(_f IN_LIST _reached)
      continue()
    endif()
    list(APPEND _reached "${_f}")
    string(MAKE_C_IDENTIFIER "${_f}" _fid)
    list(APPEND _todo ${_inc_${_fid}})
    if(_f MATCHES "^(.*)[.]h$")
      set(_own "${CMAKE_MATCH_1}.cpp")
      if(_own IN_LIST _all)
        list(APPEND _todo "${_own}")
      endif()
    endif()
  endwhile()
endmacro()

_velto_follow()
set(_grew TRUE)
while(_grew)
  set(_grew FALSE)
  foreach(f ${_all})
    if(NOT f MATCHES "^src/(.*)[.]cpp$" OR f IN_LIST _reached)
      continue()
    endif()
    string(REGEX REPLACE "[.]cpp$" ".h" _own "${f}")
    if(_own IN_LIST _all)
      continue()
    endif()
    get_filename_component(_dir "${f}" DIRECTORY)
    string(MAKE_C_IDENTIFIER "${f}" _id)
    foreach(h ${_inc_${_id}})
      get_filename_component(_hdir "${h}" DIRECTORY)
      if(_hdir STREQUAL _dir AND h IN_LIST _reached)
        list(APPEND _todo "${f}")
        _velto_follow()
        set(_grew TRUE)
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

set(_errors "")
foreach(f ${_all})
  if(f MATCHES "^src/.*[.]h$" AND NOT f IN_LIST _reached)
    string(REGEX REPLACE "^src/" "" _name "${f}")
    if(NOT _name IN_LIST kept_headers)
      list(APPEND _errors "${_name}: no program includes it")
    endif()
  endif()
endforeach()
foreach(k ${kept_headers})
  if(NOT "src/${k}" IN_LIST _all)
    list(APPEND _errors "${k}: on the kept list but not in src/")
  elseif("src/${k}" IN_LIST _reached)
    list(APPEND _errors "${k}: on the kept list but a program includes it: take it off the list")
  endif()
endforeach()
if(_errors)
  list(JOIN _errors "\n  " _text)
  message(FATAL_ERROR "Headers that the programs do not reach:\n  ${_text}\n"
                      "Wire each where its user reaches it, delete it, or keep it on the list with the reason.")
endif()
message(STATUS "Every header of src/ is reached by a program or kept for tests")
