// Pay-header reads and writes of the basic-pay step, and the retro history
// row, on both engines.

#include "payengine/pay_header_store.h"
#include "payengine/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payengine;

namespace {

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

class PayHeaderStoreTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerTables();
        createTables({"P_HTRX", "P_HTRX_RETRO"});
    }
};

TEST_P(PayHeaderStoreTest, RatesOnANewOrExistingHeaderAndTheMidMonthRecord)
{
    PayHeaderStore store(db());
    EXPECT_FALSE(store.midMonthRecord(QStringLiteral("202404"), QStringLiteral("E1")).has_value());

    store.writeRates(QStringLiteral("202404"), QStringLiteral("M"), QStringLiteral("E1"), m("115.3846"), m("17.3077"));
    store.writePayDay(QStringLiteral("202404"), QStringLiteral("M"), QStringLiteral("E1"), m("10.5"));
    db::Query::run(db(), QStringLiteral("UPDATE P_HTRX SET BASIC=1200.5 WHERE CYCLE='M'"));
    store.writeRates(QStringLiteral("202404"), QStringLiteral("M"), QStringLiteral("E1"), m("120.005"), m("15"));

    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_HTRX")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT DAILY_RATE FROM P_HTRX")).asMoney(), m("120.01"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT HOURLY_RATE FROM P_HTRX")).asMoney(), m("15"));

    const auto mid = store.midMonthRecord(QStringLiteral("202404"), QStringLiteral("E1"));
    ASSERT_TRUE(mid.has_value());
    EXPECT_EQ(mid->basic, m("1200.5"));
    EXPECT_EQ(mid->payDays, m("10.5"));
    EXPECT_TRUE(store.exists(QStringLiteral("202404"), QStringLiteral("M"), QStringLiteral("E1")));
    EXPECT_FALSE(store.exists(QStringLiteral("202404"), QStringLiteral("E"), QStringLiteral("E1")));
    EXPECT_FALSE(store.midMonthRecord(QStringLiteral("202405"), QStringLiteral("E1")).has_value());
}

// The header row the steps hold after their own update of it is what the
// table gives back: each written column's value and kind as a fresh read
// has them, on both engines; a write it was not told of, or a column of
// another kind, has it read again.
TEST_P(PayHeaderStoreTest, HeaderRowHeldAfterItsOwnUpdateIsTheTablesRow)
{
    const QString period = QStringLiteral("202404"), cycle = QStringLiteral("E"), emp = QStringLiteral("E1");
    db::Query::run(db(), QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, SDF, ANLV_BAL, DEPARTMENT) "
                                        "VALUES ('202404', 'E', 'E1', 1000, 2.5, 1.25, 'OLD')"));
    db::Transaction t(db());
    RunHeaderRow held(db());
    ASSERT_TRUE(held.row(period, cycle, emp).has_value());
    ASSERT_TRUE(held.holds(period, cycle, emp));
    EXPECT_FALSE(held.holds(period, QStringLiteral("M"), emp));

    const QList<std::pair<QString, db::Value>> columns{
        {QStringLiteral("BASIC"), db::Value(m("2500.5"))},       // an amount
        {QStringLiteral("NETT_WAGE"), db::Value(m("-12.34"))},
        {QStringLiteral("TOTAL_CPF"), db::Value(m("0"))},
        {QStringLiteral("SDF"), db::Value()},                    // cleared
        {QStringLiteral("ANLV_YTD"), db::Value(m("1234.5678"))}, // a real column written an amount
        {QStringLiteral("ANLV_BAL"), db::Value(m("0"))},
        {QStringLiteral("DEPARTMENT"), db::Value(QStringLiteral("SALES"))},
        {QStringLiteral("CPF_REF"), db::Value(QString())},
    };
    db::Query update(db(), QStringLiteral("UPDATE P_HTRX SET BASIC=:BASIC, NETT_WAGE=:NETT_WAGE, TOTAL_CPF=:TOTAL_CPF, SDF=:SDF, "
                                          "ANLV_YTD=:ANLV_YTD, ANLV_BAL=:ANLV_BAL, DEPARTMENT=:DEPARTMENT, CPF_REF=:CPF_REF "
                                          "WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"));
    update.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), cycle).bind(QStringLiteral("EMPCODE"), emp);
    for (const auto& [name, value] : columns)
        update.bind(name, value);
    update.exec();
    held.wrote(columns);
    EXPECT_TRUE(held.holds(period, cycle, emp));

    const RunHeaderRow::Row kept = *held.row(period, cycle, emp);
    RunHeaderRow fresh(db());
    const RunHeaderRow::Row read = *fresh.row(period, cycle, emp);
    ASSERT_EQ(kept.keys().size(), read.keys().size());
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        const db::Value& v = kept.value(it.key());
        EXPECT_EQ(v.kind(), it.value().kind()) << it.key().toStdString();
        EXPECT_TRUE(v == it.value() && v.isNull() == it.value().isNull()) << it.key().toStdString();
    }
    EXPECT_EQ(HeaderRecord(kept).money(QStringLiteral("BASIC")), m("2500.50"));
    EXPECT_TRUE(kept.value(QStringLiteral("SDF")).isNull());
    EXPECT_EQ(HeaderRecord(kept).text(QStringLiteral("DEPARTMENT")), QStringLiteral("SALES"));

    // Another write since: the row is read again.
    db::Query::run(db(), QStringLiteral("UPDATE P_HTRX SET BASIC=3000"));
    EXPECT_FALSE(held.holds(period, cycle, emp));
    EXPECT_EQ(HeaderRecord(*held.row(period, cycle, emp)).money(QStringLiteral("BASIC")), m("3000"));
    // A flag column is not taken from the write.
    ASSERT_TRUE(held.holds(period, cycle, emp));
    db::Query::run(db(), QStringLiteral("UPDATE P_HTRX SET ISLOCK=:L"), {{QStringLiteral("L"), true}});
    held.wrote({{QStringLiteral("ISLOCK"), db::Value(true)}});
    EXPECT_FALSE(held.holds(period, cycle, emp));
    EXPECT_EQ(held.row(period, cycle, emp)->value(QStringLiteral("ISLOCK")).kind(),
              fresh.row(period, cycle, emp)->value(QStringLiteral("ISLOCK")).kind());
    t.commit();
}

