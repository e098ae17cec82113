// The amount an employee's recurring rows of a code give for a month.

#include "payengine/rate_bases.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payengine;

namespace allowance_amount_test {

// Builds the input rows for both tests. Zero months and years with null dates leave a row without
// a period, and the cases expect such a row to count in whatever month is asked. The flag comes
// last, so a row with a flag other than "T" has to spell out both dates, even as {}.
RecurringAllowance row(const char* code, qint64 units, int startMonth, int startYear, int endMonth, int endYear,
                       QDate eff = {}, QDate end = {}, const char* monthly = "T")
{
    RecurringAllowance r;
    r.code = QString::fromLatin1(code);
    r.amount = Money::fromUnits(units);
    r.startMonth = startMonth;
    r.startYear = startYear;
    r.endMonth = endMonth;
    r.endYear = endYear;
    r.effDate = eff;
    r.endDate = end;
    r.isPayMonthly = QString::fromLatin1(monthly);
    return r;
}

TEST(EmployeeAllowanceAmount, RowsInForceInTheMonth)
{
    // Shared by all cases, but the 75 is expected only when SVC is asked for without a flag and no
    // row of that code exists.
    RateBaseEmployee employee;
    employee.serviceCode = QStringLiteral("SVC");
    employee.totalServiceAmount = Money::fromUnits(75);
    struct Case {
        const char* label;
        QList<RecurringAllowance> rows;
        const char* code;
        // With nullopt the flag plays no part. With "T" the later "F" row of 30 must be passed
        // over, giving 100.
        std::optional<QString> flag;
        int year, month;
        bool sumAll;
        qint64 expected;
    };
    // The amounts differ so that order shows: the last row gives 40, the sum 140, and swapping
    // them would break the 40.
    const QList<RecurringAllowance> twoRows{row("TRANS", 100, 0, 0, 0, 0), row("TRANS", 40, 0, 0, 0, 0)};
    // Periods count by whole month: an end on 2 June 2024 still gives the full 100 for June. An
    // end date alone also overrides the month fields, since May 2030 would otherwise rule out June
    // 2024. November 2023 to February 2024 needs the year compared too, because 11 is greater than
    // 2.
    const Case cases[] = {
        {"every month", {row("TRANS", 100, 0, 0, 0, 0)}, "TRANS", std::nullopt, 2024, 7, false, 100},
        {"inside its months", {row("TRANS", 100, 3, 2024, 6, 2024)}, "TRANS", std::nullopt, 2024, 5, false, 100},
        {"after its months", {row("TRANS", 100, 3, 2024, 6, 2024)}, "TRANS", std::nullopt, 2024, 7, false, 0},
        {"over the year end", {row("TRANS", 100, 11, 2023, 2, 2024)}, "TRANS", std::nullopt, 2024, 1, false, 100},
        {"inside its dates", {row("TRANS", 100, 0, 0, 0, 0, QDate(2024, 3, 20), QDate(2024, 6, 2))}, "TRANS", std::nullopt,
         2024, 6, false, 100},
        {"before its dates", {row("TRANS", 100, 0, 0, 0, 0, QDate(2024, 3, 20), QDate(2024, 6, 2))}, "TRANS", std::nullopt,
         2024, 2, false, 0},
        {"no end date", {row("TRANS", 100, 0, 0, 0, 0, QDate(2024, 3, 20))}, "TRANS", std::nullopt, 2999, 12, false, 100},
        {"only an end date", {row("TRANS", 100, 5, 2030, 5, 2030, QDate(), QDate(2024, 6, 2))}, "TRANS", std::nullopt, 2024,
         6, false, 100},
        {"the later row wins", twoRows, "TRANS", std::nullopt, 2024, 7, false, 40},
        {"every row counts", twoRows, "TRANS", std::nullopt, 2024, 7, true, 140},
        {"another code", twoRows, "MEAL", std::nullopt, 2024, 7, false, 0},
        {"of the pay-monthly flag", {row("TRANS", 100, 0, 0, 0, 0), row("TRANS", 30, 0, 0, 0, 0, {}, {}, "F")}, "TRANS",
         QStringLiteral("T"), 2024, 7, false, 100},
        {"service amount", {}, "SVC", std::nullopt, 2024, 7, false, 75},
        {"no service amount with a flag", {}, "SVC", QStringLiteral("T"), 2024, 7, false, 0},
        {"own rows before the service amount", {row("SVC", 20, 0, 0, 0, 0)}, "SVC", std::nullopt, 2024, 7, false, 20},
    };
    // EXPECT_EQ lets the remaining cases run after a failure, and the label tells which one
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(EmployeeAllowanceAmount(c.rows, QString::fromLatin1(c.code), c.flag, c.year, c.month, c.sumAll, employee),
                  Money::fromUnits(c.expected))
            << c.label;
}

TEST(SumGroupProrateAllowances, OnlyWithTheFixedGroupBase)
{
    // SHIFT ends in March 2024, so February gives 100 + 25 = 125 and April only 100. MEAL has no
    // period but is not among the codes, so its 50 must never appear.
    const QList<RecurringAllowance> rows{row("TRANS", 100, 0, 0, 0, 0), row("MEAL", 50, 0, 0, 0, 0),
                                         row("SHIFT", 25, 1, 2024, 3, 2024)};
    const QStringList codes{QStringLiteral("TRANS"), QStringLiteral("SHIFT")};
    EXPECT_EQ(SumGroupProrateAllowances(true, codes, rows, 2024, 2, false, {}), Money::fromUnits(125));
    EXPECT_EQ(SumGroupProrateAllowances(true, codes, rows, 2024, 4, false, {}), Money::fromUnits(100));
    // Same input as the 125 case, so the zero can come only from the first argument.
    EXPECT_EQ(SumGroupProrateAllowances(false, codes, rows, 2024, 2, false, {}), Money());
}

} // namespace allowance_amount_test
