#include "qt_print.h"
#include "common/general_routines.h"
#include "common/settings_file.h"
#include "common/tables.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace velto::common;
using velto::db::Query;
using velto::db::Value;

namespace {

class GeneralSql : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerTables();
        createTables({"CUSTOM"});
        Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('M', 'P', 'V')"));
        saved_ = settings();
        SettingsFile s;
        s.tempFolder = tmp_.filePath(QStringLiteral("t/"));
        setSettings(s);
    }
    void TearDown() override
    {
        setSettings(saved_);
        DbTest::TearDown();
    }
    QByteArray dump(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir tmp_;
    SettingsFile saved_;
};

TEST_P(GeneralSql, RunQuerySqlModes)
{
    velto::ui::ScriptedPrompt sp;
    Query q(db());
    const QString select = QStringLiteral("SELECT PARAMETER_VALUE FROM CUSTOM");
    EXPECT_TRUE(RunQuerySql(q, select, 0));
    EXPECT_TRUE(q.isOpen());
    EXPECT_EQ(q.text(QStringLiteral("PARAMETER_VALUE")), QStringLiteral("V"));

    EXPECT_TRUE(RunQuerySql(q, QStringLiteral("UPDATE CUSTOM SET PARAMETER_VALUE = 'W'"), 1));
    EXPECT_EQ(Query::scalar(db(), select).asString(), QStringLiteral("W"));

    EXPECT_TRUE(RunQuerySql(q, QStringLiteral("DELETE FROM CUSTOM"), 2));   // neither opened nor run
    EXPECT_EQ(q.sql(), QStringLiteral("DELETE FROM CUSTOM"));
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM CUSTOM")).asInt(), 1);
    EXPECT_TRUE(sp.shown().isEmpty());
}

TEST_P(GeneralSql, RunQuerySqlReportsAndDumps)
{
    velto::ui::ScriptedPrompt sp;
    Query q(db());
    const QString bad = QStringLiteral("SELEC PARAMETER_VALUE FROM CUSTOM");
    EXPECT_FALSE(RunQuerySql(q, bad, 0));
    EXPECT_FALSE(q.isOpen());
    ASSERT_EQ(sp.shown().size(), 1);
    EXPECT_EQ(sp.shown().first().kind, velto::ui::ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(sp.last().endsWith(QStringLiteral(" SQL : ") + bad)) << sp.last().toStdString();
    EXPECT_FALSE(sp.last().startsWith(QStringLiteral(" SQL : ")));
    EXPECT_EQ(dump(ErrorSqlDumpPath()), bad.toUtf8());

    sp.clear();
    EXPECT_FALSE(RunQuerySqlParams(q, QStringLiteral("SELECT NOPE FROM CUSTOM WHERE MODULE = :M"), 0,
                                   {{QStringLiteral("M"), QStringLiteral("M")}}));
    ASSERT_EQ(sp.shown().size(), 1);
    EXPECT_FALSE(sp.last().contains(QStringLiteral(" SQL : SELECT NOPE")));   // the message alone
    EXPECT_EQ(dump(SqlTxtDumpPath()), QByteArray("SELECT NOPE FROM CUSTOM WHERE MODULE = :M"));
}

TEST_P(GeneralSql, RunQuerySqlParamsBindsWhatTheSqlUses)
{
    Query q(db());
    const QString sql = QStringLiteral("SELECT PARAMETER_VALUE FROM CUSTOM WHERE MODULE = :MODULE");
    EXPECT_TRUE(RunQuerySqlParams(q, sql, 0, {{QStringLiteral("module"), QStringLiteral("M")},
                                              {QStringLiteral("UNUSED"), 5}}));
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text(QStringLiteral("PARAMETER_VALUE")), QStringLiteral("V"));
    // No parameters given: the query keeps the values it has.
    EXPECT_TRUE(RunQuerySqlParams(q, sql, 0, {}));
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text(QStringLiteral("PARAMETER_VALUE")), QStringLiteral("V"));
    EXPECT_TRUE(RunQuerySqlParams(q, sql, 0, {{QStringLiteral("MODULE"), QStringLiteral("X")}}));
    EXPECT_TRUE(q.eof());
}

VELTO_DB_TEST_SUITE(GeneralSql);

} // namespace
