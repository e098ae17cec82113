#include "platform/db/query.h"
#include "platform/db/table.h"
#include "support/db_fixture.h"

using namespace velto;
using namespace velto::db;

namespace {

class TableTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().createTable(TableDef("PAYREC", {{"EMPNO", 'C', 10}, {"PERIOD", 'C', 6}, {"AMT", '$'}, {"LVDATE", 'D'}},
                                  {IndexDef("EMPPER", "EMPNO;PERIOD"), IndexDef("DATE", "LVDATE;EMPNO")}));
    }
    void add(const char* emp, const char* per, qint64 cents, QDate d = QDate())
    {
        Query::run(db(), QStringLiteral("INSERT INTO PAYREC (EMPNO, PERIOD, AMT, LVDATE) VALUES (:E, :P, :A, :D)"),
                   {{"E", emp}, {"P", per}, {"A", Money::fromCents(cents)}, {"D", d}});
    }
    static QString key(Table& t) { return t.text(QStringLiteral("EMPNO")) + QLatin1Char('/') + t.text(QStringLiteral("PERIOD")); }
    static QStringList walk(Table& t)
    {
        QStringList r;
        for (t.first(); !t.eof(); t.next()) r << key(t);
        return r;
    }
};

TEST_P(TableTest, WalksInIndexOrderBothWays)
{
    add("B", "202302", 1);
    add("A", "202312", 2);
    add("A", "202301", 3);
    add("C", "202301", 4);
    add("A", "202301", 5);   // duplicate key: RID decides
    Table t(db(), QStringLiteral("PAYREC"));
    t.setIndex(QStringLiteral("EMPPER"));
    t.open();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(walk(t), (QStringList{"A/202301", "A/202301", "A/202312", "B/202302", "C/202301"}));
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(key(t), QStringLiteral("C/202301"));   // stays on the last row
    QStringList back;
    for (t.last(); !t.bof(); t.prior()) back << QString::number(t.money(QStringLiteral("AMT")).raw() / 100);
    EXPECT_EQ(back, (QStringList{"4", "1", "2", "5", "3"}));
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_P(TableTest, LongWalksCrossManyPages)
{
    {
        Transaction tx(db());
        Table t(db(), QStringLiteral("PAYREC"));
        t.open();
        for (int i = 0; i < 1500; ++i) {
            t.append();
            t.setValue(QStringLiteral("EMPNO"), QStringLiteral("E%1").arg(i % 37, 3, 10, QLatin1Char('0')));
            t.setValue(QStringLiteral("PERIOD"), QStringLiteral("2023%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')));
            t.setValue(QStringLiteral("AMT"), Money::fromCents(i));
            t.post();
        }
        tx.commit();
    }
    Table t(db(), QStringLiteral("PAYREC"));
    t.setIndex(QStringLiteral("EMPNO;PERIOD"));
    t.open();
    int n = 0;
    qint64 sum = 0;
    QString prev;
    for (t.first(); !t.eof(); t.next()) {
        const QString k = key(t);
        EXPECT_LE(prev, k);
        prev = k;
        sum += t.money(QStringLiteral("AMT")).raw();
        ++n;
    }
    EXPECT_EQ(n, 1500);
    EXPECT_EQ(sum, qint64(1499) * 1500 / 2 * 100);
}

TEST_P(TableTest, FindKeyNearestAndRange)
{
    add("A", "202301", 1);
    add("B", "202301", 2);
    add("B", "202302", 3);
    add("B", "202303", 4);
    add("D", "202301", 5);
    Table t(db(), QStringLiteral("PAYREC"));
    t.setIndex(QStringLiteral("EMPPER"));
    t.open();
    EXPECT_TRUE(t.findKey({"B", "202302"}));
    EXPECT_EQ(t.money(QStringLiteral("AMT")).toString(2), QStringLiteral("0.03"));
    t.next();
    EXPECT_EQ(key(t), QStringLiteral("B/202303"));
    EXPECT_TRUE(t.findKey({"B"}));   // first of a partial key
    EXPECT_EQ(key(t), QStringLiteral("B/202301"));
    EXPECT_FALSE(t.findKey({"C"}));
    EXPECT_EQ(key(t), QStringLiteral("B/202301"));   // did not move
    t.findNearest({"C"});
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(key(t), QStringLiteral("D/202301"));
    t.findNearest({"B", "202302"});
    EXPECT_EQ(key(t), QStringLiteral("B/202302"));
    t.findNearest({"E"});
    EXPECT_TRUE(t.eof());

    t.setRange({"B"}, {"B"});
    EXPECT_EQ(walk(t), (QStringList{"B/202301", "B/202302", "B/202303"}));
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_FALSE(t.findKey({"A"}));   // outside the range
    t.setRange({"B", "202302"}, {"D"});
    EXPECT_EQ(walk(t), (QStringList{"B/202302", "B/202303", "D/202301"}));
    t.setRange({"X"}, {"Z"});
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.isEmpty());
    t.cancelRange();
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_P(TableTest, NullKeysSortFirstOnBothEngines)
{
    add("A", "1", 1, QDate(2024, 1, 5));
    add("B", "1", 2);
    add("C", "1", 3, QDate(2023, 12, 31));
    add("D", "1", 4);
    Table t(db(), QStringLiteral("PAYREC"));
    t.setIndex(QStringLiteral("DATE"));
    t.open();
    QStringList order;
    for (t.first(); !t.eof(); t.next()) order << t.text(QStringLiteral("EMPNO"));
    EXPECT_EQ(order, (QStringList{"B", "D", "C", "A"}));
    QStringList back;
    for (t.last(); !t.bof(); t.prior()) back << t.text(QStringLiteral("EMPNO"));
    EXPECT_EQ(back, (QStringList{"A", "C", "D", "B"}));
    EXPECT_TRUE(t.findKey({QDate(2023, 12, 31)}));
    EXPECT_EQ(t.text(QStringLiteral("EMPNO")), QStringLiteral("C"));
    EXPECT_TRUE(t.findKey({Value(), "D"}));
    EXPECT_EQ(t.text(QStringLiteral("EMPNO")), QStringLiteral("D"));
}

TEST_P(TableTest, LocateExactCaseInsensitiveAndPartial)
{
    add("SMITH01", "202301", 1);
    add("smith02", "202301", 2);
    add("JONES", "202301", 3);
    Table t(db(), QStringLiteral("PAYREC"));
    t.setIndex(QStringLiteral("EMPPER"));
    t.open();
    EXPECT_TRUE(t.locate({"EMPNO"}, {QStringLiteral("JONES")}));
    EXPECT_EQ(t.money(QStringLiteral("AMT")).raw(), 300);
    EXPECT_FALSE(t.locate({"EMPNO"}, {QStringLiteral("jones")}));
    EXPECT_TRUE(t.locate({"EMPNO"}, {QStringLiteral("jones")}, true));
    EXPECT_TRUE(t.locate({"EMPNO"}, {QStringLiteral("SMITH")}, true, true));
    EXPECT_EQ(t.text(QStringLiteral("EMPNO")), QStringLiteral("SMITH01"));
    EXPECT_FALSE(t.locate({"EMPNO"}, {QStringLiteral("smi%")}, false, true));   // no pattern characters
    EXPECT_TRUE(t.locate({"EMPNO", "PERIOD"}, {QStringLiteral("smith02"), QStringLiteral("202301")}));
    EXPECT_THROW(t.locate({"NOCOL"}, {QStringLiteral("x")}), DbError);
}

TEST_P(TableTest, AppendEditPostCancelAndRemove)
{
    Table t(db(), QStringLiteral("PAYREC"));
    t.setIndex(QStringLiteral("EMPPER"));
    t.open();
    EXPECT_TRUE(t.eof());
    EXPECT_THROW(t.edit(), DbError);
    EXPECT_THROW(t.setValue(QStringLiteral("EMPNO"), "X"), DbError);
    for (const char* e : {"C", "A", "B"}) {
        t.append();
        t.setValue(QStringLiteral("EMPNO"), QString::fromLatin1(e) + QStringLiteral("   "));   // trailing blanks go
        t.setValue(QStringLiteral("PERIOD"), QStringLiteral("20230199"));               // cut to the width
        t.setValue(QStringLiteral("AMT"), Money::parseOrThrow(u"1000.05"));
        t.post();
        EXPECT_EQ(t.text(QStringLiteral("EMPNO")), QString::fromLatin1(e));
        EXPECT_GT(t.rid(), 0);
    }
    EXPECT_EQ(walk(t), (QStringList{"A/202301", "B/202301", "C/202301"}));
    ASSERT_TRUE(t.findKey({"B"}));
    t.edit();
    t.setValue(QStringLiteral("AMT"), Money::parseOrThrow(u"-0.01"));
    EXPECT_EQ(t.money(QStringLiteral("AMT")).toString(2), QStringLiteral("-0.01"));
    t.cancel();
    EXPECT_EQ(t.money(QStringLiteral("AMT")).toString(2), QStringLiteral("1000.05"));
    t.edit();
    t.setValue(QStringLiteral("EMPNO"), QStringLiteral("Z"));   // moves in the index
    t.post();
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PAYREC WHERE EMPNO = 'Z'")).asInt(), 1);
    EXPECT_EQ(walk(t), (QStringList{"A/202301", "C/202301", "Z/202301"}));

    // Navigation posts a pending edit, as the forms expect.
    ASSERT_TRUE(t.findKey({"A"}));
    t.edit();
    t.setValue(QStringLiteral("AMT"), Money::fromCents(7));
    t.next();
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT AMT FROM PAYREC WHERE EMPNO = 'A'")).asMoney(), Money::fromCents(7));

    // Delete in a loop: the cursor moves to the next row, then past the end.
    t.first();
    t.remove();
    EXPECT_EQ(key(t), QStringLiteral("C/202301"));
    EXPECT_FALSE(t.eof());
    t.last();
    t.remove();   // the last row: stands on the one before, at the end
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(key(t), QStringLiteral("C/202301"));
    t.first();
    while (!t.eof()) t.remove();
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(t.value(QStringLiteral("EMPNO")).isNull(), true);
}

TEST_P(TableTest, GotoRidAndUnknownThings)
{
    add("A", "1", 1);
    add("B", "1", 2);
    Table t(db(), QStringLiteral("PAYREC"));
    t.open();
    t.next();
    const qint64 rid = t.rid();
    t.first();
    EXPECT_TRUE(t.gotoRid(rid));
    EXPECT_EQ(t.text(QStringLiteral("EMPNO")), QStringLiteral("B"));
    EXPECT_FALSE(t.gotoRid(999999));
    EXPECT_THROW(t.value(QStringLiteral("NOPE")), DbError);
    EXPECT_THROW(t.setIndex(QStringLiteral("NOPE")), DbError);
    EXPECT_THROW(t.findKey({"A", "1", "x"}), DbError);
    Table missing(db(), QStringLiteral("NOTABLE"));
    EXPECT_THROW(missing.open(), DbError);
}

VELTO_DB_TEST_SUITE(TableTest);

} // namespace
