// The pieces of recurring-allowance proration: which allowance row a pay
// item stands for, the day basis of each company rule, the reduction by
// days not entitled and by leave, and the proration utility by dates and by
// leave-day percentages.

#include "payrules/proration_rules.h"
#include "payrules/proration_utility.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using payrules::AllowanceRow;
using payrules::days;

AllowanceRow prorationRow(const char* code, qint64 id, const char* amount, const char* when)
{
    AllowanceRow r;
    r.allowCode = QString::fromLatin1(code);
    r.id = id;
    r.amount = m(amount);
    r.isPayMonthly = QString::fromLatin1(when);
    return r;
}

TEST(AllowanceRowInPeriod, DatesOrMonthsDecide)
{
    AllowanceRow byMonths = prorationRow("TRANS", 1, "100", "T");
    EXPECT_TRUE(payrules::AllowanceRowInPeriod(byMonths, "202404")); // no months: always
    byMonths.startMonth = 5;
    byMonths.startYear = 2024;
    byMonths.endMonth = 12;
    byMonths.endYear = 2024;
    EXPECT_FALSE(payrules::AllowanceRowInPeriod(byMonths, "202404"));
    EXPECT_TRUE(payrules::AllowanceRowInPeriod(byMonths, "202405"));
    EXPECT_TRUE(payrules::AllowanceRowInPeriod(byMonths, "202412"));
    EXPECT_FALSE(payrules::AllowanceRowInPeriod(byMonths, "202501"));

    AllowanceRow byDates = prorationRow("TRANS", 1, "100", "T");
    byDates.effDate = QDate(2024, 4, 16);
    byDates.startMonth = 1; // months are ignored once the effective date is set
    byDates.startYear = 2030;
    EXPECT_FALSE(payrules::AllowanceRowInPeriod(byDates, "202403"));
    EXPECT_TRUE(payrules::AllowanceRowInPeriod(byDates, "202404"));
    EXPECT_TRUE(payrules::AllowanceRowInPeriod(byDates, "209912")); // open end
    byDates.endDate = QDate(2024, 6, 3);
    EXPECT_TRUE(payrules::AllowanceRowInPeriod(byDates, "202406"));
    EXPECT_FALSE(payrules::AllowanceRowInPeriod(byDates, "202407"));
}

TEST(SelectRecurringAllowanceRow, TheRowOfTheItemDueInTheRun)
{
    std::vector<AllowanceRow> rows{prorationRow("TRANS", 1, "100", "F"), prorationRow("TRANS", 2, "220", "T"),
                                   prorationRow("MEAL", 2, "50", "T"), prorationRow("TRANS", 3, "70", "S")};
    const QDate mid(2024, 4, 15);
    // The end-of-month row numbered 2; an "F" row of the code was seen first.
    auto s = payrules::SelectRecurringAllowanceRow(rows, "TRANS", 2, "E", "202404", mid);
    EXPECT_EQ(s.amount, m("220"));
    EXPECT_TRUE(s.paidAtMidMonth);
    ASSERT_TRUE(s.row.has_value());
    EXPECT_EQ(s.row->id, 2);
    // The mid-month row in the mid-month run; the special row in a special run.
    EXPECT_EQ(payrules::SelectRecurringAllowanceRow(rows, "TRANS", 1, "M", "202404", mid).amount, m("100"));
    EXPECT_EQ(payrules::SelectRecurringAllowanceRow(rows, "TRANS", 3, "S", "202404", mid).amount, m("70"));
    // A row of another run code, another number or another code is not due.
    EXPECT_FALSE(payrules::SelectRecurringAllowanceRow(rows, "TRANS", 1, "E", "202404", mid).found());
    EXPECT_FALSE(payrules::SelectRecurringAllowanceRow(rows, "TRANS", 9, "E", "202404", mid).found());
    EXPECT_FALSE(payrules::SelectRecurringAllowanceRow(rows, "BONUS", 2, "E", "202404", mid).found());
    // Without a mid-month row the allowance is not marked paid at mid-month.
    EXPECT_FALSE(payrules::SelectRecurringAllowanceRow(rows, "MEAL", 2, "E", "202404", mid).paidAtMidMonth);
    // A mid-month row effective after the mid date is due 0 in that run.
    rows[0].effDate = QDate(2024, 4, 16);
    EXPECT_FALSE(payrules::SelectRecurringAllowanceRow(rows, "TRANS", 1, "M", "202404", mid).found());
    rows[0].effDate = QDate(2024, 4, 15);
    EXPECT_EQ(payrules::SelectRecurringAllowanceRow(rows, "TRANS", 1, "M", "202404", mid).amount, m("100"));
}

