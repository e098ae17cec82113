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
