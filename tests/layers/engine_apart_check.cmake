# Fails when a source of the pay engine under ROOT (src/payengine) includes
# a header of what stands on the engine: the run drivers and run-kind
# services (src/payrun), the imports (src/payimport), the pay-record editor
# (src/payeditor), or any form (a forms/ folder or a header named for a
# form class, T followed by a capital). The engine computes one employee
# for whichever of them calls it; a reach back up ties it to one caller.
cmake_minimum_required(VERSION 3.25)

set(_above "^[ \t]*#[ \t]*include[ \t]*[\"<](payrun|payimport|payeditor)/")
set(_form "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?(forms/[^\">]*|T[A-Z][^/\">]*[.]h)[\">]")

file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/src/payengine/*.cpp" "${ROOT}/src/payengine/*.h")
list(SORT _files)

set(_errors "")
foreach(rel ${_files})
  file(STRINGS "${ROOT}/${rel}" _includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS _includes)
    if(line MATCHES "${_above}")
      string(APPEND _errors "\n  ${rel}: includes a header of the ${CMAKE_MATCH_1} folder, which stands on the engine: ${line}")
    elseif(line MATCHES "${_form}")
      string(APPEND _errors "\n  ${rel}: includes a form header: ${line}")
    endif()
  endforeach()
endforeach()

if(_errors)
  message(FATAL_ERROR "The pay engine reaching up to its callers:${_errors}")
endif()
