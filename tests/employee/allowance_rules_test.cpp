#include "employee/allowance_rules.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

namespace {
Money amount(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }
}

TEST(AllowancePeriod, TimesGiveEndMonthAndTotal)
{
    struct Case {
        int startMth, startYear, times;
        const char* amt;
        int endMth, endYear;
        const char* total;
    };
    for (const Case& c : {Case{11, 2024, 5, "100", 3, 2025, "500.00"}, Case{1, 2024, 12, "10.456", 12, 2024, "125.52"},
                          Case{12, 2024, 1, "5", 12, 2024, "5.00"}, Case{6, 2024, 31, "1", 12, 2026, "31.00"}}) {
        AllowanceRow r;
        r.startMth = c.startMth;
        r.startYear = c.startYear;
        r.repaymentTimes = c.times;
        r.amt = amount(c.amt);
        applyRepaymentTimes(r);
        EXPECT_EQ(r.endMth, c.endMth);
        EXPECT_EQ(r.endYear, c.endYear);
        EXPECT_EQ(r.tamt, amount(c.total)) << c.startMth << "/" << c.startYear;
    }
}

TEST(AllowancePeriod, ZeroTimesClearsAndNegativeIsRefused)
{
    AllowanceRow r;
    r.startMth = 3;
    r.startYear = 2024;
    r.endMth = 5;
    r.endYear = 2024;
    r.tamt = amount("30");
    r.repaymentTimes = 0;
    applyRepaymentTimes(r);
    EXPECT_EQ(r.startMth, 0);
    EXPECT_EQ(r.endYear, 0);
    EXPECT_TRUE(r.tamt.isZero());

    AllowanceRow n;
    n.startMth = 3;
    n.startYear = 2024;
    n.repaymentTimes = -2;
    EXPECT_THROW(applyRepaymentTimes(n), EmployeeError);
}

TEST(AllowancePeriod, EndMonthGivesTimes)
{
    AllowanceRow r;
    r.startMth = 11;
    r.startYear = 2024;
    r.endMth = 3;
    r.endYear = 2025;
    r.amt = amount("10.456");
    applyEndPeriod(r);
    EXPECT_EQ(r.repaymentTimes, 5);
    EXPECT_EQ(r.tamt, amount("52.30"));
}

TEST(AllowancePost, CompletionRoundsAmountAndRecomputesTotal)
{
    AllowanceRow r;
    r.allowCode = "TRANS";
    r.isPayMonthly = "T";
    r.startMth = 1;
    r.startYear = 2025;
    r.endMth = 3;
    r.endYear = 2025;
    r.amt = amount("10.456");
    completeBeforePost(r);
    EXPECT_EQ(r.amt, amount("10.46"));
    EXPECT_EQ(r.repaymentTimes, 3);
    EXPECT_EQ(r.tamt, amount("31.38"));
}

TEST(AllowancePost, Refusals)
{
    struct Case {
        std::function<void(AllowanceRow&)> set;
        const char* message;
    };
    const QList<Case> cases{
        {[](AllowanceRow& r) { r.startMth = 1; r.startDate = QDate(2025, 1, 1); },
         "System do not support both options,select either Date Option or Period option"},
        {[](AllowanceRow& r) { r.startDate = QDate(2025, 2, 1); r.effDate = QDate(2025, 1, 1); },
         "Start Date must be smaller than or equal to effective date!"},
        {[](AllowanceRow& r) { r.startDate = QDate(2025, 2, 1); },
         "Start Date must be smaller than or equal to effective date!"},
        {[](AllowanceRow& r) { r.effDate = QDate(2025, 2, 1); r.endDate = QDate(2025, 1, 31); },
         "End Date must be greater than or equal to effective date!"},
        {[](AllowanceRow& r) { r.allowCode = " "; }, "Invalid Blank Allowance Code!"},
        {[](AllowanceRow& r) { r.isPayMonthly = "X"; }, "X invalid M/E indicator!"},
    };
    for (const Case& c : cases) {
        AllowanceRow r;
        r.allowCode = "TRANS";
        r.isPayMonthly = "F";
        c.set(r);
        try {
            completeBeforePost(r);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const EmployeeError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
    AllowanceRow ok;
    ok.allowCode = "TRANS";
    ok.isPayMonthly = "S";
    ok.startDate = QDate(2025, 1, 1);
    ok.effDate = QDate(2025, 1, 1);
    EXPECT_NO_THROW(completeBeforePost(ok));
}

TEST(AllowanceYears, TwoDigitYearsAndMonths)
{
    EXPECT_EQ(expandTwoDigitYear(25, 2024), 2025);
    EXPECT_EQ(expandTwoDigitYear(0, 2024), 0);
    EXPECT_EQ(expandTwoDigitYear(2031, 2024), 2031);
    EXPECT_NO_THROW(checkMonth(12));
    try {
        checkMonth(13);
        FAIL();
    } catch (const EmployeeError& e) {
        EXPECT_EQ(e.message(), "13 is not valid Month ");
    }
}
