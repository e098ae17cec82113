#include "payrules/back_pay.h"

#include "common/values/rounding.h"
#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <QMap>

using namespace velto;
using namespace velto::payrules;
using velto::test::m;

namespace {

// Monday to Friday full days, weekends off, from 1 December 2022 to the end
// of March 2023.
EmployeeCalendar backPayWeekdays()
{
    std::vector<CalendarDay> rows;
    for (QDate d(2022, 12, 1); d <= QDate(2023, 3, 31); d = d.addDays(1))
        rows.push_back({d, d.dayOfWeek() <= 5 ? QStringLiteral("F") : QStringLiteral("O")});
    return EmployeeCalendar(std::move(rows));
}

// The end-of-month run of March 2023 for a monthly-rated CLASS1 employee
// paid 5,800.00 of OW in each earlier month; calendar months as windows.
struct BackPayScenario {
    EmployeeCalendar calendar = backPayWeekdays();
    PayRuleContext ctx;
    test::RecordingLog log;
    BackPayInputs in;
    QMap<QString, Money> paidDays;

    BackPayScenario()
    {
        ctx.period = QStringLiteral("202303");
        ctx.runCode = QStringLiteral("E");
        ctx.runStartDate = QDate(2023, 3, 1);
        ctx.runMidDate = QDate(2023, 3, 15);
        ctx.runEndDate = QDate(2023, 3, 31);
        ctx.employee.empCode = QStringLiteral("E1");
        ctx.employee.payType = QStringLiteral("S");
        ctx.employee.dayRateCode = QStringLiteral("1");
        ctx.monthSalary = m("5800");
        ctx.yearWorkingDays = days(260);
        ctx.calendar = &calendar;
        ctx.log = &log;
        in.rules = &ctx;
        in.fundClass = QStringLiteral("CLASS1");
        in.splitAtCeiling = true;
        in.months.window = [](const QString& month) -> std::optional<BackPayWindow> {
            const QDate first(month.left(4).toInt(), month.mid(4, 2).toInt(), 1);
            return BackPayWindow{first, first.addDays(14), first.addMonths(1).addDays(-1)};
        };
        in.months.paidOrdinaryWage = [](const QString&) { return m("5800"); };
        in.months.ordinaryWageCeiling = [](const QString&) { return m("6000"); };
        in.months.paidDays = [this](const QString& month, bool onlyMid) {
            return paidDays.value(month + (onlyMid ? QStringLiteral("M") : QString()));
        };
    }
    void progression(QDate progressed, QDate effective, const char* increment, const char* code = "INC")
    {
        in.rows.push_back({effective, progressed, QString::fromLatin1(code), m(increment), m("5800"),
                           m("5800") + m(increment)});
    }
    BackPayResult run() const { return ComputeBackSalary(in); }
};

TEST(BackPay, IncrementOwedFromMidJanuaryIsSplitAtEachMonthsCeiling)
{
    // January from the 15th: 12 of 22 working days of 500.00 = 272.73, of
    // which 200.00 fit under the 6,000.00 ceiling; February in full: 200.00
    // and 300.00 above.
    BackPayScenario s;
    s.progression(QDate(2023, 1, 15), QDate(2023, 3, 1), "500");
    const BackPayResult r = s.run();
    EXPECT_EQ(r.back, m("400"));
    EXPECT_EQ(r.backNcpf, m("372.73"));
    EXPECT_EQ(r.increment, m("500"));
    EXPECT_EQ(r.firstEffectiveMonth, QStringLiteral("202303"));
    ASSERT_EQ(r.months.size(), 1u);
    EXPECT_EQ(r.months[0].month, QStringLiteral("202301"));
    EXPECT_EQ(r.months[0].increment, m("500"));
    EXPECT_EQ(r.months[0].oldSalary, m("5800"));
    EXPECT_EQ(r.months[0].newSalary, m("6300"));
    EXPECT_TRUE(s.log.lines.isEmpty());
}

struct BackPaySplitCase {
    const char* name;
    const char* fundClass;
    bool split;
    const char* paidOw;
    const char* back;
    const char* backNcpf;
};

TEST(BackPay, CeilingSplitByFundClassAndPaidWage)
{
    const BackPaySplitCase cases[] = {
        {"outside the CPF classes", "VOL1", true, "5800", "772.73", "0"},
        {"PR", "PR", true, "5800", "400", "372.73"},
        {"PR_ER", "PR_ER", true, "5800", "400", "372.73"},
        {"BACK and BACKNCPF classed alike", "CLASS1", false, "5800", "772.73", "0"},
        {"room for all", "CLASS1", true, "5000", "772.73", "0"},
        {"paid above the ceiling", "CLASS1", true, "6100", "0", "772.73"},
        {"paid at the ceiling", "CLASS1", true, "6000", "0", "772.73"},
    };
    for (const BackPaySplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        BackPayScenario s;
        s.in.fundClass = QString::fromLatin1(c.fundClass);
        s.in.splitAtCeiling = c.split;
        const Money paid = m(c.paidOw);
        s.in.months.paidOrdinaryWage = [paid](const QString&) { return paid; };
        s.progression(QDate(2023, 1, 15), QDate(2023, 3, 1), "500");
        const BackPayResult r = s.run();
        EXPECT_EQ(common::RoundDec(2, r.back), m(c.back));
        EXPECT_EQ(common::RoundDec(2, r.backNcpf), m(c.backNcpf));
    }
}

TEST(BackPay, EachMonthTakesItsOwnCeilingAndPaidWage)
{
    BackPayScenario s;
    s.in.months.paidOrdinaryWage = [](const QString& month) {
        return month == QLatin1String("202301") ? m("5000") : m("5900");
    };
    s.in.months.ordinaryWageCeiling = [](const QString& month) {
        return month == QLatin1String("202301") ? m("6000") : m("6300");
    };
    s.progression(QDate(2023, 1, 15), QDate(2023, 3, 1), "500");
    const BackPayResult r = s.run();
    // January 272.73 fits in 1,000.00; February 400.00 of 500.00.
    EXPECT_EQ(r.back, m("672.73"));
    EXPECT_EQ(r.backNcpf, m("100"));
}

struct BackPayDayRuleCase {
    const char* name;
    QDate progressed;
    const char* rateCode;
    const char* back;
    bool logged;
};

TEST(BackPay, FirstMonthByTheDayRule)
{
    // Fund class outside CPF: no split, the whole amount is BACK.
    const BackPayDayRuleCase cases[] = {
        // 12 of 22 working days of 500.00 + February
        {"working days of the window", QDate(2023, 1, 15), "1", "772.73", false},
        // 12 days x 500.00 / 26 (19.2308) = 230.77
        {"divisor 26", QDate(2023, 1, 15), "3", "730.77", false},
        // 12 days x 500.00 / 22 (22.7273) = 272.73
        {"divisor 22", QDate(2023, 1, 15), "4", "772.73", false},
        // the window starts on the progression date: the whole increment
        {"from the window's first day", QDate(2023, 1, 1), "3", "1000", false},
        // no day rate for the code: January owes nothing
        {"unknown code", QDate(2023, 1, 15), "X", "500", true},
    };
    for (const BackPayDayRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        BackPayScenario s;
        s.in.fundClass = QStringLiteral("NONE");
        s.ctx.employee.dayRateCode = QString::fromLatin1(c.rateCode);
        s.progression(c.progressed, QDate(2023, 3, 1), "500");
        const BackPayResult r = s.run();
        EXPECT_EQ(common::RoundDec(2, r.back), m(c.back));
        EXPECT_EQ(r.backNcpf, Money());
        EXPECT_EQ(s.log.lines, c.logged ? QStringList{QStringLiteral("Employee#E1 undefined working days formula!")}
                                        : QStringList());
    }
}

TEST(BackPay, TwoProgressionsOfOneDateOweTheSumOnce)
{
    BackPayScenario s;
    s.progression(QDate(2023, 1, 15), QDate(2023, 3, 1), "300");
    s.progression(QDate(2023, 1, 15), QDate(2023, 3, 1), "200");
    const BackPayResult r = s.run();
    EXPECT_EQ(r.back, m("400"));
    EXPECT_EQ(r.backNcpf, m("372.73"));
    EXPECT_EQ(r.increment, m("500"));
    ASSERT_EQ(r.months.size(), 1u);
    EXPECT_EQ(r.months[0].increment, m("500"));
}

TEST(BackPay, LateJoinOwesTheWholeSalaryWithoutSplit)
{
    BackPayScenario s;
    s.ctx.employee.hiredDate = QDate(2023, 1, 15);
    s.progression(QDate(2023, 1, 15), QDate(2023, 3, 1), "0", "FJOIN");
    const BackPayResult r = s.run();
    // 12 / 22 x 5,800.00 = 3,163.64, and February's 5,800.00.
    EXPECT_EQ(common::RoundDec(2, r.back), m("8963.64"));
    EXPECT_EQ(r.backNcpf, Money());

    // Left on 20 January: 5 of January's 22 working days (1,318.18), and
    // February's salary all the same.
    BackPayScenario left;
    left.ctx.employee.hiredDate = QDate(2023, 1, 15);
    left.ctx.employee.terminationDate = QDate(2023, 1, 20);
    left.progression(QDate(2023, 1, 15), QDate(2023, 3, 1), "0", "FSTART");
    EXPECT_EQ(common::RoundDec(2, left.run().back), m("7118.18"));
}

TEST(BackPay, RowsNotOwedFromBeforeTheRunPayNothing)
{
    struct NotOwedCase {
        const char* name;
        QDate progressed;
        QDate effective;
    };
    const NotOwedCase cases[] = {
        {"both dates in the run", QDate(2023, 3, 5), QDate(2023, 3, 10)},
        {"effective before the run", QDate(2023, 1, 15), QDate(2023, 2, 1)},
        {"effective after the run", QDate(2023, 1, 15), QDate(2023, 4, 1)},
        {"progressed after it takes effect", QDate(2023, 4, 15), QDate(2023, 3, 1)},
        {"no progression date", QDate(), QDate(2023, 3, 1)},
    };
    for (const NotOwedCase& c : cases) {
        SCOPED_TRACE(c.name);
        BackPayScenario s;
        s.progression(c.progressed, c.effective, "500");
        const BackPayResult r = s.run();
        EXPECT_EQ(r.back, Money());
        EXPECT_EQ(r.backNcpf, Money());
        EXPECT_TRUE(r.months.empty());
    }
}

TEST(BackPay, SemiMonthlyEndRunLeavesTheFirstHalfToTheMidMonthRun)
{
    for (bool midOt : {false, true}) {
        SCOPED_TRACE(midOt);
        BackPayScenario s;
        s.ctx.employee.isSemiMonthly = true;
        s.in.midMonthOvertime = midOt;
        s.progression(QDate(2023, 1, 15), QDate(2023, 3, 1), "500");
        const BackPayResult r = s.run();
        EXPECT_EQ(r.back, midOt ? m("400") : Money());
        EXPECT_EQ(r.backNcpf, midOt ? m("372.73") : Money());
    }
    // The mid-month run pays what takes effect in its half.
    BackPayScenario mid;
    mid.ctx.runCode = QStringLiteral("M");
    mid.ctx.employee.isSemiMonthly = true;
    mid.progression(QDate(2023, 1, 15), QDate(2023, 3, 1), "500");
    mid.progression(QDate(2023, 1, 20), QDate(2023, 3, 16), "100");
    EXPECT_EQ(mid.run().increment, m("500"));
}

TEST(BackPay, DailyRatedOweTheIncrementForTheDaysPaid)
{
    BackPayScenario s;
    s.ctx.employee.payType = QStringLiteral("D");
    s.ctx.monthSalary = m("200");
    s.paidDays = {{"202301", m("10")}, {"202302", m("20")}, {"202303M", m("5")}, {"202303", m("22")}};
    s.progression(QDate(2023, 1, 15), QDate(2023, 3, 1), "10");
    // 10 + 20 + the mid-month record's 5 days, at 10.00: no ceiling split.
    EXPECT_EQ(s.run().back, m("350"));

    // Outside the end-of-month run the effective month counts no day.
    s.ctx.runCode = QStringLiteral("M");
    s.ctx.runEndDate = QDate(2023, 3, 31);
    EXPECT_EQ(s.run().back, m("300"));

    BackPayScenario hourly;
    hourly.ctx.employee.payType = QStringLiteral("H");
    hourly.progression(QDate(2023, 1, 15), QDate(2023, 3, 1), "10");
    EXPECT_EQ(hourly.run().back, Money());
}

TEST(BackPay, IncrementUnderTheOvertimeCeiling)
{
    EXPECT_EQ(BackPayIncrementUnderCeiling(m("2600"), m("3000"), m("500"), m("2500")), m("100"));
    EXPECT_EQ(BackPayIncrementUnderCeiling(m("2600"), m("3000"), m("500"), m("2700")), Money());
    EXPECT_EQ(BackPayIncrementUnderCeiling(m("2600"), m("2400"), m("500"), m("1900")), m("500"));
    EXPECT_EQ(BackPayIncrementUnderCeiling(Money(), m("3000"), m("500"), m("2500")), m("500"));
}

TEST(BackPay, OvertimeOfTheBackPaidMonthsAtTheIncrementsRate)
{
    const std::vector<BackPayOvertimeRow> rows = {
        {"202212", "E", 1, 1.5, "C", m("7"), m("30")},  // before the month walked
        {"202301", "E", 1, 1.5, "C", m("6"), m("30")},
        {"202301", "E", 2, 2.0, "C", m("3"), m("40")},  // another type
        {"202302", "E", 1, 1.5, "C", m("4"), m("30")},
        {"202302", "M", 1, 1.5, "C", m("2"), Money()},  // no rate: not paid then
        {"202302", "E", 1, 1.5, "F", m("5"), m("30")},  // not a computed row
        {"202303", "S", 1, 1.5, "C", m("8"), m("30")},  // the effective month
    };
    BackOvertimeInputs in;
    in.month = QStringLiteral("202301");
    in.firstEffectiveMonth = QStringLiteral("202303");
    in.increment = m("500");
    in.rate = 1.5;
    in.otType = 1;
    in.runCode = QStringLiteral("E");
    in.payType = QLatin1Char('S');
    in.hoursPerYear = days(2080);
    in.dailyHours = days(8);
    // 12 x 500.00 x 1.5 / 2080 = 4.33 an hour, 10 hours.
    EXPECT_EQ(BackOvertimeForMonth(in, rows), m("43.30"));
    // Six decimals of rate: 4.3269 x 10.
    in.rateDecimals = 6;
    EXPECT_EQ(BackOvertimeForMonth(in, rows), m("43.27"));
    in.rateDecimals = 2;
    // The effective month's special-run rows count with mid-month overtime.
    in.midMonthOvertime = true;
    EXPECT_EQ(BackOvertimeForMonth(in, rows), m("77.94"));
    in.midMonthOvertime = false;
    in.fixedRateClass = true;
    EXPECT_EQ(BackOvertimeForMonth(in, rows), Money());
    in.fixedRateClass = false;

    in.payType = QLatin1Char('D');
    in.increment = m("20");  // 20.00 x 1.5 / 8 = 3.75
    EXPECT_EQ(BackOvertimeForMonth(in, rows), m("37.50"));
    in.payType = QLatin1Char('H');
    in.increment = m("2");   // 3.00 an hour
    EXPECT_EQ(BackOvertimeForMonth(in, rows), m("30"));
    in.otType = 3;
    EXPECT_EQ(BackOvertimeForMonth(in, rows), Money());
}

} // namespace
