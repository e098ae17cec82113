/*
 * Checks how one employee's inputs for a pay run become the context that the pay rules read:
 * working days, salaries, rates and fund class. The fixture holds a valid monthly employee for
 * April 2024; a test changes some inputs, loads again and compares the result. Bad hours, days,
 * run code or period stop the load with an Error, while missing daily hours or year working days
 * only add lines to the log.
 */
#include "payengine/employee_context.h"

#include "pay_rule_fixture.h"
#include "platform/error.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payengine;
using velto::test::m;
using payrules::days;

namespace {

class EmployeeContextTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so changes a test makes to the inputs do not reach
    // the next one.
    EmployeeContextTest()
    {
        in.period = QStringLiteral("202404");
        in.runCode = QStringLiteral("E");
        in.employee.empNo = QStringLiteral("E2");
        in.employee.payGroup = QStringLiteral("MTH");
        in.employee.payType = QStringLiteral("S");
        in.employee.hoursWorkedPerYear = days(2080);
        in.employee.daysWorkedPerWeek = days(5);
        in.employee.dayRateCode = QStringLiteral("3");
        in.employee.fundLevy = QStringLiteral("CIT");
        in.window = PayGroupPeriod{QDate(2024, 4, 1), QDate(2024, 4, 15), QDate(2024, 4, 30)};
        in.dailyHours = days(8);
        in.yearWorkingDays = days(260);
        // The inputs hold only a pointer, so the calendar has to live as long as they are loaded
        // from; both are members of the fixture.
        in.calendar = &cal;
        payrules::CareerRow r;
        r.id = 1;
        r.effectiveDate = r.progressionDate = QDate(2023, 1, 1);
        r.newSalary = m("3000");
        r.incrementAmount = m("3000");
        in.career.rows = {r};
    }
    // Reads the inputs as they stand at the call, so a changed field takes effect on the next
    // load. The log is not cleared between loads.
    EmployeeContext load() { return LoadEmployeeContext(in, &log); }

    // One letter per day from 1 March: 31 F for March, then the 30 days of April. F counts as a
    // working day and O does not, which gives 10 for 1-15 April and 12 for 16-30 April.
    payrules::EmployeeCalendar cal = test::calendarFrom(
        QDate(2024, 3, 1), QString(31, QLatin1Char('F')) + QStringLiteral("FFFFFOOFFFFFOOOFFFFFOOFFFFFOFF"));
    test::RecordingLog log;
    EmployeeContextInputs in;
};

TEST_F(EmployeeContextTest, WindowDaysSalariesAndRates)
{
    const EmployeeContext ctx = load();
    EXPECT_EQ(ctx.rules.runStartDate, QDate(2024, 4, 1));
    EXPECT_EQ(ctx.rules.firstHalfWorkDays, days(10));
    EXPECT_EQ(ctx.rules.secondHalfWorkDays, days(12));
    // Without a previous window the count is that of the current one, 10 + 12. Once the March
    // window is set below, its 31 days are counted instead.
    EXPECT_EQ(ctx.rules.payGroupWorkDays, days(22));  // no previous period row
    EXPECT_EQ(ctx.rules.monthSalary, m("3000"));
    EXPECT_EQ(ctx.rules.lastMonthSalary, m("3000"));
    EXPECT_EQ(ctx.dailyRate, m("115.38"));   // 3000 / 26
    EXPECT_EQ(ctx.hourlyRate, m("17.31"));   // 3000 x 12 / 2080
    EXPECT_EQ(ctx.rules.paidMonthsPerYear, 12);
    EXPECT_EQ(ctx.previousPeriod, QStringLiteral("202403"));
    EXPECT_EQ(ctx.fundClass, QStringLiteral("CIT"));
    EXPECT_TRUE(ctx.noRecentSalaryChange);
    EXPECT_TRUE(log.lines.isEmpty());

    in.previousWindow = PayGroupPeriod{QDate(2024, 3, 1), QDate(2024, 3, 15), QDate(2024, 3, 31)};
    EXPECT_EQ(load().rules.payGroupWorkDays, days(31));
}

