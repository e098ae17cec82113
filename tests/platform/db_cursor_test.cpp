// Money sums in SQL, the statement caches, narrowed cursors and long edit
// walks.

#include "platform/db/backend.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "support/db_fixture.h"

using namespace velto;
using namespace velto::db;

namespace {

class CursorTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().createTable(TableDef("LEDGER", {{"GRP", 'C', 4}, {"SEQ", 'I'}, {"A", '$'}, {"B", '$'}, {"NAME", 'C', 20},
                                             {"NOTE", 'M'}},
                                  {IndexDef("GRPSEQ", "GRP;SEQ")}));
    }
    void addMany(const char* grp, int n, const char* amount, int firstSeq = 0)
    {
        Query q(db(), QStringLiteral("INSERT INTO LEDGER (GRP, SEQ, A) VALUES (:G, :S, :A)"));
        q.bind(QStringLiteral("G"), grp).bind(QStringLiteral("A"), Money::parseOrThrow(QString::fromLatin1(amount)));
        for (int i = 0; i < n; ++i) {
            q.bind(QStringLiteral("S"), firstSeq + i);
            q.exec();
        }
    }
    QStringList groups(const QString& sql)
    {
        QStringList r;
        Query q(db(), sql);
        for (q.open(); !q.eof(); q.next()) r << q.text(QStringLiteral("GRP"));
        return r;
    }
};

TEST_P(CursorTest, MoneySumsAndComparisonsAreExact)
{
    {
        Transaction tx(db());
        addMany("ZERO", 10000, "0.07");
        addMany("ZERO", 10000, "-0.07", 10000);
        addMany("ONE", 10, "0.1");
        addMany("HALF", 3, "0.1");
        addMany("HALF", 1, "0.2", 3);
        tx.commit();
    }
    const Dialect& d = db().dialect();
    EXPECT_EQ(groups(QStringLiteral("SELECT GRP FROM LEDGER GROUP BY GRP HAVING %1 <> 0 ORDER BY GRP").arg(d.moneySum("A"))),
              (QStringList{"HALF", "ONE"}));
    EXPECT_EQ(groups(QStringLiteral("SELECT GRP FROM LEDGER GROUP BY GRP HAVING %1 = 1").arg(d.moneySum("A"))),
              (QStringList{"ONE"}));
    EXPECT_EQ(groups(QStringLiteral("SELECT GRP FROM LEDGER GROUP BY GRP HAVING %1 = :H").arg(d.moneySum("A"))
                         .replace(QStringLiteral(":H"), QStringLiteral("0.5"))),
              (QStringList{"HALF"}));
    // Read back to the ten-thousandth.
    struct Case {
        const char* grp;
        const char* sum;
    } cases[] = {{"ZERO", "0.0000"}, {"ONE", "1.0000"}, {"HALF", "0.5000"}};
    for (const Case& c : cases) {
        const Value v = Query::scalar(db(), QStringLiteral("SELECT %1 FROM LEDGER WHERE GRP = :G").arg(d.moneySum("A")),
                                      {{"G", c.grp}});
        EXPECT_EQ(v.asMoney().toString(4), QLatin1String(c.sum)) << c.grp;
    }
    // No row, or only NULLs: NULL, as SUM gives.
    EXPECT_TRUE(Query::scalar(db(), QStringLiteral("SELECT %1 FROM LEDGER WHERE GRP = 'NONE'").arg(d.moneySum("A"))).isNull());
    EXPECT_TRUE(Query::scalar(db(), QStringLiteral("SELECT %1 FROM LEDGER").arg(d.moneySum("CASE WHEN SEQ < 0 THEN A END"))).isNull());
    // Sums past what a single amount may hold read back exactly, alike on
    // both engines; written back, they are refused on both.
    Query::run(db(), QStringLiteral("DELETE FROM LEDGER"));
    addMany("BIG", 2, "99999999999.9999");
    addMany("BIG", 1, "0.0003", 2);
    addMany("NEG", 3, "-99999999999.9999");
    struct BigSum {
        const char* grp;
        const char* sum;
    } bigSums[] = {{"BIG", "200000000000.0001"}, {"NEG", "-299999999999.9997"}};
    for (const BigSum& c : bigSums) {
        const Money sum = Query::scalar(db(), QStringLiteral("SELECT %1 FROM LEDGER WHERE GRP = :G").arg(d.moneySum("A")),
                                        {{"G", c.grp}})
                              .asMoney();
        EXPECT_EQ(sum.toString(4), QLatin1String(c.sum)) << c.grp;
        EXPECT_THROW(Query::run(db(), QStringLiteral("INSERT INTO LEDGER (GRP, A) VALUES ('SUM', :A)"), {{"A", sum}}), DbError);
    }
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM LEDGER WHERE GRP = 'SUM'")).asInt(), 0);

    // Computed amounts compared through moneyValue().
    Query::run(db(), QStringLiteral("DELETE FROM LEDGER"));
    Query::run(db(), QStringLiteral("INSERT INTO LEDGER (GRP, A, B) VALUES ('X', 0.1, 0.3)"));
    Query::run(db(), QStringLiteral("UPDATE LEDGER SET A = A + 0.2"));
    EXPECT_EQ(groups(QStringLiteral("SELECT GRP FROM LEDGER WHERE %1 = 0").arg(d.moneyValue("A - B"))), (QStringList{"X"}));
    EXPECT_EQ(groups(QStringLiteral("SELECT GRP FROM LEDGER WHERE %1 = :V").arg(d.moneyValue("A")).replace(":V", "0.3")),
              (QStringList{"X"}));
}

