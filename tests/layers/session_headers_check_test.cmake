# Runs the Session header check on made-up trees and compares its verdicts.
cmake_minimum_required(VERSION 3.25)

set(PLANTED_DIRS "src;apps")
set(PENDING_VARIABLE VELTO_SESSION_HEADER_PENDING)

# The made-up tree's libraries, as the build lists them: under src/, a file
# of a forms/ folder or named for a form class is in the widgets library
# velto_low_forms, any other in the core library velto_low (which always
# holds a clean header too); apps/ is in no library.
function(planted_tree root path out)
  file(WRITE "${root}/src/low/clean.h" "#pragma once\nstruct Clean {};\n")
  set(core "${root}/src/low/clean.h")
  set(widgets "")
  if(path MATCHES "(^|/)forms/|/T[A-Za-z][^/]*$")
    list(APPEND widgets "${root}/${path}")
  elseif(path MATCHES "^src/")
    list(APPEND core "${root}/${path}")
  endif()
  file(MAKE_DIRECTORY "${root}/layers")
  file(WRITE "${root}/layers/velto_low.cmake" "set(LAYER core)\nset(ALLOWED \"velto_low\")\nset(FILES \"${core}\")\n")
  file(WRITE "${root}/layers/velto_low_forms.cmake" "set(LAYER widgets)\nset(ALLOWED \"velto_low_forms;velto_low\")\nset(FILES \"${widgets}\")\n")
  file(WRITE "${root}/layers/map.cmake" "set(VELTO_OWNER_low_clean_h velto_low)\n")
  set(${out} "-DLAYERS=${root}/layers" PARENT_SCOPE)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/planted_case.cmake)

set(planted "void run(db::Database& db, const common::Session& session, Prompt& prompt);\n")
check(parameter           src/low/x.h   "${planted}"
      "src/low/x.h: takes the whole Session (take the contexts it uses from common/session/session_context.h): void run(db::Database& db, const common::Session& session, Prompt& prompt);")
check(forward_declared    src/low/x.h   "namespace velto::common {\nclass Session;\n}\n" "src/low/x.h: takes the whole Session")
check(member              src/low/x.h   "    velto::common::Session* session_ = nullptr;\n" "src/low/x.h: takes the whole Session")
check(alone_on_line       src/low/x.h   "void run(const common::\n    Session\n    & s);\n" "src/low/x.h: takes the whole Session")
check(includes_header     src/low/x.h   "#include \"common/session/session.h\"\n" "src/low/x.h: takes the whole Session")
check(includes_spaced     src/low/x.h   "#  include <common/session/session.h>\n" "src/low/x.h: takes the whole Session")
check(session_itself      src/common/session/session.h "class Session {\npublic:\n    Session();\n};\n" ok)
check(forms_folder        src/low/forms/low_commands.h "${planted}" ok)
check(form_class          src/low/TFormLow.h "${planted}" ok)
check(program             apps/x_commands.h "${planted}" ok)
check(core_source         src/low/x.cpp "${planted}" ok)
check(contexts            src/low/x.h   "void run(const UserContext& user, const PeriodContext& period, const FilterContext& f);\n" ok)
check(look_alikes         src/low/x.h   "QuerySession q;\nbool hasSessionLock;\nint Session_;\n#include \"employee/query/query_session.h\"\n" ok)
check(comment_lines       src/low/x.h   "// Forms pass what the Session holds.\n * the Session\n/* Session */\n" ok)
check(trailing_comment    src/low/x.h   "void run(const UserContext& u); // not the whole Session\n" ok)
check(listed_file         src/low/x.h   "${planted}" ok src/low/x.h)
check(listed_other_file   src/low/y.h   "${planted}" "src/low/y.h: takes the whole Session" src/low/x.h)
check(listed_but_moved    src/low/x.h   "void run(const UserContext& u);\n" "src/low/x.h: listed as still to move but names no Session" src/low/x.h)
check(listed_but_gone     src/low/x.h   "${planted}" "src/low/gone.h: listed as still to move but no such source file" src/low/x.h src/low/gone.h)
check(listed_in_forms     src/low/forms/x.h "${planted}" "src/low/forms/x.h: listed as still to move but no such source file" src/low/forms/x.h)

# Without the build's library lists there is nothing to judge: that fails
# rather than passing on an empty tree.
file(REMOVE_RECURSE "${WORK}/no_layers")
file(MAKE_DIRECTORY "${WORK}/no_layers/layers")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/no_layers -DLAYERS=${WORK}/no_layers/layers -P ${CHECK}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "No core library header found")
  message(SEND_ERROR "case no_layers: expected 'No core library header found', got rc=${rc}\n${err}")
endif()