TEST_F(EmployeeContextTest, PaidMonthsPerYear)
{
    // An empty, zero or non-numeric text falls back to 12 months; a leading space does not spoil
    // the number.
    struct { const char* text; int months; } cases[] = {{"", 12}, {"0", 12}, {"13", 13}, {"x", 12}, {" 14", 14}};
    for (const auto& c : cases) {
        in.employee.fundInitial = QString::fromLatin1(c.text);
        EXPECT_EQ(load().rules.paidMonthsPerYear, c.months) << '"' << c.text << '"';
    }
}

TEST_F(EmployeeContextTest, WindowWithoutMidMonthSplit)
{
    // A middle date equal to the start means no split: all 22 days go to the second half, rather
    // than 1 April counting as a first half of its own.
    in.window = PayGroupPeriod{QDate(2024, 4, 1), QDate(2024, 4, 1), QDate(2024, 4, 30)};
    in.employee.isSemiMonthly = QStringLiteral("T");
    EmployeeContext ctx = load();
    EXPECT_EQ(ctx.rules.firstHalfWorkDays, Money());
    EXPECT_EQ(ctx.rules.secondHalfWorkDays, days(22));
    EXPECT_FALSE(ctx.rules.employee.isSemiMonthly);
    // The semi-monthly flag survives only in the M run here; the E run above drops it for the same
    // employee and window.
    in.runCode = QStringLiteral("M");
    EXPECT_TRUE(load().rules.employee.isSemiMonthly);
}

TEST_F(EmployeeContextTest, PermanentResidentFromTheApprovalMonth)
{
    // The approval date is compared with the window's end, 30 April: approval on that day still
    // counts, 1 May gives NONE. A null date counts as approved, and CIT ignores the date.
    struct { const char* levy; QDate approved; const char* fundClass; } cases[] = {
        {"PR", QDate(2024, 3, 15), "PR"}, {"PR", QDate(2024, 4, 30), "PR"}, {"PR", QDate(2024, 5, 1), "NONE"},
        {"PR_ER", QDate(2024, 6, 1), "NONE"}, {"PR", QDate(), "PR"}, {"CIT", QDate(2024, 6, 1), "CIT"}};
    for (const auto& c : cases) {
        in.employee.fundLevy = QString::fromLatin1(c.levy);
        in.employee.prApproveDate = c.approved;
        EXPECT_EQ(load().fundClass, QString::fromLatin1(c.fundClass)) << c.levy << " " << c.approved.toString().toStdString();
    }
}

TEST_F(EmployeeContextTest, RefusedEmployeesAndLoggedGaps)
{
    const auto message = [this] {
        try {
            load();
        } catch (const Error& e) {
            return e.message();
        }
        // Returned when nothing was thrown, so a load that wrongly succeeds fails the comparison.
        return QStringLiteral("no error");
    };
    in.employee.hoursWorkedPerYear = Money();
    EXPECT_EQ(message(), QStringLiteral(" Employee : E2 Invalid Hours Worked PerYear "));
    // Each bad value is put back before the next is tried, because a load reports just the first
    // error it throws.
    in.employee.hoursWorkedPerYear = days(2080);
    in.employee.daysWorkedPerWeek = days(-1);
    EXPECT_EQ(message(), QStringLiteral(" Employee : E2 Invalid Days Worked Per Week"));
    in.employee.daysWorkedPerWeek = days(5);
    in.runCode = QStringLiteral(" ");
    EXPECT_EQ(message(), QStringLiteral("Invalid Blank Cycle!"));
    in.runCode = QStringLiteral("E");
    in.period.clear();
    EXPECT_EQ(message(), QStringLiteral("Invalid Blank Period!"));
    in.period = QStringLiteral("202404");

    in.dailyHours.reset();
    in.yearWorkingDays.reset();
    in.employee.nplRateCode = QStringLiteral("A");
    in.employee.workCode = QStringLiteral("W5");
    in.leaveYear = QStringLiteral("2024");
    load();
    // The exact match also shows that the refused loads above logged nothing. The missing year
    // figure is reported twice, as undefined and then as zero.
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("Employee# E2 PayType : S Hour not found !"),
                                      QStringLiteral("Year : 2024 Employee : E2 Work code : W5 undefined !"),
                                      QStringLiteral("Year : 2024 Employee : E2 Work code : W5 zero value!")}));
}

} // namespace