struct DayBasisCase {
    const char* name;
    const char* rule;
    const char* runCode;
    bool paidAtMidMonth;
    bool fixedAmount;
    bool semiMonthly;
    int daysInMonth;
    const char* basis;
    const char* firstHalf;
    const char* secondHalf;
};

// The run's halves are 11 and 11 working days.
const DayBasisCase kDayBasisCases[] = {
    {"working days of the run", "1", "E", false, false, false, 30, "22", "11", "11"},
    {"mid-month row at mid-month", "1", "M", true, false, false, 30, "22", "11", "11"},
    {"mid-month row at mid-month, fixed amounts", "1", "M", true, true, false, 30, "11", "11", "11"},
    {"mid-month row at the end of the month", "1", "E", true, false, false, 30, "11", "11", "11"},
    {"24 days", "0", "E", false, false, false, 30, "24", "12", "12"},
    {"26 days", "3", "E", false, false, false, 30, "26", "13", "13"},
    {"22 days", "4", "E", false, false, false, 30, "22", "11", "11"},
    {"14 days", "7", "E", false, false, false, 30, "14", "7", "7"},
    {"30 days", "8", "E", false, false, false, 30, "30", "15", "15"},
    {"calendar days of an odd month", "5", "E", false, false, false, 31, "31", "15.5", "15.5"},
    {"half for a half-monthly employee's mid-month row", "3", "E", true, false, true, 30, "13", "13", "13"},
    {"no half for a monthly employee", "3", "E", true, false, false, 30, "26", "13", "13"},
    {"unknown rule: no basis", "Z", "E", false, false, false, 30, "0", "11", "11"},
};

TEST(AllowanceDayBasis, ByTheCompanyRule)
{
    for (const DayBasisCase& c : kDayBasisCases) {
        SCOPED_TRACE(c.name);
        payrules::DayBasisInputs in;
        in.rule = QString::fromLatin1(c.rule);
        in.runCode = QString::fromLatin1(c.runCode);
        in.paidAtMidMonth = c.paidAtMidMonth;
        in.fixedAmountMode = c.fixedAmount;
        in.semiMonthly = c.semiMonthly;
        in.firstHalfWorkDays = days(11);
        in.secondHalfWorkDays = days(11);
        in.daysInMonth = c.daysInMonth;
        const payrules::DayBasis b = payrules::AllowanceDayBasis(in);
        EXPECT_EQ(b.basis, m(c.basis));
        EXPECT_EQ(b.firstHalf, m(c.firstHalf));
        EXPECT_EQ(b.secondHalf, m(c.secondHalf));
    }
}

struct ReductionCase {
    const char* name;
    const char* full;
    const char* outside;
    const char* leave;
    const char* basis;
    bool separateDeduction;
    const char* amount; // to cents
    const char* deduction;
};

const ReductionCase kReductionCases[] = {
    {"seven days before the hire", "220", "7", "0", "22", false, "150.00", "0"},
    {"outside days and leave together", "220", "7", "2", "22", false, "130.00", "0"},
    {"half a day of leave", "300", "0", "0.5", "22", false, "293.18", "0"},
    {"more days than the basis", "220", "20", "5", "22", false, "0.00", "0"},
    {"exactly the basis", "220", "22", "0", "22", false, "0.00", "0"},
    {"no basis", "220", "7", "2", "0", false, "220.00", "0"},
    {"leave to the deduction code", "220", "7", "2", "22", true, "150.00", "-20.00"},
    {"a whole month of leave to the deduction code", "220", "0", "22", "22", true, "220.00", "-220.00"},
    {"a third of the leave to the deduction code", "100", "0", "1", "3", true, "100.00", "-33.33"},
};

TEST(ReduceAllowance, ByDaysNotEntitledAndLeave)
{
    for (const ReductionCase& c : kReductionCases) {
        SCOPED_TRACE(c.name);
        const payrules::ReducedAllowance r =
            payrules::ReduceAllowance(m(c.full), m(c.outside), m(c.leave), m(c.basis), c.separateDeduction);
        EXPECT_EQ(r.amount.rounded(2), m(c.amount));
        EXPECT_EQ(r.deduction, m(c.deduction));
    }
}

