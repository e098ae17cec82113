/*
 * Checks how an employee's salary is read from dated career rows and how the run's pay is then
 * derived from it. The fixture holds the context, rows and state that one lookup shares, and a
 * lookup returns a salary by kind while also writing its findings to the state. The rows come from
 * a small builder and the tests adjust single fields. Since googletest builds a new fixture for
 * each test, state carries over between lookups within a test but not between tests.
 */
#include "payrules/career_salary.h"

#include "pay_rule_fixture.h"
#include "platform/error.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;
using velto::test::m;

namespace {

// Uses the effective date as the progression date too. Salary type, percentage, code, department
// and leave type keep their defaults, and the tests set them where they matter.
CareerRow row(qint64 id, QDate effective, const char* oldSalary, const char* newSalary, const char* increment)
{
    CareerRow r;
    r.id = id;
    r.effectiveDate = effective;
    r.progressionDate = effective;
    r.oldSalary = m(oldSalary);
    r.newSalary = m(newSalary);
    r.incrementAmount = m(increment);
    return r;
}

class CareerSalaryTest : public ::testing::Test {
protected:
    // Reads `ctx`, `in` and `state` at the time of the call, so a test can change the run code or
    // the rows and ask again.
    Money salary(const char* kind) { return GetCareerSalaryAsAt(ctx, in, state, QString::fromLatin1(kind)); }
    PayRuleContext ctx = test::aprilContext();
    CareerInputs in;
    CareerState state;
};

TEST_F(CareerSalaryTest, PercentageAndYearlySalaries)
{
    // A yearly salary is divided by 12 before the percentage: 120,000 / 12 × 50 % = 5,000. A
    // missing percentage means the full salary, whereas 0 means none, so the two must stay
    // distinct.
    struct { const char* salType; std::optional<double> percent; const char* expected; } cases[] = {
        {"Y", 100, "10000"}, {"Y", 50, "5000"}, {"M", 50, "1500"},
        {"M", std::nullopt, "3000"}, {"M", 0, "0"}, {"Y", 33.3333, "3333.33"}};
    for (const auto& c : cases) {
        // Comparing with a QLatin1String compares the text; two plain `const char*` would compare
        // addresses.
        CareerRow r = row(1, QDate(2020, 1, 1), "0", c.salType == QLatin1String("Y") ? "120000" : "3000", "0");
        r.salaryType = QString::fromLatin1(c.salType);
        r.percent = c.percent;
        in.rows = {r};
        EXPECT_EQ(salary("NEW"), m(c.expected)) << c.salType << " " << c.percent.value_or(-1);
        EXPECT_EQ(state.salaryIsMonthly, c.salType != QLatin1String("Y"));
    }
}

TEST_F(CareerSalaryTest, InvalidPercentageStopsTheEmployee)
{
    // Values just outside 0 to 100 on either side. ADD_FAILURE lets the loop go on to the second
    // value, where FAIL would leave the test.
    for (double pct : {100.5, -1.0}) {
        CareerRow r = row(1, QDate(2020, 1, 1), "0", "3000", "0");
        r.percent = pct;
        in.rows = {r};
        try {
            salary("NEW");
            ADD_FAILURE() << "no error for " << pct;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Employee E1 Invalid Salary Percentage !"));
        }
    }
}

TEST_F(CareerSalaryTest, NewSalaryWithIncrementInsideTheWindow)
{
    in.rows = {row(1, QDate(2022, 1, 1), "0", "2600", "2600"),
               row(2, QDate(2024, 4, 16), "2600", "3000", "400"),
               row(3, QDate(2024, 6, 1), "3000", "3300", "300")};
    in.rows[1].department = QStringLiteral("OPS");
    in.rows[1].leaveType = QStringLiteral("ANNU");

    EXPECT_EQ(salary("NEW"), m("3000"));
    EXPECT_EQ(state.salaryEffectiveDate, QDate(2024, 4, 16));
    // Only the row of 16 April counts: the June row lies past the window, so its 300 is in neither
    // figure.
    EXPECT_EQ(state.lastIncrementAmount, m("400"));
    EXPECT_EQ(state.periodIncrementTotal, m("400"));
    EXPECT_EQ(state.careerDepartment, QStringLiteral("OPS"));
    // An ASSERT, because the next line indexes the first element. The mark pairs the row's id with
    // its leave type, whose first character is replaced by an underscore.
    ASSERT_EQ(state.leaveTypeMarks.size(), 1u);
    EXPECT_EQ(state.leaveTypeMarks[0], std::make_pair(qint64(2), QStringLiteral("_NNU")));

    // Last month's salary and the old salary before the change.
    EXPECT_EQ(salary("LMTH"), m("2600"));
    EXPECT_EQ(salary("OLD"), m("2600"));
    // The mid-month run sees the salary as at the 15th.
    ctx.runCode = QStringLiteral("M");
    EXPECT_EQ(salary("NEW"), m("2600"));
}

TEST_F(CareerSalaryTest, OldSalaryOfTheEarlierOfTwoIncrementsInTheWindow)
{
    in.rows = {row(1, QDate(2022, 1, 1), "0", "2000", "2000"),
               row(2, QDate(2024, 4, 5), "2000", "2200", "200"),
               row(3, QDate(2024, 4, 20), "2200", "2500", "300")};
    // The old salary comes from the first increment in the window, 2,000 and not the 2,200 before
    // the second one. The total adds both: 200 + 300 = 500.
    EXPECT_EQ(salary("OLD"), m("2000"));
    EXPECT_EQ(state.periodIncrementTotal, m("500"));
    EXPECT_EQ(salary("NEW"), m("2500"));
}

TEST_F(CareerSalaryTest, SemiMonthlyOldSalaryStopsAtTheMidDate)
{
    ctx.employee.isSemiMonthly = true;
    in.rows = {row(1, QDate(2022, 1, 1), "0", "2000", "2000"),
               row(2, QDate(2024, 4, 10), "2000", "2400", "400")};
    // The first-half check holds only for a semi-monthly employee; once that is switched off, the
    // same row still counts as an increment in the run's window.
    EXPECT_TRUE(IncrementInFirstHalf(ctx, in.rows));
    EXPECT_EQ(salary("OLD"), m("2000"));
    ctx.employee.isSemiMonthly = false;
    EXPECT_FALSE(IncrementInFirstHalf(ctx, in.rows));
    EXPECT_TRUE(IncrementInRunWindow(ctx, in.rows));
}

TEST_F(CareerSalaryTest, StoppedNoRowsFutureRowAndSkippedCode)
{
    in.rows = {row(1, QDate(2024, 5, 1), "1800", "2000", "0")};
    EXPECT_EQ(salary("NEW"), m("2000"));  // first row after the as-at date still gives a salary
    EXPECT_EQ(salary("OLD"), m("1800"));

    // Set to the opposite of a monthly salary so that the check below can tell whether the stopped
    // lookup wrote to the state.
    state.salaryIsMonthly = false;
    ctx.employee.stopIndicator = QStringLiteral("C");
    EXPECT_EQ(salary("NEW"), Money());
    EXPECT_FALSE(state.salaryIsMonthly);  // untouched

    ctx.employee.stopIndicator.clear();
    in.rows.clear();
    EXPECT_EQ(salary("NEW"), Money());

    // The termination row is the latest and carries a new salary of zero; skipping its code makes
    // the lookup fall back to the 2,000 of the row before.
    in.rows = {row(1, QDate(2022, 1, 1), "0", "2000", "2000"), row(2, QDate(2024, 3, 1), "2000", "0", "0")};
    in.rows[1].code = QStringLiteral("TERM");
    in.skippedTerminationCode = QStringLiteral("TERM");
    EXPECT_EQ(salary("NEW"), m("2000"));
}

TEST_F(CareerSalaryTest, MidMonthPayAmountByRunAndPayType)
{
    ctx.firstHalfWorkDays = days(11);
    ctx.secondHalfWorkDays = days(11);
    ctx.employee.isSemiMonthly = true;
    ctx.employee.midMonthPercent = 40;
    // Without a record the mid-month share is worked out from the percentage: 3,000 - 40 % =
    // 1,800. With a record the amount actually paid is taken off instead, 3,000 - 1,250.50.
    EXPECT_EQ(MidMonthPayAmount(ctx, m("3000"), std::nullopt), m("1800"));
    EXPECT_EQ(MidMonthPayAmount(ctx, m("3000"), MidMonthRecord{m("1250.50"), days(11)}), m("1749.50"));
    ctx.runCode = QStringLiteral("M");
    EXPECT_EQ(MidMonthPayAmount(ctx, m("3000"), std::nullopt), m("1200"));
    // At zero percent the fixed amount takes over.
    ctx.employee.midMonthPercent = 0;
    ctx.employee.midMonthAmount = m("1000");
    EXPECT_EQ(MidMonthPayAmount(ctx, m("3000"), std::nullopt), m("1000"));

    ctx.runCode = QStringLiteral("E");
    ctx.employee.payType = QStringLiteral("D");
    EXPECT_EQ(MidMonthPayAmount(ctx, m("80.25"), std::nullopt), m("882.75"));  // x 11
    ctx.employee.isSemiMonthly = false;
    EXPECT_EQ(MidMonthPayAmount(ctx, m("80.25"), std::nullopt), m("1765.5"));  // x 22
    ctx.employee.payType = QStringLiteral("H");
    EXPECT_EQ(MidMonthPayAmount(ctx, m("10.50"), std::nullopt), m("1848"));   // x 8 x 22
    // For hourly pay the result is in hours, 8 × 22 = 176, although its type is a day count. A run
    // with no pay days of its own returns nullopt, not zero.
    EXPECT_EQ(ComputeRunPayDays(ctx), std::optional<DayCount>(days(176)));
    ctx.runCode = QStringLiteral("B");
    EXPECT_EQ(MidMonthPayAmount(ctx, m("10.50"), std::nullopt), Money());
    EXPECT_EQ(ComputeRunPayDays(ctx), std::nullopt);
}

} // namespace