TEST_P(CursorTest, StatementCacheIsBoundedAndKeepsWhatIsInUse)
{
    db().clearStatementCache();
    const StatementStats start = db().backend().statementStats();
    EXPECT_EQ(start.cached, 0);
    const QString often = QStringLiteral("SELECT COUNT(*) FROM LEDGER WHERE SEQ = :S");
    for (int i = 0; i < 3000; ++i) {
        Query::scalar(db(), QStringLiteral("SELECT %1 + :P").arg(i), {{"P", 1}});
        EXPECT_EQ(Query::scalar(db(), often, {{"S", i}}).asInt(), 0);
    }
    const StatementStats end = db().backend().statementStats();
    // Each distinct text once, the one in steady use once.
    EXPECT_EQ(end.prepared - start.prepared, quint64(3001));
    // What the engine holds stays bounded.
    EXPECT_LE(end.cached, 512);
    EXPECT_LE(end.live, 512);
    EXPECT_GT(end.live, 0);
    // Dropped on the engine too after a schema change.
    db().addColumn(QStringLiteral("LEDGER"), ColumnDef("EXTRA", 'I'));
    const StatementStats after = db().backend().statementStats();
    EXPECT_EQ(after.cached, 0);
    EXPECT_EQ(after.live, 0);
}

TEST_P(CursorTest, NarrowCursorReadsAndWritesOnlyItsColumns)
{
    Query::run(db(), QStringLiteral("INSERT INTO LEDGER (GRP, SEQ, A, NAME, NOTE) VALUES ('G', 1, 10, 'first', 'keep')"));
    Query::run(db(), QStringLiteral("INSERT INTO LEDGER (GRP, SEQ, A, NAME, NOTE) VALUES ('G', 2, 20, 'second', 'keep')"));
    Table t(db(), QStringLiteral("LEDGER"));
    t.setColumns({QStringLiteral("a"), QStringLiteral("NAME")});
    t.setIndex(QStringLiteral("GRPSEQ"));   // key columns come along
    t.open();
    EXPECT_EQ(t.text(QStringLiteral("NAME")), QStringLiteral("first"));
    EXPECT_EQ(t.integer(QStringLiteral("SEQ")), 1);
    EXPECT_THROW(t.value(QStringLiteral("NOTE")), DbError);
    EXPECT_THROW(t.setColumns({QStringLiteral("NOTE")}), DbError);   // open
    ASSERT_TRUE(t.findKey({"G", 2}));
    t.edit();
    t.setValue(QStringLiteral("A"), Money::fromCents(2550));
    EXPECT_THROW(t.setValue(QStringLiteral("NOTE"), QStringLiteral("x")), DbError);
    t.post();
    t.append();
    t.setValue(QStringLiteral("GRP"), QStringLiteral("H"));
    t.setValue(QStringLiteral("NAME"), QStringLiteral("third"));
    t.post();
    Query q(db(), QStringLiteral("SELECT GRP, SEQ, A, NAME, NOTE FROM LEDGER ORDER BY GRP, SEQ"));
    QStringList rows;
    for (q.open(); !q.eof(); q.next())
        rows << QStringList{q.text("GRP"), q.text("SEQ"), q.money("A").toString(2), q.text("NAME"), q.text("NOTE")}.join('|');
    EXPECT_EQ(rows, (QStringList{"G|1|10.00|first|keep", "G|2|25.50|second|keep", "H|0|0.00|third|"}));
    EXPECT_THROW({ Table bad(db(), QStringLiteral("LEDGER")); bad.setColumns({QStringLiteral("NOPE")}); bad.open(); }, DbError);
}

