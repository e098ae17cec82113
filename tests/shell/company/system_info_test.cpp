// The system information window's file list and server page.
#include "company_fixture.h"

#include "common/values/text_routines.h"
#include "shell/main/forms/TFormSysInfo.h"
#include "platform/ui/scripted_prompt.h"

#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

void writeFile(const QString& path, int size, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

TEST(SystemInfo, ListsTheProgramAndTheListedFilesThatExistInOrder)
{
    QTemporaryDir dir;
    const QDateTime when(QDate(2026, 3, 4), QTime(15, 7, 9));
    writeFile(dir.filePath(QStringLiteral("LUMIVALE8")), 10, when);
    writeFile(dir.filePath(QStringLiteral("ads.dll")), 3, when);
    writeFile(dir.filePath(QStringLiteral("ZKT8DATA.ZIP")), 7, when);
    writeFile(dir.filePath(QStringLiteral("KIV8DLL1.DLL")), 5, when);
    writeFile(dir.filePath(QStringLiteral("OTHER.DLL")), 1, when);

    const auto files = shell::SystemFileList(dir.filePath(QStringLiteral("LUMIVALE8")));
    QStringList names, types;
    for (const auto& f : files) {
        names << f.name;
        types << f.type;
    }
    EXPECT_EQ(names, (QStringList{"LUMIVALE8", "KIV8DLL1.DLL", "ZKT8DATA.ZIP", "ads.dll"}));
    EXPECT_EQ(types, (QStringList{"P", "P", "P", "S"}));
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files[1].size, 5);
    const QString folder = QDir(dir.path()).absolutePath() + QLatin1Char('/');
    EXPECT_EQ(files[0].folder, folder);

    const QString text = shell::SystemInfoText(files);
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral(" Velto Payroll & HR System Information"));
    EXPECT_EQ(lines[4], QStringLiteral(" ads.dll                   04/03/2026 03:07:09pm ") +
                            common::FitTextToWidth(folder, 50, true, QLatin1Char(' '), false) +
                            QStringLiteral(" S    "));
    EXPECT_EQ(lines[5], QString());

    ui::ScriptedPrompt prompt;
    shell::TFormSysInfo form(dir.filePath(QStringLiteral("LUMIVALE8")), nullptr, prompt);
    form.show();
    ASSERT_EQ(form.fileList()->topLevelItemCount(), 4);
    const QTreeWidgetItem* item = form.fileList()->topLevelItem(3);
    EXPECT_EQ(item->text(0), QStringLiteral("ADS.DLL"));
    EXPECT_EQ(item->text(1), QStringLiteral("04-03-2026"));
    EXPECT_EQ(item->text(3), QStringLiteral("3"));
    EXPECT_EQ(item->text(4), folder.toUpper());
    EXPECT_EQ(item->text(5), QStringLiteral("S"));
    EXPECT_EQ(form.pages()->currentIndex(), 0);
    EXPECT_EQ(form.printableText(), text);
}

class SystemInfoServerTest : public DbTest {};

TEST_P(SystemInfoServerTest, TablesHeldByAnotherConnectionAndTheirUsers)
{
    db().execScript(QStringLiteral("CREATE TABLE P_DTRXOT (EMPCODE VARCHAR(10))"));
    ui::ScriptedPrompt prompt;
    if (!isPg()) {
        EXPECT_TRUE(shell::ServerOpenTables(db()).isEmpty());
        shell::TFormSysInfo form(QStringLiteral("/nonexistent/LUMIVALE8"), &db(), prompt);
        form.show();
        EXPECT_EQ(form.pages()->currentIndex(), 0);
        EXPECT_EQ(form.openTables()->rowCount(), 0);
        return;
    }
    // A second connection into the same schema holds the table.
    db::Database other(db().settings());
    other.begin();
    other.execScript(QStringLiteral("LOCK TABLE P_DTRXOT IN ACCESS SHARE MODE"));

    const auto open = shell::ServerOpenTables(db());
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].tableName, QStringLiteral("P_DTRXOT"));
    EXPECT_EQ(open[0].lockType, QStringLiteral("AccessShareLock"));
    EXPECT_EQ(open[0].lockTypeValue, QStringLiteral("GRANTED"));
    const auto users = shell::ServerTableUsers(db(), QStringLiteral("P_DTRXOT"));
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users[0].userName, db().settings().user);

    shell::TFormSysInfo form(QStringLiteral("/nonexistent/LUMIVALE8"), &db(), prompt);
    form.show();
    EXPECT_TRUE(prompt.shown().isEmpty());
    EXPECT_EQ(form.pages()->currentIndex(), 1);
    ASSERT_EQ(form.openTables()->rowCount(), 1);
    EXPECT_EQ(form.tableUsers()->rowCount(), 1);
    other.rollback();
    EXPECT_TRUE(shell::ServerOpenTables(db()).isEmpty());
}

TEST_P(SystemInfoServerTest, AFailingServerQueryIsShownAndTheWindowStaysOpen)
{
    if (!isPg()) {
        GTEST_SKIP() << "an embedded database has no server page to query";
    }
    // A statement that failed inside a transaction makes the server refuse
    // every later query of that transaction, the window's lock list too.
    db().begin();
    EXPECT_THROW(db().execScript(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")), Error);
    ui::ScriptedPrompt prompt;
    shell::TFormSysInfo form(QStringLiteral("/nonexistent/LUMIVALE8"), &db(), prompt);
    form.show();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(prompt.shown().size(), 1);
    EXPECT_EQ(prompt.shown()[0].kind, ui::ScriptedPrompt::Kind::Error);
    EXPECT_EQ(form.pages()->currentIndex(), 1);
    EXPECT_EQ(form.openTables()->rowCount(), 0);
    db().rollback();
}

VELTO_DB_TEST_SUITE(SystemInfoServerTest);

} // namespace
} // namespace velto::test