// A header the run inserts is held as the row the table gives back without
// being read, once an earlier header's insert was read back with nothing
// written between: the columns named as bound, the new RID and the others
// at what the table gave them. A row written again before its read teaches
// nothing. On PostgreSQL the insert's RID comes with the next exchange, and
// the made row costs none of its own.
TEST_P(PayHeaderStoreTest, HeaderRowMadeFromItsInsertIsTheTablesRow)
{
    const QString period = QStringLiteral("202404"), cycle = QStringLiteral("E");
    db::Query insert(db(), QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, DAILY_RATE, HOURLY_RATE, PAYDAY, BASIC) "
                                          "VALUES (:PERIOD, :CYCLE, :EMPCODE, :DAILY, :HOURLY, :PAYDAY, :BASIC)")
                                          + db::Query::returningRid(db()));
    db::Query ridOf(db(), QStringLiteral("SELECT RID FROM P_HTRX WHERE EMPCODE=:E"));
    const auto storedRid = [&](const QString& emp) {
        ridOf.bind(QStringLiteral("E"), emp);
        ridOf.open();
        const qint64 rid = ridOf.eof() ? -1 : ridOf.integer(QStringLiteral("RID"));
        ridOf.close();
        return rid;
    };
    db::Transaction t(db());
    RunHeaderRow held(db());
    const auto insertHeader = [&](const QString& emp, const char* daily, double payDay, const char* basic) {
        const QList<std::pair<QString, db::Value>> columns{
            {QStringLiteral("PERIOD"), period},       {QStringLiteral("CYCLE"), cycle},
            {QStringLiteral("EMPCODE"), emp},         {QStringLiteral("DAILY_RATE"), m(daily)},
            {QStringLiteral("HOURLY_RATE"), m("12.5")}, {QStringLiteral("PAYDAY"), payDay},
            {QStringLiteral("BASIC"), m(basic)}};
        insert.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), cycle).bind(QStringLiteral("EMPCODE"), emp);
        insert.bind(QStringLiteral("DAILY"), m(daily)).bind(QStringLiteral("HOURLY"), m("12.5"));
        insert.bind(QStringLiteral("PAYDAY"), payDay).bind(QStringLiteral("BASIC"), m(basic));
        held.inserted(period, cycle, emp, columns, insert.execInsert());
    };
    const auto expectTablesRow = [&](const QString& emp) {
        const RunHeaderRow::Row kept = *held.row(period, cycle, emp);
        RunHeaderRow fresh(db());
        const RunHeaderRow::Row read = *fresh.row(period, cycle, emp);
        ASSERT_EQ(kept.keys().size(), read.keys().size()) << emp.toStdString();
        for (auto it = read.cbegin(); it != read.cend(); ++it) {
            const db::Value& v = kept.value(it.key());
            EXPECT_EQ(v.kind(), it.value().kind()) << emp.toStdString() << " " << it.key().toStdString();
            EXPECT_TRUE(v == it.value()) << emp.toStdString() << " " << it.key().toStdString();
        }
    };

    // Written again before its read: read, and nothing taken from it.
    insertHeader(QStringLiteral("E1"), "100.25", 21.5, "2500.5");
    db::Query::run(db(), QStringLiteral("UPDATE P_HTRX SET SDF=5, DEPARTMENT='X' WHERE EMPCODE='E1'"));
    EXPECT_FALSE(held.holds(period, cycle, QStringLiteral("E1")));
    expectTablesRow(QStringLiteral("E1"));
    EXPECT_EQ(HeaderRecord(*held.row(period, cycle, QStringLiteral("E1"))).money(QStringLiteral("SDF")), m("5"));

    // Read back as inserted: the next one is not read.
    insertHeader(QStringLiteral("E2"), "90", 20, "1800");
    EXPECT_FALSE(held.holds(period, cycle, QStringLiteral("E2")));
    expectTablesRow(QStringLiteral("E2"));
    insertHeader(QStringLiteral("E3"), "123.45", 10.75, "3210.99");
    EXPECT_TRUE(held.holds(period, cycle, QStringLiteral("E3")));
    // The insert's answer comes with an exchange the steps make anyway; the
    // row then costs none.
    EXPECT_GT(storedRid(QStringLiteral("E2")), 0);
    const quint64 trips = db().roundTrips();
    const qint64 heldRid = HeaderRecord(*held.row(period, cycle, QStringLiteral("E3"))).integer(QStringLiteral("RID"));
    EXPECT_EQ(db().roundTrips(), trips);
    EXPECT_EQ(heldRid, storedRid(QStringLiteral("E3")));
    expectTablesRow(QStringLiteral("E3"));
    EXPECT_EQ(HeaderRecord(*held.row(period, cycle, QStringLiteral("E3"))).money(QStringLiteral("BASIC")), m("3210.99"));
    EXPECT_EQ(HeaderRecord(*held.row(period, cycle, QStringLiteral("E3"))).money(QStringLiteral("SDF")), m("0"));

    // A write after the insert has the made row read again.
    insertHeader(QStringLiteral("E4"), "80", 22, "1700");
    db::Query::run(db(), QStringLiteral("UPDATE P_HTRX SET NETT_WAGE=9 WHERE EMPCODE='E4'"));
    EXPECT_FALSE(held.holds(period, cycle, QStringLiteral("E4")));
    EXPECT_EQ(HeaderRecord(*held.row(period, cycle, QStringLiteral("E4"))).money(QStringLiteral("NETT_WAGE")), m("9"));
    t.commit();
}