payrules::ProrateRecord aprilRecord(const char* kind, const char* amount)
{
    payrules::ProrateRecord r;
    r.empCode = QStringLiteral("E1");
    r.allowCode = QStringLiteral("SITE");
    r.fullAmount = m(amount);
    r.calendarKind = QString::fromLatin1(kind);
    r.periodStart = QDate(2024, 4, 1);
    r.periodEnd = QDate(2024, 4, 30);
    return r;
}

// April 2024 from Monday the 1st: five working days a week.
payrules::EmployeeCalendar aprilWeekdays()
{
    std::vector<payrules::CalendarDay> rows;
    for (QDate d(2024, 4, 1); d <= QDate(2024, 4, 30); d = d.addDays(1))
        rows.push_back({d, d.dayOfWeek() <= 5 ? QStringLiteral("F") : QStringLiteral("O")});
    return payrules::EmployeeCalendar(std::move(rows));
}

TEST(ProrateUtility, ByCalendarFromTheEffectiveDate)
{
    const payrules::EmployeeCalendar calendar = aprilWeekdays();
    // Calendar days: 16 to 30 April is 15 of 30.
    payrules::ProrateRecord c = aprilRecord("C", "300");
    c.effectiveDate = QDate(2024, 4, 16);
    payrules::ProrateUtility byDays(c, nullptr);
    EXPECT_EQ(byDays.ProrateByCalendar(), m("150.00"));
    EXPECT_EQ(byDays.workedDays(), days(15));
    EXPECT_EQ(byDays.totalDays(), days(30));
    // Working days: 11 of 22.
    payrules::ProrateRecord w = aprilRecord("W", "300");
    w.effectiveDate = QDate(2024, 4, 16);
    payrules::ProrateUtility byWork(w, &calendar);
    EXPECT_EQ(byWork.ProrateByCalendar(), m("150.00"));
    EXPECT_EQ(byWork.effectiveStart(), QDate(2024, 4, 16));
    EXPECT_EQ(byWork.effectiveEnd(), QDate(2024, 4, 30));
    // An end date inside the window: 1 to 10 April is 8 working days.
    w.effectiveDate = QDate(2024, 1, 1);
    w.endDate = QDate(2024, 4, 10);
    EXPECT_EQ(payrules::ProrateUtility(w, &calendar).ProrateByCalendar(), m("109.09"));
    // Dates outside the window take the window's own bounds.
    w.endDate = QDate(2024, 9, 30);
    EXPECT_EQ(payrules::ProrateUtility(w, &calendar).ProrateByCalendar(), m("300.00"));
}

TEST(ProrateUtility, HalfDayCountsHalf)
{
    // Three days: a full day, a half day, a full day; the allowance from day two.
    const payrules::EmployeeCalendar calendar = calendarFrom(QDate(2024, 4, 1), QStringLiteral("FHF"));
    payrules::ProrateRecord r = aprilRecord("W", "100");
    r.periodEnd = QDate(2024, 4, 3);
    r.effectiveDate = QDate(2024, 4, 2);
    EXPECT_EQ(payrules::ProrateUtility(r, &calendar).ProrateByCalendar(), m("60.00")); // 1.5 of 2.5
}

TEST(ProrateUtility, NoWorkingDayLeavesTheAmountToTheCaller)
{
    const payrules::EmployeeCalendar offDays = calendarFrom(QDate(2024, 4, 1), QStringLiteral("OOOOOOO"));
    payrules::ProrateRecord r = aprilRecord("W", "300");
    r.effectiveDate = QDate(2024, 4, 3);
    EXPECT_EQ(payrules::ProrateUtility(r, &offDays).ProrateByCalendar(), std::nullopt);
    EXPECT_EQ(payrules::ProrateUtility(r, nullptr).ProrateByCalendar(), std::nullopt);
    // An unknown kind counts nothing either.
    EXPECT_EQ(payrules::ProrateUtility(aprilRecord("X", "300"), nullptr).ProrateByCalendar(), std::nullopt);
}

