#include "payengine/loan_query.h"

#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace {

class LoanQueryTest : public test::DbTest {};

TEST_P(LoanQueryTest, CycleOfTheRunAndTheCustomersOwnStatement)
{
    common::CustomerProfile customer;
    struct Case {
        const char* sessionCycle;
        const char* runCode;
        const char* cycle;
    };
    for (const Case& c : {Case{"E", "E", "END"}, Case{"M", "M", "MID"}, Case{"1", "1", "MID"}, Case{"E", "S", "SPE"},
                          Case{"M", "S", "SPE"}}) {
        SCOPED_TRACE(std::string(c.sessionCycle) + c.runCode);
        const LoanQuery q = LoanRepaymentQuery(db(), Variants::of(customer), QStringLiteral("202604"), QString::fromLatin1(c.sessionCycle),
                                               QString::fromLatin1(c.runCode));
        EXPECT_EQ(q.parameters, (QList<QPair<QString, QString>>{{"PERIOD", "202604"}, {"CYCLE", QString::fromLatin1(c.cycle)}}));
        // Without the adjustment columns: the plain amount only.
        EXPECT_FALSE(q.sql.contains(QStringLiteral("ADJUST_AMT1")));
        EXPECT_TRUE(q.sql.contains(QStringLiteral("WHERE LOANS_RED.PERIOD=:PERIOD AND LOANS.ID=LOANS_RED.LINKID")));
    }
    customer.applyCustomRow(QStringLiteral("CUSTOMID"), QStringLiteral("VOMPREL"), QString());
    const LoanQuery all = LoanRepaymentQuery(db(), Variants::of(customer), QStringLiteral("202604"), QStringLiteral("E"), QStringLiteral("S"));
    EXPECT_TRUE(all.parameters.isEmpty());
    EXPECT_TRUE(all.sql.startsWith(QStringLiteral("SELECT LOANS_RED.* ,LOANS.EMP_NO, LOANS.ALLOW_CODE FROM LOANS_RED,LOANS")));
    EXPECT_TRUE(all.sql.contains(QStringLiteral("ORDER BY LOANS.EMP_NO,PERIOD")));
}

VELTO_DB_TEST_SUITE(LoanQueryTest);

} // namespace
