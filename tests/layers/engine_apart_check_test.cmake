# Runs the pay engine's include check on made-up trees.
cmake_minimum_required(VERSION 3.25)

set(PLANTED_DIRS "src/payengine")
include(${CMAKE_CURRENT_LIST_DIR}/planted_case.cmake)

check(driver        src/payengine/a.cpp "#include \"payrun/pay_run.h\"\n"
      "src/payengine/a.cpp: includes a header of the payrun folder, which stands on the engine: #include \"payrun/pay_run.h\"")
check(editor        src/payengine/b.h   "#pragma once\n#include \"payeditor/pay_record_editor.h\"\n"
      "src/payengine/b.h: includes a header of the payeditor folder")
check(import        src/payengine/sub/c.cpp "  #  include <payimport/time_clock_transfer.h>\n"
      "src/payengine/sub/c.cpp: includes a header of the payimport folder")
check(forms_folder  src/payengine/d.cpp "#include \"shell/main/forms/TFormMain.h\"\n" "src/payengine/d.cpp: includes a form header")
check(form_class    src/payengine/e.cpp "#include \"setup/TFormAllowCode.h\"\n"       "src/payengine/e.cpp: includes a form header")
check(engine_own    src/payengine/f.cpp "#include \"payengine/pay_passes.h\"\n#include \"payrules/formula_runner.h\"\n#include \"statutory/cpf_rates.h\"\n" ok)
check(like_a_form   src/payengine/g.cpp "#include \"payengine/tables.h\"\n#include <QTextStream>\n" ok)
check(commented     src/payengine/h.cpp "// the driver (payrun/pay_run.h) calls this\n" ok)
check(other_folder  src/payrun/i.cpp    "#include \"payeditor/pay_record_editor.h\"\n" ok)
