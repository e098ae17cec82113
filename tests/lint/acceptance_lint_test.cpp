// The tests of this folder reach the program through its windows only.
#include "acceptance_lint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace velto::acceptance {
namespace {

TEST(AcceptanceLint, EveryTestOfTheFolderUsesOnlyTheWindows)
{
    const QDir folder(QStringLiteral(VELTO_ACCEPTANCE_DIR));
    const QStringList files = folder.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    // The installation and the program's windows are made by the folder's
    // own support.
    const QStringList infrastructure = {QStringLiteral("acceptance.h"), QStringLiteral("acceptance.cpp")};
    int checked = 0;
    for (const QString& name : files) {
        if (infrastructure.contains(name))
            continue;
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QStringList faults = LintAcceptanceSource(QString::fromUtf8(f.readAll()));
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ": " << faults.join(QLatin1String("; ")).toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(AcceptanceLint, FindsWhatATestMayNotDo)
{
    struct Case {
        const char* text;
        bool fault;
    };
    const Case cases[] = {
        {"auto n = q(\"SELECT COUNT(*) FROM EMPLOYEE\");", true},
        {"const char* s = \"insert into PASSTBL (ID) VALUES ('A')\";", true},
        {"QString u = \"UPDATE EMPLOYEE SET NAME = 'X'\";", true},
        {"db::Query q(company, text);", true},
        {"company->execScript(text);", true},
        {"db().exec(text);", true},
        {"app::AddDemoPayroll(*company, months, user);", true},
        {"#include \"fixtures/pay_company.h\"", true},
        {"#include \"shell/company/company_fixture.h\"", true},
        {"#include \"payrun/pay_run.h\"", true},
        {"#include \"platform/db/query.h\"", true},
        {"#include \"demo_company.h\"", true},
        {"#include \"support/db_fixture.h\"", true},
        {"#include \"acceptance.h\"\n#include \"payeditor/forms/TFormPayTrx.h\"\n#include <QLineEdit>\n#include <gtest/gtest.h>",
         false},
        {"#include \"shell/main/forms/TFormMain.h\"\n#include \"platform/ui/scripted_prompt.h\"", false},
        {"press(widget<QPushButton>(form, \"BtnSelect\")); // select the employees", false},
        {"EXPECT_EQ(cell(grid, 0, \"NETT\"), \"4,150.00\");", false},
        // A query the user types into a window as data: only as the one
        // literal of typedByUser(), and still refused anywhere else.
        {"typeCell(grid, \"PARAMETER_VALUE\", typedByUser(QStringLiteral(\"SELECT H.EMPCODE FROM P_HIST1 H\")));", false},
        {"type(edit, typedByUser(\"select NAME from EMPLOYEE\"));", false},
        {"type(edit, typedByUser(QStringLiteral(\"A\")) + QStringLiteral(\"SELECT NAME FROM EMPLOYEE\"));", true},
        {"typedByUser(QStringLiteral(\"SELECT NAME \") + QStringLiteral(\"FROM EMPLOYEE\"));", true},
        {"const QString q = QStringLiteral(\"SELECT NAME FROM EMPLOYEE\"); type(edit, typedByUser(q));", true},
        {"type(edit, mytypedByUser(QStringLiteral(\"SELECT NAME FROM EMPLOYEE\")));", true},
        {"typedByUser(QStringLiteral(\"SELECT 1\")); db::Query q(company, text);", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!LintAcceptanceSource(QString::fromLatin1(c.text)).isEmpty(), c.fault) << c.text;
}

} // namespace
} // namespace velto::acceptance
