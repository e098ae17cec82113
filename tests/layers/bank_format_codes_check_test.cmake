# Runs the bank format code check on made-up trees and compares its verdicts.
cmake_minimum_required(VERSION 3.25)

set(PLANTED_DIRS "src;apps")
set(PENDING_VARIABLE VELTO_BANK_FORMAT_PENDING)
include(${CMAKE_CURRENT_LIST_DIR}/planted_case.cmake)

set(planted "if (p_.formatCode == QLatin1String(\"UOBTT\"))\n")
check(planted_in_bank     src/bankfile/bank_run.cpp "${planted}"
      "src/bankfile/bank_run.cpp: compares a bank format code (ask the format's BankFormat instead): if (p_.formatCode == QLatin1String(\"UOBTT\"))")
check(planted_in_apps     apps/x_commands.cpp "${planted}" "apps/x_commands.cpp: compares a bank format code")
check(planted_in_forms    src/bankfile/forms/x.cpp "if (params.formatCode != \"HKB\")\n" "src/bankfile/forms/x.cpp: compares")
check(format_file         src/bankfile/catalogue/text_x.cpp "${planted}" ok)
check(reversed            src/low/x.cpp  "if (QLatin1String(\"STD\") == p.formatCode)\n" "compares a bank format code")
check(prefix              src/low/x.cpp  "if (p_.formatCode.startsWith(QLatin1String(\"HSBCXML\")))\n" "compares a bank format code")
check(left_prefix         src/low/x.cpp  "if (params.formatCode.left(7) == QLatin1String(\"HSBCXML\"))\n" "compares a bank format code")
check(in_list             src/low/x.cpp  "if (CodeIn(p_.formatCode, {\"SKN\", \"OCBC3\"}))\n" "compares a bank format code")
check(local_in_bank       src/bankfile/x.cpp "const QString& c = p_.formatCode;\nif (c == QLatin1String(\"SAK\"))\n" "compares a bank format code")
check(local_fmt_in_list   src/bankfile/x.cpp "if (fcIn(fmt_, {\"UOBBIBG3\", \"UOBPN\"}))\n" "compares a bank format code")
check(local_prefix        src/bankfile/x.cpp "return code.startsWith(QLatin1String(\"DBS\"));\n" "compares a bank format code")
# A local c or code elsewhere is any code: a pay code, a column.
check(local_elsewhere     src/low/x.cpp  "if (c == QLatin1String(\"BASIC\") || code == \"OT1\")\n" ok)
check(local_not_a_code    src/bankfile/x.cpp "if (c == QLatin1String(\"Mid Month\"))\n" ok)
check(asked_of_format     src/bankfile/x.cpp "if (format.writesHeader && CodeIn(p_.editPar, {\"PR\", \"BP\"}))\n" ok)
check(comment_only        src/bankfile/x.cpp "// the run of formatCode == \"STD\" writes three files\n" ok)
check(pending_listed      src/bankfile/x.cpp "${planted}" ok src/bankfile/x.cpp)
check(pending_moved       src/bankfile/x.cpp "int x = 1;\n" "src/bankfile/x.cpp: listed as still to move but compares no format code" src/bankfile/x.cpp)
check(pending_missing     src/bankfile/x.cpp "int x = 1;\n" "src/bankfile/gone.cpp: listed as still to move but no such source file" src/bankfile/gone.cpp)
