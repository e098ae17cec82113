# Runs the locale check of the byte-exact writers on made-up trees.
cmake_minimum_required(VERSION 3.25)

set(PLANTED_DIRS "src")
include(${CMAKE_CURRENT_LIST_DIR}/planted_case.cmake)

check(system_locale   src/bankfile/x.cpp "const QString t = QLocale::system().toString(amount, 'f', 2);\n"
      "src/bankfile/x.cpp: formats through a locale (use the locale-free formatters): const QString t = QLocale::system()")
check(default_locale  src/cpf/y.cpp      "QLocale locale;\nreturn locale.toString(total);\n" "src/cpf/y.cpp: formats through a locale")
check(percent_l       src/cpf/forms/z.cpp "return QStringLiteral(\"%L1\").arg(total);\n"   "src/cpf/forms/z.cpp: formats through a locale")
check(c_locale        src/bankfile/x.cpp "return QLocale::c().toString(amount, 'f', 2);\n" ok)
check(c_by_name       src/bankfile/x.cpp "const QLocale c(QLocale::C);\n"                   "formats through a locale")
check(plain_arg       src/bankfile/x.cpp "return QStringLiteral(\"%1\").arg(amount, 0, 'f', 2);\n" ok)
check(comment         src/bankfile/x.cpp "// never QLocale::system() here\n"                ok)
check(other_folder    src/reports/x.cpp  "return QLocale::system().toString(amount);\n"     ok)