TEST(ProrateUtility, LeaveDaysPercentage)
{
    const std::vector<payrules::LeaveDaysRange> ranges{{days(0), days(0), m("100")},
                                                       {days(0), days(2), m("50")},
                                                       {days(2), days(5), m("25")}};
    payrules::ProrateRecord r = aprilRecord("W", "200");
    r.hiredDate = QDate(2020, 1, 1);
    payrules::ProrateUtility u(r, nullptr);
    EXPECT_EQ(u.LeaveDaysPercentage(ranges, days(0)), m("200.00"));
    EXPECT_EQ(u.LeaveDaysPercentage(ranges, m("1.5")), m("100.00"));
    // On a boundary the first range in order wins.
    EXPECT_EQ(u.LeaveDaysPercentage(ranges, days(2)), m("100.00"));
    EXPECT_EQ(u.percentage(), m("50"));
    EXPECT_EQ(u.LeaveDaysPercentage(ranges, days(5)), m("50.00"));
    // No range holds the days: nothing is paid.
    EXPECT_EQ(u.LeaveDaysPercentage(ranges, days(6)), m("0.00"));
    // Joining or leaving within the month pays nothing.
    r.hiredDate = QDate(2024, 4, 10);
    EXPECT_EQ(payrules::ProrateUtility(r, nullptr).LeaveDaysPercentage(ranges, days(0)), m("0.00"));
    r.hiredDate = QDate(2020, 1, 1);
    r.terminationDate = QDate(2024, 4, 30);
    EXPECT_EQ(payrules::ProrateUtility(r, nullptr).LeaveDaysPercentage(ranges, days(0)), m("0.00"));
}

TEST(EmployeeAllowanceAmounts, AllRowsAndEachRunsOwn)
{
    std::vector<AllowanceRow> rows{prorationRow("TRANS", 1, "100", "F"), prorationRow("TRANS", 2, "120", "T"),
                                   prorationRow("MEAL", 3, "50", "T"), prorationRow("TRANS", 4, "30", "T")};
    rows[3].startMonth = 6; // not in April
    rows[3].startYear = 2024;
    rows[3].endMonth = 12;
    rows[3].endYear = 2024;
    const payrules::AllowanceAmounts a = payrules::EmployeeAllowanceAmounts(rows, "TRANS", "202404");
    EXPECT_EQ(a.full, m("220"));
    EXPECT_EQ(a.midMonth, m("100"));
    EXPECT_EQ(a.endMonth, m("120"));
}

struct FixedSplitCase {
    const char* name;
    const char* runCode;
    bool fixedAmountMode;
    const char* outside;
    const char* leave;
    const char* posted; // by the mid-month run
    const char* expected;
};

// 100.00 at mid-month and 120.00 at the end of the month; halves of 11 days.
const FixedSplitCase kFixedSplitCases[] = {
    {"end of month, nothing to take off", "E", true, "0", "0", "100", "120.00"},
    {"end of month, two days of leave", "E", true, "0", "2", "100", "100.00"},   // 220 - 20 - 100
    {"end of month, hired after the mid-month run", "E", true, "11", "0", "0", "110.00"},
    {"mid-month, nothing to take off", "M", true, "0", "0", "0", "100.00"},
    {"mid-month, three days outside", "M", true, "3", "0", "0", "80.00"},        // (11 - 3) / 22 x 220
    {"mid-month, option, three days outside", "M", false, "3", "0", "0", "70.00"}, // 100 - 3 / 22 x 220
};

TEST(FixedAmountSplit, MidMonthAndEndOfMonth)
{
    for (const FixedSplitCase& c : kFixedSplitCases) {
        SCOPED_TRACE(c.name);
        payrules::FixedAmountInputs in;
        in.runCode = QString::fromLatin1(c.runCode);
        in.fixedAmountMode = c.fixedAmountMode;
        in.outsideDays = m(c.outside);
        in.leaveDays = m(c.leave);
        in.firstHalfWorkDays = days(11);
        in.secondHalfWorkDays = days(11);
        in.amounts = {m("220"), m("100"), m("120")};
        in.paidAtMidMonth = m(c.posted);
        EXPECT_EQ(payrules::FixedAmountSplit(in), m(c.expected));
    }
    // No working day in the month: each run pays its own row.
    payrules::FixedAmountInputs none;
    none.runCode = QStringLiteral("E");
    none.fixedAmountMode = true;
    none.leaveDays = days(1);
    none.amounts = {m("220"), m("100"), m("120")};
    EXPECT_EQ(payrules::FixedAmountSplit(none), m("120"));
}

} // namespace
} // namespace velto::test
