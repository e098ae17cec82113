# Fails when a library other than the widgets-side ones below is not a core
# library. LAYERS: "lib=layer,lib=layer,...".
cmake_minimum_required(VERSION 3.25)

# The widgets side: the platform's widgets, the report engine's layout and
# painting, and every folder's forms library.
set(widgets_libraries
  velto_ui velto_ui_data velto_report
  velto_common_forms
  # report copies per company and period: over the report engine
  velto_common_report
  # the editions: the forms in which each program differs, chosen at its start
  velto_edition velto_edition_strict velto_edition_older)

string(REPLACE "," ";" pairs "${LAYERS}")
set(errors "")
set(seen "")
foreach(p ${pairs})
  if(NOT p MATCHES "^([A-Za-z0-9_]+)=(.*)$")
    list(APPEND errors "malformed entry '${p}'")
    continue()
  endif()
  set(lib "${CMAKE_MATCH_1}")
  set(layer "${CMAKE_MATCH_2}")
  list(APPEND seen ${lib})
  if(lib MATCHES "_forms$" OR lib IN_LIST widgets_libraries)
    continue()
  endif()
  if(NOT layer STREQUAL "core")
    list(APPEND errors "${lib} is a ${layer} library: only forms libraries and the listed ones may be")
  endif()
endforeach()
# The subsystems made core must stay in the build under their names.
foreach(lib velto_ui_core velto_report_core velto_common velto_setup velto_employee velto_payrules velto_leave velto_payengine
            velto_statutory velto_shell velto_newyear velto_payrun velto_payimport velto_payeditor velto_dbupgrade)
  if(NOT lib IN_LIST seen)
    list(APPEND errors "${lib} is not built")
  endif()
endforeach()
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "Libraries on the wrong layer:\n  ${text}")
endif()
