// The pay record tables on both engines: keys, amounts and the columns the
// later steps rely on.

#include "common/records/pay_record_tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;

namespace {

const char* const kTables[] = {"P_HTRX", "P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXRD", "P_DTRXND",
                               "P_DTRXNH", "P_DTRXAS", "P_DTRXLV", "YTDEMPL", "CYCLE", "CPFTRX", "CPFMAX",
                               "BANKTRX", "ERRORLOG", "BONUS", "P_HIST1", "MVPTRX", "P_HTRX_RETRO"};

class PayTablesTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        payengine::registerTables();
        for (const char* t : kTables)
            db().createTable(db::Catalogue::instance().get(QString::fromLatin1(t)));
    }

    void exec(const QString& sql, std::initializer_list<std::pair<const char*, db::Value>> binds)
    {
        db::Query q(db(), sql);
        for (const auto& [name, value] : binds)
            q.bind(QString::fromLatin1(name), value);
        q.exec();
    }
};

TEST_P(PayTablesTest, HeaderKeepsAmountsExactAndItsKeyUnique)
{
    const QString insert = QStringLiteral(
        "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, PAYDAY, BASIC, DAILY_RATE, NETT_WAGE, ISLOCK) "
        "VALUES (:P, :C, :E, :D, :B, :R, :N, :L)");
    exec(insert, {{"P", "202404"}, {"C", "E"}, {"E", "E1"}, {"D", 21.5}, {"B", Money::parseOrThrow(u"2384.62")},
                  {"R", Money::parseOrThrow(u"115.3846")}, {"N", Money::parseOrThrow(u"-0.01")}, {"L", true}});

    db::Query q(db(), QStringLiteral("SELECT PAYDAY, BASIC, DAILY_RATE, NETT_WAGE, CPFEMPEE, ISLOCK, USERID "
                                     "FROM P_HTRX WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"));
    q.bind(QStringLiteral("P"), "202404").bind(QStringLiteral("C"), "E").bind(QStringLiteral("E"), "E1");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_DOUBLE_EQ(q.value(QStringLiteral("PAYDAY")).asDouble(), 21.5);
    EXPECT_EQ(q.value(QStringLiteral("BASIC")).asMoney(), Money::parseOrThrow(u"2384.62"));
    EXPECT_EQ(q.value(QStringLiteral("DAILY_RATE")).asMoney(), Money::parseOrThrow(u"115.3846"));
    EXPECT_EQ(q.value(QStringLiteral("NETT_WAGE")).asMoney(), Money::parseOrThrow(u"-0.01"));
    EXPECT_EQ(q.value(QStringLiteral("CPFEMPEE")).asMoney(), Money());  // defaults to 0
    EXPECT_TRUE(q.value(QStringLiteral("ISLOCK")).asBool());
    EXPECT_EQ(q.value(QStringLiteral("USERID")).asString(), QString());
    q.close();

    // One header per period, run code and employee; the same employee in
    // the mid-month run is another record.
    EXPECT_THROW(exec(insert, {{"P", "202404"}, {"C", "E"}, {"E", "E1"}, {"D", 1.0}, {"B", Money()},
                               {"R", Money()}, {"N", Money()}, {"L", false}}),
                 db::DbError);
    EXPECT_NO_THROW(exec(insert, {{"P", "202404"}, {"C", "M"}, {"E", "E1"}, {"D", 1.0}, {"B", Money()},
                                  {"R", Money()}, {"N", Money()}, {"L", false}}));
}

TEST_P(PayTablesTest, PayItemsMayRepeatCodeAndOrigin)
{
    const QString insert = QStringLiteral(
        "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) VALUES (:P, 'E', 'E1', 'BASIC', -9900, :A)");
    exec(insert, {{"P", "202404"}, {"A", Money::parseOrThrow(u"1000.00")}});
    exec(insert, {{"P", "202404"}, {"A", Money::parseOrThrow(u"-12.35")}});
    db::Query q(db(), QStringLiteral("SELECT COUNT(*), SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD=:P"));
    q.bind(QStringLiteral("P"), "202404");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(0).asInt(), 2);
    EXPECT_EQ(q.value(1).asMoney(), Money::parseOrThrow(u"987.65"));
}

TEST_P(PayTablesTest, YearToDateRowKeepsWagesAndDefaultsTheRest)
{
    exec(QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE) VALUES ('E1', '202404', 'E', :W)"),
         {{"W", Money::parseOrThrow(u"6000")}});
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE) VALUES ('E1', '202404', 'E')"), {}),
                 db::DbError);
    db::Query q(db(), QStringLiteral("SELECT CPFOWWAGE, EXCESS_EE FROM YTDEMPL WHERE EMPCODE='E1'"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(QStringLiteral("CPFOWWAGE")).asMoney(), Money::fromUnits(6000));
    EXPECT_EQ(q.value(QStringLiteral("EXCESS_EE")).asMoney(), Money());
}

TEST_P(PayTablesTest, LeaveDayRowsNumberThemselves)
{
    const QString insert = QStringLiteral(
        "INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, DAY) VALUES ('202404', 'E', 'E1', '%ANNU', :D)");
    exec(insert, {{"D", 1.5}});
    exec(insert, {{"D", 0.5}});
    db::Query q(db(), QStringLiteral("SELECT ID FROM P_DTRXLV ORDER BY ID"));
    q.open();
    ASSERT_FALSE(q.eof());
    const qint64 first = q.value(0).asInt();
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).asInt(), first);
}

VELTO_DB_TEST_SUITE(PayTablesTest);

} // namespace

namespace {

// The run, the pay-record editor, the clearing and the employee removal
// take the record's tables from the catalogue: a detail table declared
// without its role would silently be left behind by all of them.
TEST(PayRecordTables, EveryRecordTableIsFoundByItsRoleInTheEditorsOrder)
{
    payengine::registerTables();
    const QList<common::RecordTable> tables = common::PayRecordTables();
    QStringList names;
    for (const common::RecordTable& t : tables)
        names << t.name + QLatin1Char(':') + t.typeColumn;
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("P_HTRX: P_DTRXAW: P_DTRXNH:NPL_HOUR_TYPE P_DTRXND:NPL_DAY_TYPE P_DTRXAS:ABSENT_TYPE "
                             "P_DTRXSF:SHIFT_STATUS P_DTRXOT:OTTYPE P_DTRXRD:RESTDAY_TYPE YTDEMPL: P_DTRXLV: BANKTRX:"));
    ASSERT_FALSE(tables.isEmpty());
    EXPECT_EQ(tables.front().kind, common::RecordTableKind::Header);

    // Every table keyed by the record's period, cycle and employee that
    // holds his run rows has a role, and a type column is a column.
    for (const db::TableDef* def : db::Catalogue::instance().all()) {
        if (!def->name().startsWith(QLatin1String("P_DTRX")))
            continue;
        ASSERT_TRUE(def->role()) << def->name().toStdString();
        if (!def->role()->keyColumn.isEmpty())
            EXPECT_TRUE(def->column(def->role()->keyColumn)) << def->name().toStdString();
    }
    // A renamed copy (the editor's working tables) is not one of them.
    EXPECT_FALSE(db::Catalogue::instance().get(QStringLiteral("P_HTRX")).renamed(QStringLiteral("#P_HTRX")).role());
}

} // namespace
