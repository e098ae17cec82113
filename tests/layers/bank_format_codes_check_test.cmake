# Runs the bank format code check on made-up trees and compares its verdicts.
cmake_minimum_required(VERSION 3.25)

set(PLANTED_DIRS "src;apps")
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
check(set_up_code         src/bankfile/x.cpp "r.fileName = r.ctx.code == QLatin1String(\"HKA\") ? a : b;\n" "compares a bank format code")
# Lists of literal codes asked for the code, inline or kept under a name.
check(inline_list         src/low/x.cpp  "if (QStringList{QStringLiteral(\"ALL\"), QStringLiteral(\"POSB\")}.contains(p_.formatCode))\n" "compares a bank format code")
check(named_list          src/low/x.cpp  "static const QStringList open{QStringLiteral(\"ALL\")};\nif (open.contains(params.formatCode))\n" "instead): if (open.contains(params.formatCode))")
check(named_list_in_bank  src/bankfile/x.cpp "static const QStringList hidden = setupList({\"JPACCESS\", \"BNP1\"});\nreturn !hidden.contains(code);\n" "instead): return !hidden.contains(code);")
check(list_of_columns     src/bankfile/x.cpp "static const QStringList cols{QStringLiteral(\"ADDR1\")};\nif (cols.contains(column))\n" ok)
check(list_elsewhere      src/low/x.cpp  "static const QStringList pays{QStringLiteral(\"BASIC\")};\nif (pays.contains(code))\n" ok)
# A local c or code elsewhere is any code: a pay code, a column.
check(local_elsewhere     src/low/x.cpp  "if (c == QLatin1String(\"BASIC\") || code == \"OT1\")\n" ok)
check(local_not_a_code    src/bankfile/x.cpp "if (c == QLatin1String(\"Mid Month\"))\n" ok)
check(asked_of_format     src/bankfile/x.cpp "if (format.writesHeader && CodeIn(p_.editPar, {\"PR\", \"BP\"}))\n" ok)
check(comment_only        src/bankfile/x.cpp "// the run of formatCode == \"STD\" writes three files\n" ok)
