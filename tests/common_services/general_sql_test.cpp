#include "qt_print.h"
#include "common/general_routines.h"
#include "common/settings_file.h"
#include "common/tables.h"
#include "platform/db/query.h"
#include "common/run_step.h"
#include "platform/ui/boundary.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"
#include "support/settings_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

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
        // The routines dump where the settings they are given say, not
        // where the installed ones do.
        settings_.tempFolder = tmp_.filePath(QStringLiteral("t/"));
        SettingsFile elsewhere;
        elsewhere.tempFolder = tmp_.filePath(QStringLiteral("installed/"));
        guard_ = std::make_unique<velto::test::SettingsGuard>(elsewhere);
    }
    void TearDown() override
    {
        guard_.reset();
        EXPECT_FALSE(QFileInfo::exists(tmp_.filePath(QStringLiteral("installed"))));
        DbTest::TearDown();
    }
    QByteArray dump(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir tmp_;
    SettingsFile settings_;
    std::unique_ptr<velto::test::SettingsGuard> guard_;
};

TEST_P(GeneralSql, RunQuerySqlModes)
{
    velto::ui::ScriptedPrompt sp;
    Query q(db());
    const QString select = QStringLiteral("SELECT PARAMETER_VALUE FROM CUSTOM");
    EXPECT_TRUE(RunQuerySql(q, select, 0, settings_));
    EXPECT_TRUE(q.isOpen());
    EXPECT_EQ(q.text(QStringLiteral("PARAMETER_VALUE")), QStringLiteral("V"));

    EXPECT_TRUE(RunQuerySql(q, QStringLiteral("UPDATE CUSTOM SET PARAMETER_VALUE = 'W'"), 1, settings_));
    EXPECT_EQ(Query::scalar(db(), select).asString(), QStringLiteral("W"));

    EXPECT_TRUE(RunQuerySql(q, QStringLiteral("DELETE FROM CUSTOM"), 2, settings_));   // neither opened nor run
    EXPECT_EQ(q.sql(), QStringLiteral("DELETE FROM CUSTOM"));
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM CUSTOM")).asInt(), 1);
    EXPECT_TRUE(sp.shown().isEmpty());
}

