#include "payrules/npvp.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace velto;
using namespace velto::payrules;

namespace {

Money npMoney(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

NpvpEmployee npvpEmployee()
{
    NpvpEmployee e;
    e.baseWage = npMoney("2000");
    e.mvp = true;
    e.mvp2000 = true;
    e.ageYears = npMoney("40");
    e.headerBasic = npMoney("3000");
    e.monthSalary = npMoney("3000");
    return e;
}

QStringList npvpLines(const std::vector<NpvpAmount>& amounts)
{
    QStringList out;
    for (const NpvpAmount& a : amounts)
        out << a.allowCode + QLatin1Char(' ') + a.amount.toString(2);
    return out;
}

TEST(Npvp, RowAmountsOnAGrowingBase)
{
    // MTH 0: base x PERCENT / 100 + FIXAMOUNT.
    std::vector<NpvpRow> rows = {{"1995", "MVP1", npMoney("10"), 5, Money(), 0}};
    EXPECT_EQ(npvpLines(ComputeNpvpAmounts(npvpEmployee(), rows)), QStringList{"MVP1 110.00"});
    rows[0].minAmount = npMoney("150");
    EXPECT_EQ(npvpLines(ComputeNpvpAmounts(npvpEmployee(), rows)), QStringList{"MVP1 150.00"});
    // A second row of the range starts from 2,150.00; MTH 12 divides
    // PERCENT by 12 and by 10: 2150 x 6 / 12 / 10 = 107.50.
    rows.push_back({"1996", "MVP2", Money(), 6, Money(), 12});
    EXPECT_EQ(npvpLines(ComputeNpvpAmounts(npvpEmployee(), rows)), (QStringList{"MVP1 150.00", "MVP2 107.50"}));
    // The MVP2000 rows go on from there: 2257.50 x 2 / 100.
    rows.push_back({"2001", "M2K", Money(), 2, Money(), 0});
    EXPECT_EQ(npvpLines(ComputeNpvpAmounts(npvpEmployee(), rows)), (QStringList{"MVP1 150.00", "MVP2 107.50", "M2K 45.15"}));
}

TEST(Npvp, SchemesByIndicator)
{
    const std::vector<NpvpRow> rows = {{"1995", "MVP1", npMoney("10"), 5, Money(), 0},
                                       {"2001", "M2K", Money(), 2, Money(), 0}};
    NpvpEmployee e = npvpEmployee();
    e.mvp = false;
    EXPECT_EQ(npvpLines(ComputeNpvpAmounts(e, rows)), QStringList{"M2K 40.00"});
    e.mvp2000 = false;
    EXPECT_TRUE(ComputeNpvpAmounts(e, rows).empty());
    e = npvpEmployee();
    e.baseWage = Money();
    EXPECT_TRUE(ComputeNpvpAmounts(e, rows).empty());
}

TEST(Npvp, NegativePercentReplacesTheRunningTotal)
{
    // (0 + 2000) x 90 / 100 - 2000 = -200; the next row's base is -200:
    // -200 x 5 % + 10 = 0.
    const std::vector<NpvpRow> rows = {{"1991", "CUT", Money(), -10, Money(), 0},
                                       {"1992", "NEXT", npMoney("10"), 5, Money(), 0}};
    EXPECT_EQ(npvpLines(ComputeNpvpAmounts(npvpEmployee(), rows)), (QStringList{"CUT -200.00", "NEXT 0.00"}));
}

TEST(Npvp, EmployeeReductions)
{
    const std::vector<NpvpRow> rows = {{"1995", "MVP1", npMoney("10"), 5, Money(), 0},
                                       {"1996", "MVP2", npMoney("10"), 5, Money(), 0}};
    NpvpEmployee e = npvpEmployee();
    // Pension scheme and over 60: 80 % then 90 % (72 %) of 110.00 = 79.20;
    // the second row's base still grows by the full 110.00: 2110 x 5 % +
    // 10 = 115.50, of which 72 % is 83.16.
    e.pensionScheme = true;
    e.ageYears = npMoney("60.01");
    EXPECT_EQ(npvpLines(ComputeNpvpAmounts(e, rows)), (QStringList{"MVP1 79.20", "MVP2 83.16"}));
    // Exactly 60 keeps the amount.
    e.pensionScheme = false;
    e.ageYears = npMoney("60");
    EXPECT_EQ(npvpLines(ComputeNpvpAmounts(e, rows)), (QStringList{"MVP1 110.00", "MVP2 115.50"}));
    // Basic below the month's salary: the basic's share.
    e.headerBasic = npMoney("1500");
    EXPECT_EQ(npvpLines(ComputeNpvpAmounts(e, rows)), (QStringList{"MVP1 55.00", "MVP2 57.75"}));
}

} // namespace
