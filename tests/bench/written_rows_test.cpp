// The rows a benchmark's floor writes again are exactly the rows the work
// wrote, also where the work deleted the top of a table first and SQLite
// gave its new rows RIDs the table had before.

#include "written_rows.h"

#include "support/db_fixture.h"
#include "platform/db/query.h"

namespace velto::bench {
namespace {

class WrittenRowsTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (!db::Catalogue::instance().find(QStringLiteral("WR_LOG")))
            db::Catalogue::instance().add(
                db::TableDef(QStringLiteral("WR_LOG"), {{"EMPCODE", 'C', 10}, {"LINE", 'C', 20}}, {}));
        db().createTable(db::Catalogue::instance().get(QStringLiteral("WR_LOG")));
        for (int i = 1; i <= 5; ++i)
            add(QStringLiteral("E%1").arg(i), QStringLiteral("before %1").arg(i));
    }
    void add(const QString& emp, const QString& line)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO WR_LOG (EMPCODE, LINE) VALUES (:E, :L)"), {{"E", emp}, {"L", line}});
    }
    // The table's rows as "EMPCODE LINE", in RID order.
    QStringList lines()
    {
        QStringList out;
        db::Query q(db(), QStringLiteral("SELECT EMPCODE, LINE FROM WR_LOG ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            out << q.value(0).asString() + u' ' + q.value(1).asString();
        return out;
    }
    static QStringList taken(const QList<WrittenTable>& tables)
    {
        QStringList out;
        for (const WrittenTable& t : tables) {
            if (t.name != QLatin1String("WR_LOG"))
                continue;
            const int emp = int(t.columns.indexOf(QStringLiteral("EMPCODE"))), line = int(t.columns.indexOf(QStringLiteral("LINE")));
            for (int r = 0; r < t.rows.size(); ++r)
                out << t.employees[r] + u'|' + t.rows[r][emp].asString() + u' ' + t.rows[r][line].asString();
        }
        return out;
    }
};

TEST_P(WrittenRowsTest, RowsWrittenAfterTheTopOfTheTableWasDeletedAreTakenAndOnlyThey)
{
    const RowMarks before = highestRids(db());
    // The work clears the last three lines and writes four of its own.
    db::Query::run(db(), QStringLiteral("DELETE FROM WR_LOG WHERE EMPCODE IN ('E3', 'E4', 'E5')"));
    for (int i = 1; i <= 4; ++i)
        add(QStringLiteral("N%1").arg(i), QStringLiteral("new %1").arg(i));
    EXPECT_EQ(tablesWrittenSince(db(), before), QStringList{QStringLiteral("WR_LOG")});

    const QList<WrittenTable> written = takeWrittenRows(db(), before);
    EXPECT_EQ(taken(written), (QStringList{QStringLiteral("N1|N1 new 1"), QStringLiteral("N2|N2 new 2"),
                                           QStringLiteral("N3|N3 new 3"), QStringLiteral("N4|N4 new 4")}));
    // Taken out, so that the floor writes them again; the rows from before
    // the work stay.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("E1 before 1"), QStringLiteral("E2 before 2")}));
}

TEST_P(WrittenRowsTest, RowsTheWorkWroteAndDeletedAgainAreNotTaken)
{
    const RowMarks before = highestRids(db());
    db::Query::run(db(), QStringLiteral("DELETE FROM WR_LOG WHERE EMPCODE = 'E5'"));
    add(QStringLiteral("N1"), QStringLiteral("work row"));
    db::Query::run(db(), QStringLiteral("DELETE FROM WR_LOG WHERE EMPCODE = 'N1'"));
    add(QStringLiteral("N2"), QStringLiteral("kept"));

    EXPECT_EQ(taken(takeWrittenRows(db(), before)), QStringList{QStringLiteral("N2|N2 kept")});
    EXPECT_EQ(lines().size(), 4);
}

TEST_P(WrittenRowsTest, NothingWrittenNamesNoTable)
{
    const RowMarks before = highestRids(db());
    db::Query::run(db(), QStringLiteral("DELETE FROM WR_LOG WHERE EMPCODE = 'E5'"));
    EXPECT_TRUE(tablesWrittenSince(db(), before).isEmpty());
    EXPECT_TRUE(taken(takeWrittenRows(db(), before)).isEmpty());
}

VELTO_DB_TEST_SUITE(WrittenRowsTest);

} // namespace
} // namespace velto::bench