TEST_P(GeneralSql, RunQuerySqlRaisesAndDumps)
{
    velto::ui::ScriptedPrompt sp;
    Query q(db());
    const QString bad = QStringLiteral("SELEC PARAMETER_VALUE FROM CUSTOM");
    // The form's boundary shows what the routine raises.
    EXPECT_FALSE(velto::ui::runAction(sp, [&] { RunQuerySql(q, bad, 0, settings_); }));
    EXPECT_FALSE(q.isOpen());
    ASSERT_EQ(sp.shown().size(), 1);
    EXPECT_EQ(sp.shown().first().kind, velto::ui::ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(sp.last().endsWith(QStringLiteral(" SQL : ") + bad)) << sp.last().toStdString();
    EXPECT_FALSE(sp.last().startsWith(QStringLiteral(" SQL : ")));
    EXPECT_EQ(sp.last().count(QStringLiteral(" SQL : ")), 1);
    EXPECT_EQ(dump(ErrorSqlDumpPath(settings_)), bad.toUtf8());

    sp.clear();
    EXPECT_THROW(RunQuerySqlParams(q, QStringLiteral("SELECT NOPE FROM CUSTOM WHERE MODULE = :M"), 0,
                                   {{QStringLiteral("M"), QStringLiteral("M")}}, settings_),
                 velto::db::DbError);
    EXPECT_TRUE(sp.shown().isEmpty());
    EXPECT_FALSE(velto::ui::runAction(sp, [&] {
        RunQuerySqlParams(q, QStringLiteral("SELECT NOPE FROM CUSTOM WHERE MODULE = :M"), 0,
                          {{QStringLiteral("M"), QStringLiteral("M")}}, settings_);
    }));
    ASSERT_EQ(sp.shown().size(), 1);
    EXPECT_FALSE(sp.last().isEmpty());
    EXPECT_FALSE(sp.last().contains(QStringLiteral(" SQL : ")));   // the message alone
    EXPECT_EQ(dump(SqlTxtDumpPath(settings_)), QByteArray("SELECT NOPE FROM CUSTOM WHERE MODULE = :M"));
}

TEST_P(GeneralSql, NoDumpIsWrittenThroughALinkedDumpFolder)
{
    // Whoever made the dump folder a link to a folder of theirs would read
    // the company's SQL there.
    const QString theirs = tmp_.filePath(QStringLiteral("theirs"));
    ASSERT_TRUE(QDir().mkpath(theirs));
    ASSERT_TRUE(QFile::link(theirs, tmp_.filePath(QStringLiteral("t"))));
    Query q(db());
    EXPECT_THROW(RunQuerySql(q, QStringLiteral("SELEC 1 FROM CUSTOM"), 0, settings_), velto::Error);
    EXPECT_THROW(RunQuerySqlParams(q, QStringLiteral("SELEC 2 FROM CUSTOM"), 0, {}, settings_), velto::Error);
    EXPECT_TRUE(QDir(theirs).isEmpty());
}

// A run of three employees whose middle one fails inside the shared SQL
// routine: the failure is logged, its writes are taken back, nothing is
// shown, and the steps after it still work (on PostgreSQL the failed
// statement would otherwise leave the run's transaction aborted).
TEST_P(GeneralSql, RunStepRollsBackAFailedEmployeeAndGoesOn)
{
    velto::ui::ScriptedPrompt sp;
    RunLogList log;
    Query q(db());
    db().begin();   // the run's own transaction
    int done = 0;
    for (const char* emp : {"E1", "E2", "E3"}) {
        const QString e = QString::fromLatin1(emp);
        const bool ok = runStep(db(), log, e, [&] {
            RunQuerySqlParams(q, QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('RUN', :P, 'x')"), 1,
                              {{QStringLiteral("P"), e}}, settings_);
            if (e == QLatin1String("E2"))
                RunQuerySql(q, QStringLiteral("UPDATE NOSUCHTABLE SET X = 1"), 1, settings_);
        });
        done += ok ? 1 : 0;
    }
    db().commit();
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(sp.shown().isEmpty());
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries()[0].step, QStringLiteral("E2"));
    EXPECT_TRUE(log.entries()[0].message.endsWith(QStringLiteral(" SQL : UPDATE NOSUCHTABLE SET X = 1")))
        << log.entries()[0].message.toStdString();
    Query rows(db(), QStringLiteral("SELECT PARAMETER FROM CUSTOM WHERE MODULE = 'RUN' ORDER BY PARAMETER"));
    rows.open();
    QStringList kept;
    for (; !rows.eof(); rows.next())
        kept << rows.text(QStringLiteral("PARAMETER"));
    EXPECT_EQ(kept, (QStringList{QStringLiteral("E1"), QStringLiteral("E3")}));
    EXPECT_EQ(db().transactionDepth(), 0);
}

// Outside any transaction each step is a transaction of its own.
TEST_P(GeneralSql, RunStepWithoutARunTransaction)
{
    RunLogList log;
    EXPECT_TRUE(runStep(db(), log, QStringLiteral("A"), [&] {
        Query::run(db(), QStringLiteral("UPDATE CUSTOM SET PARAMETER_VALUE = 'A'"));
    }));
    EXPECT_FALSE(runStep(db(), log, QStringLiteral("B"), [&] {
        Query::run(db(), QStringLiteral("UPDATE CUSTOM SET PARAMETER_VALUE = 'B'"));
        throw velto::InputError(QStringLiteral("Invalid Period !"));
    }));
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT PARAMETER_VALUE FROM CUSTOM")).asString(), QStringLiteral("A"));
    EXPECT_EQ(log.entries(), (QList<RunLogList::Entry>{{QStringLiteral("B"), QStringLiteral("Invalid Period !")}}));
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(GeneralSql, RunQuerySqlParamsBindsWhatTheSqlUses)
{
    Query q(db());
    const QString sql = QStringLiteral("SELECT PARAMETER_VALUE FROM CUSTOM WHERE MODULE = :MODULE");
    EXPECT_TRUE(RunQuerySqlParams(q, sql, 0, {{QStringLiteral("module"), QStringLiteral("M")},
                                              {QStringLiteral("UNUSED"), 5}}, settings_));
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text(QStringLiteral("PARAMETER_VALUE")), QStringLiteral("V"));
    // No parameters given: the query keeps the values it has.
    EXPECT_TRUE(RunQuerySqlParams(q, sql, 0, {}, settings_));
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text(QStringLiteral("PARAMETER_VALUE")), QStringLiteral("V"));
    EXPECT_TRUE(RunQuerySqlParams(q, sql, 0, {{QStringLiteral("MODULE"), QStringLiteral("X")}}, settings_));
    EXPECT_TRUE(q.eof());
}

VELTO_DB_TEST_SUITE(GeneralSql);

} // namespace
