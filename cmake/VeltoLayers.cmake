# Libraries and their layers.
#
#   velto_library(<name> <folder>
#                 LAYER core|widgets
#                 [DEPS lib...]          linked PUBLIC: velto libraries and outside targets
#                 [PRIVATE_DEPS lib...]  linked PRIVATE
#                 [FLAT]                 only the folder's own files, not its subfolders
#                 [EXCLUDE path...]      files or subfolders (relative to the folder, regular
#                                        expressions) left out
#                 [FILES path...])       only these files (relative to the folder, wildcards)
#
# <folder> is relative to src/. Sources are globbed (*.cpp, *.h), so a new
# unit needs no edit here. A core library links Qt Core only; a widgets
# library also gets Qt Gui and Widgets. The rules, checked when the library
# is built (the build fails on a breach):
#   - a file includes project headers only of its own library and of the
#     velto libraries it depends on (directly or through them), so a lower
#     layer cannot include a higher one;
#   - a core library includes no header of Qt Gui, Widgets, PrintSupport,
#     Charts or OpenGLWidgets, and depends on no widgets library nor on those
#     Qt modules (checked at configure time);
#   - a core library does not call the program-wide prompt, session or
#     settings (ui::prompt(), activeSession(), settings()): a service takes
#     its Prompt&, its contexts and the settings it reads as parameters.
#     VELTO_PROGRAM_EDGE_FILES lists the files that may (relative to src/).

# The singletons' own definitions.
set(VELTO_PROGRAM_EDGE_FILES
  platform/ui/prompt.h
  platform/ui/prompt.cpp
  common/session.h
  common/session.cpp
  common/settings_file.h
  common/settings_file.cpp)
# Core files allowed to read the installed settings themselves: none; the
# core takes its settings from the caller.
set(VELTO_SETTINGS_READER_FILES "")
set(VELTO_QT_WIDGET_MODULES Gui Widgets PrintSupport Charts OpenGLWidgets)

# The class headers (QDialog, QPixmap, ...) a core library may not include,
# listed once per configure from the Qt installation itself.
function(_velto_forbidden_headers out)
  set(_names "")
  get_target_property(_inc Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  set(_roots "")
  foreach(d ${_inc})
    get_filename_component(_p "${d}" DIRECTORY)
    list(APPEND _roots "${_p}")
  endforeach()
  list(REMOVE_DUPLICATES _roots)
  foreach(r ${_roots})
    foreach(m ${VELTO_QT_WIDGET_MODULES})
      if(IS_DIRECTORY "${r}/Qt${m}")
        file(GLOB _h RELATIVE "${r}/Qt${m}" "${r}/Qt${m}/Q*")
        list(APPEND _names ${_h})
      endif()
    endforeach()
  endforeach()
  # A name that Qt Core also has (none today) stays allowed.
  foreach(r ${_roots})
    if(IS_DIRECTORY "${r}/QtCore")
      file(GLOB _core RELATIVE "${r}/QtCore" "${r}/QtCore/Q*")
      if(_core AND _names)
        list(REMOVE_ITEM _names ${_core})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _names)
  set(${out} "${_names}" PARENT_SCOPE)
endfunction()