TEST_P(PayHeaderStoreTest, RetroHistoryRowWrittenUpdatedAndRemovedAtZero)
{
    const auto post = [&](const char* amount) {
        PostRetroHistoryRow(db(), QStringLiteral("E1"), QStringLiteral("202404"), QStringLiteral("E"),
                            QStringLiteral("NPL"), m("115.38"), m("2"), m(amount));
    };
    post("-230.76");
    post("-115.38");
    db::Query q(db(), QStringLiteral("SELECT PAYPERIOD, ACTUALAMT, RETROAMOUNT, FORMULA, RETRORATE, RETROFREQUENCY FROM P_HTRX_RETRO"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(QStringLiteral("PAYPERIOD")).asString(), QStringLiteral("202404"));
    EXPECT_EQ(q.value(QStringLiteral("ACTUALAMT")).asMoney(), m("-115.38"));
    EXPECT_EQ(q.value(QStringLiteral("RETROAMOUNT")).asMoney(), m("-115.38"));
    EXPECT_EQ(q.value(QStringLiteral("FORMULA")).asString(), QStringLiteral("Updated by modified record"));
    EXPECT_EQ(q.value(QStringLiteral("RETRORATE")).asMoney(), m("115.38"));
    EXPECT_EQ(q.value(QStringLiteral("RETROFREQUENCY")).asMoney(), m("2"));
    EXPECT_FALSE(q.next());
    q.close();

    post("0");
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_HTRX_RETRO")).asInt(), 0);
}

VELTO_DB_TEST_SUITE(PayHeaderStoreTest);

} // namespace