TEST_P(CursorTest, EditingEveryRowOfALongWalkWritesEachOnce)
{
    {
        Transaction tx(db());
        addMany("A", 700, "1");
        addMany("B", 300, "2");
        tx.commit();
    }
    Table t(db(), QStringLiteral("LEDGER"));
    t.setIndex(QStringLiteral("GRPSEQ"));
    t.open();
    int n = 0;
    Transaction tx(db());
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.setValue(QStringLiteral("B"), t.money(QStringLiteral("A")) + Money::fromCents(n));
        t.setValue(QStringLiteral("NAME"), QStringLiteral("row %1").arg(n));
        t.post();
        ++n;
    }
    tx.commit();
    EXPECT_EQ(n, 1000);
    // Every row once, in key order: row n holds n cents on top of A.
    Query q(db(), QStringLiteral("SELECT A, B, NAME FROM LEDGER ORDER BY GRP, SEQ"));
    int i = 0;
    for (q.open(); !q.eof(); q.next(), ++i) {
        ASSERT_EQ(q.text(QStringLiteral("NAME")), QStringLiteral("row %1").arg(i));
        ASSERT_EQ(q.money(QStringLiteral("B")) - q.money(QStringLiteral("A")), Money::fromCents(i));
    }
    EXPECT_EQ(i, 1000);
    // A key moved forward by an edit: the walk goes on from its new place.
    t.first();
    t.edit();
    t.setValue(QStringLiteral("GRP"), QStringLiteral("C"));
    t.post();
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.text(QStringLiteral("GRP")), QStringLiteral("C"));
}

TEST_P(CursorTest, WalkThatWritesItsOwnTableSeesEachRowFresh)
{
    addMany("A", 300, "1");
    Table t(db(), QStringLiteral("LEDGER"));
    t.setIndex(QStringLiteral("GRPSEQ"));
    t.open();
    Query mark(db(), QStringLiteral("UPDATE LEDGER SET B = :B WHERE GRP = 'A' AND SEQ = :S"));
    int n = 0;
    for (t.first(); !t.eof(); t.next()) {
        ASSERT_EQ(t.integer(QStringLiteral("SEQ")), n);
        // marked when the row before was current
        ASSERT_EQ(t.money(QStringLiteral("B")), n == 0 ? Money() : Money::fromUnits(n)) << n;
        mark.bind(QStringLiteral("B"), Money::fromUnits(n + 1)).bind(QStringLiteral("S"), n + 1);
        mark.exec();
        ++n;
    }
    EXPECT_EQ(n, 300);
}

VELTO_DB_TEST_SUITE(CursorTest);

} // namespace
