/*
 * Gives the version-step tests a base fixture over UpgradeDbTest: helpers that lay down older
 * table layouts, short wrappers for running SQL and reading one value back, and a textual picture
 * of tables. A test builds its tables first, passes context() to a step, then reads the results
 * through the same db(). Prompts and progress raised by the step end up in prompt_ and progress_,
 * which the tests inspect and clear between runs. Taking snapshot() before and after a repeated
 * step shows whether it changed anything.
 */
#pragma once
// Company databases at the state before a version step. Tables of
// subsystems not built yet (the report and global-change catalogues, the
// holiday table...) are made here with the columns the steps read and
// write.

#include "dbupgrade/upgrade_fixture.h"

#include "dbupgrade/schema_primitives.h"
#include "dbupgrade/version_steps.h"
#include "newyear/tables.h"

namespace velto::test {

// Throws on text that is not an amount, so a mistyped expected value cannot pass silently as zero.
inline Money m(const char* text)
{
    return Money::parseOrThrow(QString::fromLatin1(text));
}

class StepsDbTest : public UpgradeDbTest {
protected:
    void SetUp() override
    {
        UpgradeDbTest::SetUp();
        newyear::registerTables();
    }

    // A fresh context over the same database, prompt and progress objects, so two contexts in one
    // test report to the same place.
    dbupgrade::UpgradeContext context() { return dbupgrade::UpgradeContext{db(), prompt_, progress_, false, QString(), {}}; }

    void bankTables()
    {
        createTables({"CODE", "PAY_BANK"});
    }
    void catalogueTables()
    {
        textTable(QStringLiteral("RTABLE"), {QStringLiteral("NO"), QStringLiteral("NO2"), QStringLiteral("HEADING"), QStringLiteral("DATABASE1"),
                                             QStringLiteral("FIELD"), QStringLiteral("CODE"), QStringLiteral("WIDTH"), QStringLiteral("TYPE1"),
                                             QStringLiteral("HIDE_WAGE")}, 40);
        textTable(QStringLiteral("LIST"), {QStringLiteral("TYPE"), QStringLiteral("ID"), QStringLiteral("DESC"), QStringLiteral("VALUE")}, 40);
        textTable(QStringLiteral("GTABLE"), {QStringLiteral("NO"), QStringLiteral("DATABASE1"), QStringLiteral("DESC"), QStringLiteral("FIELD")}, 40);
        textTable(QStringLiteral("GLOCHG"), {QStringLiteral("NO1"), QStringLiteral("DESC1"), QStringLiteral("NO2"), QStringLiteral("DESC2"),
                                             QStringLiteral("NO3"), QStringLiteral("DESC3")}, 40);
        textTable(QStringLiteral("QUERYHD"), {QStringLiteral("CODE"), QStringLiteral("DESCRIPTION")}, 40);
    }
    void holidayTable()
    {
        rawTable(QStringLiteral("PUBLIC"), {{QStringLiteral("FINPERIOD"), QStringLiteral("VARCHAR(4)")}, {QStringLiteral("DATE"), QStringLiteral("DATE")},
                                            {QStringLiteral("DESC"), QStringLiteral("VARCHAR(25)")}, {QStringLiteral("STATE"), QStringLiteral("VARCHAR(8)")}});
    }
    void run(const QString& sql) { db::Query::run(db(), sql); }
    qint64 count(const QString& sql) { return db::Query::scalar(db(), sql).asInt(); }
    Money money(const QString& sql) { return db::Query::scalar(db(), sql).asMoney(); }

    // Columns and rows of the tables, for "a second run changes nothing".
    // Without the surrogate keys the rows are compared as a sorted set.
    QString snapshot(const QStringList& tables, bool withRid = true)
    {
        QStringList s;
        for (const QString& t : tables) {
            if (!db().tableExists(t)) {
                // A missing table gets a line of its own, so a table that appears or vanishes
                // between two snapshots changes the text.
                s << t + QStringLiteral(": none");
                continue;
            }
            QStringList cols;
            // Name, type letter and width run together: EMPCODE as VARCHAR(12) reads EMPCODEC12,
            // so a widened column shows up.
            for (const db::ColumnInfo& c : db().columnInfo(t)) cols << c.name + QLatin1Char(c.type) + QString::number(c.width);
            s << t + QLatin1Char(':') + cols.join(QLatin1Char(',')) + QLatin1Char(' ') + indexNames(t).join(QLatin1Char(','));
            db::Query q(db(), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(t));
            QStringList rows;
            for (q.open(); !q.eof(); q.next()) {
                QStringList r;
                for (int i = 0; i < q.columnCount(); ++i)
                    if (withRid || q.columnNames().at(i).compare(QLatin1String("RID"), Qt::CaseInsensitive) != 0) r << q.value(i).asString();
                rows << r.join(QLatin1Char('|'));
            }
            // ORDER BY 1 leaves ties in no fixed order; without RID the text sort settles them.
            if (!withRid) rows.sort();
            s << rows;
        }
        return s.join(QLatin1Char('\n'));
    }
};

} // namespace velto::test