function(velto_library name folder)
  cmake_parse_arguments(L "FLAT" "LAYER" "DEPS;PRIVATE_DEPS;EXCLUDE;FILES" ${ARGN})
  if(NOT L_LAYER STREQUAL "core" AND NOT L_LAYER STREQUAL "widgets")
    message(FATAL_ERROR "velto_library(${name}): LAYER core or LAYER widgets is required")
  endif()
  set(_dir "${CMAKE_SOURCE_DIR}/src/${folder}")
  if(L_FILES)
    set(_files "")
    foreach(f ${L_FILES})
      file(GLOB _matched CONFIGURE_DEPENDS "${_dir}/${f}")
      list(APPEND _files ${_matched})
    endforeach()
  elseif(L_FLAT)
    file(GLOB _files CONFIGURE_DEPENDS "${_dir}/*.cpp" "${_dir}/*.h")
  else()
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS "${_dir}/*.cpp" "${_dir}/*.h")
  endif()
  foreach(x ${L_EXCLUDE})
    list(FILTER _files EXCLUDE REGEX "^${_dir}/${x}(/|$)")
  endforeach()
  list(SORT _files)

  # Layer of each velto dependency, and everything they reach.
  set(_closure "")
  foreach(d ${L_DEPS} ${L_PRIVATE_DEPS})
    if(d MATCHES "^Qt6::(.*)$" AND L_LAYER STREQUAL "core" AND CMAKE_MATCH_1 IN_LIST VELTO_QT_WIDGET_MODULES)
      message(FATAL_ERROR "velto_library(${name}): a core library cannot link ${d}")
    endif()
    if(TARGET ${d})
      get_target_property(_layer ${d} VELTO_LAYER)
      if(_layer)
        if(L_LAYER STREQUAL "core" AND _layer STREQUAL "widgets")
          message(FATAL_ERROR "velto_library(${name}): a core library cannot depend on the widgets library ${d}")
        endif()
        get_target_property(_sub ${d} VELTO_CLOSURE)
        list(APPEND _closure ${d} ${_sub})
      endif()
    endif()
  endforeach()
  if(_closure)
    list(REMOVE_DUPLICATES _closure)
  endif()

  add_library(${name} STATIC ${_files})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  if(L_LAYER STREQUAL "core")
    target_link_libraries(${name} PUBLIC Qt6::Core)
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
  if(L_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${L_PRIVATE_DEPS})
  endif()
  set_target_properties(${name} PROPERTIES VELTO_LAYER "${L_LAYER}" VELTO_CLOSURE "${_closure}")

  # Which library owns which header: read by every library's check.
  set(_headers "")
  foreach(f ${_files})
    if(f MATCHES "\\.h$")
      file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}/src" "${f}")
      list(APPEND _headers "${_rel}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VELTO_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY VELTO_HEADERS_${name} "${_headers}")

  set(_stamp "${CMAKE_BINARY_DIR}/velto_layers/${name}.ok")
  set(_list "${CMAKE_BINARY_DIR}/velto_layers/${name}.cmake")
  file(CONFIGURE OUTPUT "${_list}"
       CONTENT "set(LAYER ${L_LAYER})\nset(ALLOWED \"${name};${_closure}\")\nset(FILES \"${_files}\")\n" @ONLY)
  add_custom_command(
    OUTPUT "${_stamp}"
    COMMAND ${CMAKE_COMMAND} -DLIB=${name} -DLIST=${_list}
            -DMAP=${CMAKE_BINARY_DIR}/velto_layers/map.cmake -DSRC=${CMAKE_SOURCE_DIR}/src
            -DSTAMP=${_stamp} -P ${VELTO_LAYER_CHECK_SCRIPT}
    DEPENDS ${_files} ${_list} ${VELTO_LAYER_CHECK_SCRIPT} "${CMAKE_BINARY_DIR}/velto_layers/map.cmake"
    COMMENT "Checking the layer of ${name}"
    VERBATIM)
  add_custom_target(${name}_layers DEPENDS "${_stamp}")
  add_dependencies(${name} ${name}_layers)
endfunction()

# Written once the whole tree is configured: header -> owning library, and
# the Qt headers a core library may not include.
function(_velto_write_layer_map)
  set(_out "${CMAKE_BINARY_DIR}/velto_layers/map.cmake")
  _velto_forbidden_headers(_forbidden)
  set(_text "# Generated at configure time.\nset(VELTO_FORBIDDEN_IN_CORE \"${_forbidden}\")\nset(VELTO_PROGRAM_EDGE_FILES \"${VELTO_PROGRAM_EDGE_FILES}\")\nset(VELTO_SETTINGS_READER_FILES \"${VELTO_SETTINGS_READER_FILES}\")\n")
  get_property(_libs GLOBAL PROPERTY VELTO_LIBRARIES)
  foreach(l ${_libs})
    get_property(_hs GLOBAL PROPERTY VELTO_HEADERS_${l})
    foreach(h ${_hs})
      string(MAKE_C_IDENTIFIER "${h}" _id)
      string(APPEND _text "set(VELTO_OWNER_${_id} ${l})\n")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT "${_out}" CONTENT "${_text}" @ONLY)
endfunction()

set(VELTO_LAYER_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/velto_check_layers.cmake")
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _velto_write_layer_map)
