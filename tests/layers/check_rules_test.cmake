# Runs the layer check on made-up libraries and compares its verdicts.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/src/low" "${WORK}/src/high")
file(WRITE "${WORK}/map.cmake" [=[
set(VELTO_FORBIDDEN_IN_CORE "QWidget;QDialog;QPixmap")
set(VELTO_OWNER_low_a_h lib_low)
set(VELTO_OWNER_high_b_h lib_high)
set(VELTO_PROGRAM_EDGE_FILES "edge/x.cpp")
]=])

set(failures 0)
# check(<case> <layer> <allowed libs> <file text> <expected: ok or a message part>)
function(check name layer allowed text expect)
  set(dir low)
  if(ARGN)
    set(dir ${ARGN})
  endif()
  file(MAKE_DIRECTORY "${WORK}/src/${dir}")
  file(WRITE "${WORK}/src/${dir}/x.cpp" "${text}")
  file(WRITE "${WORK}/${name}.cmake"
       "set(LAYER ${layer})\nset(ALLOWED \"${allowed}\")\nset(FILES \"${WORK}/src/${dir}/x.cpp\")\n")
  file(REMOVE "${WORK}/${name}.ok")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLIB=lib_low -DLIST=${WORK}/${name}.cmake -DMAP=${WORK}/map.cmake
            -DSRC=${WORK}/src -DSTAMP=${WORK}/${name}.ok -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(ok FALSE)
  if(expect STREQUAL "ok")
    if(rc EQUAL 0 AND EXISTS "${WORK}/${name}.ok")
      set(ok TRUE)
    endif()
  elseif(NOT rc EQUAL 0 AND NOT EXISTS "${WORK}/${name}.ok")
    string(FIND "${err}" "${expect}" at)
    if(at GREATER -1)
      set(ok TRUE)
    endif()
  endif()
  if(NOT ok)
    message(SEND_ERROR "case ${name}: expected '${expect}', got rc=${rc}\n${err}")
  endif()
endfunction()

check(own_header       core    "lib_low"          "#include \"low/a.h\"\n"                 ok)
check(lower_dep        core    "lib_low;lib_high" "#include \"high/b.h\"\n"                ok)
check(higher_layer     core    "lib_low"          "#include \"high/b.h\"\n"
      "src/low/x.cpp: includes \"high/b.h\" of lib_high, which lib_low does not depend on")
check(unknown_header   core    "lib_low"          "#include \"support/fixture.h\"\n"       ok)
check(widget_in_core   core    "lib_low"          "#include <QDialog>\n"
      "src/low/x.cpp: includes <QDialog>, a widget-side Qt header, in the core library lib_low")
check(module_path      core    "lib_low"          "  #  include <QtWidgets/QLabel>\n"      "includes <QtWidgets/QLabel>")
check(gui_in_core      core    "lib_low"          "#include <QPixmap>\n"                   "includes <QPixmap>")
check(core_qt_in_core  core    "lib_low"          "#include <QString>\n#include <QtCore/QDate>\n#include <vector>\n" ok)
check(widget_in_forms  widgets "lib_low"          "#include <QDialog>\n#include <QtWidgets/QLabel>\n" ok)
check(forms_still_scoped widgets "lib_low"        "#include \"high/b.h\"\n"                "of lib_high")
check(prompt_in_core   core    "lib_low"          "void f() { velto::ui::prompt().error(t); }\n"
      "src/low/x.cpp: calls the program-wide prompt or session in the core library lib_low")
check(session_in_core  core    "lib_low"          "auto* s = common::activeSession ();\n"  "calls the program-wide prompt or session")
check(prompt_in_forms  widgets "lib_low"          "void f() { ui::prompt().error(t); }\n" ok)
check(given_prompt     core    "lib_low"          "void f(ui::Prompt& prompt) { prompt.error(t); x.prompt().info(t); }\n" ok)
check(comment_only     core    "lib_low"          "// never call ui::prompt() here\n"      ok)
check(own_active_name  core    "lib_low"          "bool myactiveSession();\n"              ok)
check(edge_file        core    "lib_low"          "Prompt& prompt() { return ui::prompt(); }\n" ok edge)
