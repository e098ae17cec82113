// The overtime, shift and rest-day passes over real detail rows: the OT
// rate under the classification's ceiling, the monthly OT-hours ceiling and
// its allowance, the shift rows and the average group shift allowance, and
// the rest-day rows. Both engines.

#include "employee/tables.h"
#include "payengine/tables.h"
#include "payrules/tables.h"
#include "payengine/employee_time_rows.h"
#include "payengine/ot_passes.h"
#include "payengine/rate_base_passes.h"
#include "payrun/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "setup/tables.h"
#include "support/db_fixture.h"
#include "support/pay_run_period.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace velto;
using namespace velto::payrun;

namespace {

Money otMoney(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

SetupRow otSetupRow(std::initializer_list<std::pair<const char*, db::Value>> values)
{
    SetupRow r;
    for (const auto& [column, value] : values)
        r.set(QString::fromLatin1(column), value);
    return r;
}

struct OtLog : payrules::PayLog {
    QStringList lines;
    void logMessage(const QString& message) override { lines << message; }
};

class OtPassesTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        payengine::registerTables();
        employee::registerTables();
        setup::registerTables();
        payrules::registerTables();
        createTables({"P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXRD", "YTDEMPL", "OTCEILING", "EMPMISC", "EMPLOYEE", "EMPSERV",
                      "PPARA_SF", "ALLOWNCE", "P_DTRXLV", "P_HTRX"});
        setup_.period = "202404";
        setup_.runCode = "E";
        setup_.year = 2024;
        company_ = otSetupRow({{"CODE1", ""}, {"CODE5", ""}, {"CODE12", "3"}, {"OT_HRS_CEILING", 72}, {"SHF_AVG_MTH", 0}});
    }

    std::unique_ptr<EmployeePay> employee(const char* classCode = "CLASS1")
    {
        setup_.companyParameters = company_;
        auto pay = std::make_unique<EmployeePay>(db(), setup_);
        pay->logSink = &log_;
        runs_.attach(*pay, "202404", "E");
        pay->load().key.Period = "202404";
        pay->load().key.PreviousPeriod = "202403";
        pay->load().key.RunCode = "E";
        pay->load().key.EmpCode = "E1";
        pay->load().key.PeriodYear = 2024;
        pay->load().key.PeriodMonth = 4;
        pay->sessionYear = "2024";
        pay->load().career.MonthSalary = otMoney("1800");
        pay->load().employee.IsMonthlyRated = true;
        pay->load().career.NoRecentSalaryChange = true;
        pay->load().employee.HoursPerYear = otMoney("2400");
        pay->load().employee.DailyHours = otMoney("8");
        pay->employeeRow.set("PAY_TYPE", "SM");
        pay->employeeRow.set("CLASSIFICATION_CODE", QString::fromLatin1(classCode));
        pay->employeeRow.set("FUND_CLASS", "C");
        return pay;
    }

    void otType(int type, const char* factor, const char* status = "C", const char* fund = "O")
    {
        setup_.overtimeTypes.push_back(otSetupRow({{"YEAR", "2024"}, {"OTTYPE", type}, {"OT_DESC", QStringLiteral("OT %1").arg(type)},
                                                   {"OT_RATE", otMoney(factor).toDouble()}, {"OT_STATUS", status}, {"IS_FUND", fund},
                                                   {"IS_SOCSO", "T"}, {"SDF_MIN", 0}}));
    }
    void otRow(int type, const char* hours, const char* rate = "0", const char* factor = "0")
    {
        db::Query::run(db(), "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS, OTRATE, OTFACTOR, OT_TYPE) "
                             "VALUES ('202404', 'E', 'E1', :T, :H, :R, :F, 'C')",
                       {{"T", type}, {"H", otMoney(hours).toDouble()}, {"R", otMoney(rate)}, {"F", otMoney(factor).toDouble()}});
    }
    void ceiling(const char* code, const char* type, const char* rule, const char* max, const char* min)
    {
        db::Query::run(db(), "INSERT INTO OTCEILING (CODE, OTTYPE, OT_CEILING_BASIC, OT_CEILING_MAX, OT_CEILING_MIN) "
                             "VALUES (:C, :T, :R, :MAX, :MIN)",
                       {{"C", code}, {"T", type}, {"R", rule}, {"MAX", otMoney(max)}, {"MIN", otMoney(min)}});
        // The run reads the ceilings with its set-up.
        setup_.otCeilings.push_back(otSetupRow({{"CODE", code}, {"OTTYPE", type}, {"OT_CEILING_BASIC", rule},
                                                {"OT_CEILING_MAX", otMoney(max)}, {"OT_CEILING_MIN", otMoney(min)}}));
    }
    // OTHRS, OTRATE and OTAMT of an OT row, as "hours rate amount".
    QString ot(int type)
    {
        db::Query q(db(), "SELECT OTHRS, OTRATE, OTAMT FROM P_DTRXOT WHERE PERIOD='202404' AND CYCLE='E' AND EMPCODE='E1' AND OTTYPE=:T");
        q.bind("T", type);
        q.open();
        if (q.eof())
            return "none";
        return Money::fromDouble(q.dbl("OTHRS")).toString(2) + " " + q.money("OTRATE").toString(2) + " " + q.money("OTAMT").toString(2);
    }
    std::optional<Money> item(const char* code)
    {
        const db::Value v = db::Query::scalar(db(), "SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE='E1' AND ALLW_DED_CODE=:C", {{"C", code}});
        return v.isNull() ? std::nullopt : std::optional<Money>(v.asMoney());
    }

    test::TestRuns runs_;
    RunSetup setup_;
    SetupRow company_;
    OtLog log_;
};

// The ceiling of 72 hours over rows of 50 and 30: the last row gives up 8
// hours, paid at its own rate as "OTALLW"; with capping the first row gives
// them up and nothing is paid.
TEST_P(OtPassesTest, HoursCeilingCutsAndPaysTheAllowance)
{
    otRow(1, "50", "10.20", "1.5");
    otRow(2, "30", "15.30", "2");
    auto pay = employee();
    ApplyOtHoursCeiling(*pay, pay->in(), pay->ot);
    PostOtAllowance(*pay, pay->in(), pay->ot);
    EXPECT_EQ(ot(1), "50.00 10.20 0.00");
    EXPECT_EQ(ot(2), "22.00 15.30 0.00");
    EXPECT_EQ(pay->ot.OtHoursCeiling, otMoney("72"));
    EXPECT_EQ(item("OTALLW"), otMoney("122.40"));

    // A second pass finds nothing above the ceiling and leaves the item.
    ApplyOtHoursCeiling(*pay, pay->in(), pay->ot);
    EXPECT_TRUE(pay->ot.OtExcessTable.empty());
    PostOtAllowance(*pay, pay->in(), pay->ot);
    EXPECT_EQ(item("OTALLW"), otMoney("122.40"));
}

TEST_P(OtPassesTest, CappingCutsFromTheFirstRowAndPaysNoAllowance)
{
    otRow(1, "50", "10.20", "1.5");
    otRow(2, "30", "15.30", "2");
    db::Query::run(db(), "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) VALUES ('202404', 'E', 'E1', 'OTDED', 0, -50)");
    setup_.customer = common::CustomerProfile({.customId1 = "OTCAPPING"});
    company_.set("OT_HRS_CEILING", 100);
    auto pay = employee();
    pay->load().employee.HoursPerYear = otMoney("1976");
    ApplyOtHoursCeiling(*pay, pay->in(), pay->ot);
    PostOtAllowance(*pay, pay->in(), pay->ot);
    // 72 hours with 1976 hours a year, whatever the company's ceiling.
    EXPECT_EQ(pay->ot.OtHoursCeiling, otMoney("72"));
    EXPECT_EQ(ot(1), "42.00 10.20 0.00");
    EXPECT_EQ(ot(2), "30.00 15.30 0.00");
    ASSERT_EQ(pay->ot.OtExcessTable.size(), 1u);
    EXPECT_EQ(pay->ot.OtExcessTable[0].otType, 1);
    EXPECT_FALSE(item("OTALLW"));
    EXPECT_FALSE(item("OTDED"));
}

// Hours of the period's other runs count towards the ceiling first.
TEST_P(OtPassesTest, OtherRunsHoursCountFirst)
{
    otRow(1, "20", "10.00", "1.5");
    db::Query::run(db(), "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS) VALUES ('202404', 'M', 'E1', 1, 60)");
    auto pay = employee();
    ApplyOtHoursCeiling(*pay, pay->in(), pay->ot);
    PostOtAllowance(*pay, pay->in(), pay->ot);
    EXPECT_EQ(ot(1), "12.00 10.00 0.00");
    EXPECT_EQ(item("OTALLW"), otMoney("80.00"));
}

struct OtBasisCase {
    const char* salary;
    const char* otBase;
    const char* expected; // hours rate amount of the type's row
};

// Rule "1" with maximum 2000 and minimum 1000 on the salary (A) and the
// run's OT base (B): 1.5 x 12 x basis / 2400 an hour, for 10 hours.
TEST_P(OtPassesTest, RateOnTheClassificationsCeiling)
{
    ceiling("CLASS1", "1", "1", "2000", "1000");
    otType(1, "1.5");
    const OtBasisCase cases[] = {
        {"1800", "500", "10.00 15.00 150.00"},
        {"600", "100", "10.00 7.50 75.00"},
    };
    for (const OtBasisCase& c : cases) {
        SCOPED_TRACE(c.salary);
        db::Query::run(db(), "DELETE FROM P_DTRXOT");
        otRow(1, "10");
        auto pay = employee();
        pay->load().career.MonthSalary = otMoney(c.salary);
        pay->ot.OtItemsRateBase = otMoney(c.otBase);
        ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
        EXPECT_EQ(ot(1), c.expected);
        EXPECT_EQ(pay->ot.OtRateBasis, otMoney(c.salary) == otMoney("1800") ? otMoney("2000") : otMoney("1000"));
        EXPECT_TRUE(log_.lines.isEmpty()) << log_.lines.join('|').toStdString();
        // Nothing counted before the formula pass is done.
        EXPECT_EQ(pay->ot.OvertimeAmount, Money());
    }
}

// The pass takes the OT types, the company's OT figures and the ceiling rows
// of the computation's own set-up, read once for it: another class in the
// same computation gets its own row, and a later computation over another
// set-up gets that one's.
// Salary 1,800.00 within the row's maximum: 1.5 x 12 x basis / 2400 an hour.
TEST_P(OtPassesTest, CeilingsOfEachClassAndOfEachComputationsSetUp)
{
    ceiling("CLASS1", "1", "1", "2000", "1000");
    ceiling("CLASS2", "1", "1", "1200", "1000");
    otType(1, "1.5");
    otRow(1, "10");
    {
        auto pay = employee();
        ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
        EXPECT_EQ(ot(1), "10.00 13.50 135.00");
        pay->employeeRow.set("CLASSIFICATION_CODE", "CLASS2");
        ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
        EXPECT_EQ(ot(1), "10.00 9.00 90.00");
    }
    setup_.otCeilings.clear();
    db::Query::run(db(), "DELETE FROM OTCEILING");
    ceiling("CLASS1", "1", "1", "1500", "1300");
    company_.set("CODE1", "R");
    setup_.overtimeTypes.clear();
    otType(1, "2");
    auto next = employee();
    // CODE1 "R": the OT wage is the previous period's (none), not the run's
    // base: 1,200.00 alone, raised to the row's minimum, at the new factor.
    next->load().career.MonthSalary = otMoney("1200");
    next->ot.OtItemsRateBase = otMoney("900");
    ComputeOvertimePay(*next, next->in(), next->mode, next->rates, next->ot, next->cpf, next->funds, next->flags.FormulaPassDone);
    EXPECT_EQ(ot(1), "10.00 13.00 130.00");
    EXPECT_TRUE(log_.lines.isEmpty()) << log_.lines.join('|').toStdString();
}

TEST_P(OtPassesTest, ClassMissingFromTheCeilingTableGivesNoRateAndANotice)
{
    ceiling("CLASS1", "1", "1", "2000", "1000");
    otType(1, "1.5");
    otRow(1, "10");
    auto pay = employee("CLS9");
    ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
    EXPECT_EQ(ot(1), "10.00 0.00 0.00");
    EXPECT_EQ(log_.lines, QStringList{"ERRCODE : 8000 Undefined OTCeilng parameter CLASS Code : CLS9 OT Type 1"});
}

// Every type of the set-up gets its row; a type without factor creates none
// and clears the rate and amount of one that exists; once the formula pass
// is done the amounts count into the OT total and the wage classes.
TEST_P(OtPassesTest, RowsOfTheSetUpAndTheTotals)
{
    ceiling("CLASS1", "1", "0", "0", "0");
    ceiling("CLASS1", "2", "0", "0", "0");
    ceiling("CLASS1", "3", "0", "0", "0");
    otType(1, "1.5");
    otType(2, "2", "C", "A");
    otType(3, "0");
    otType(4, "0");
    otRow(1, "4");
    otRow(3, "5", "9.99");
    db::Query::run(db(), "UPDATE P_DTRXOT SET OTAMT=49.95 WHERE OTTYPE=3");
    auto pay = employee();
    pay->load().career.MonthSalary = otMoney("2400");
    pay->flags.FormulaPassDone = true;
    pay->cpf.CpfOrdinaryWage = pay->cpf.CpfTotalWage = pay->funds.MsoWage = otMoney("2400");
    ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
    // 1.5 x 12 x 2400 / 2400 = 18.00 an hour; factor 2: 24.00.
    EXPECT_EQ(ot(1), "4.00 18.00 72.00");
    EXPECT_EQ(ot(2), "0.00 24.00 0.00");
    EXPECT_EQ(ot(3), "5.00 0.00 0.00");
    EXPECT_EQ(ot(4), "none");
    EXPECT_EQ(pay->ot.OvertimeAmount, otMoney("72"));
    EXPECT_EQ(pay->cpf.CpfOrdinaryWage, otMoney("2472"));
    EXPECT_EQ(pay->cpf.CpfTotalWage, otMoney("2472"));
    EXPECT_EQ(pay->funds.MsoWage, otMoney("2472"));
    EXPECT_EQ(pay->career.MonthSalary, otMoney("2400"));

    // The editor's recalculation of a leaver zeroes the hours.
    pay->mode.ZeroDetailCounts = true;
    ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
    EXPECT_EQ(ot(1), "0.00 18.00 0.00");
    EXPECT_EQ(pay->ot.OvertimeAmount, Money());
}

// The customers' variants of the OT rate, each over its own rows. The
// company's ceiling rule "0" takes salary and OT wage as they are, so a
// salary of 1,800.00 on 2,400 hours a year is 9.00 an hour times the factor.
TEST_P(OtPassesTest, CustomerVariantsOfTheOtRate)
{
    struct Case {
        const char* name;
        std::function<void()> given;                // set-up, customer and rows
        std::function<void(EmployeePay&)> tweak; // the employee's own figures
        std::vector<std::pair<int, const char*>> rows;  // OT type: "hours rate amount" after the pass
        std::vector<std::pair<int, const char*>> again = {}; // after a second pass, when it differs
    };
    const auto type = [&](int t, const char* factor, const char* status = "C") {
        otType(t, factor, status);
        ceiling("CLASS1", QByteArray::number(t).constData(), "0", "0", "0");
    };
    const auto previousRow = [&](int t, const char* factor, const char* rate) {
        db::Query::run(db(), "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS, OTRATE, OTFACTOR, OT_TYPE) "
                             "VALUES ('202403', 'E', 'E1', :T, 1, :R, :F, 'C')",
                       {{"T", t}, {"R", otMoney(rate)}, {"F", otMoney(factor).toDouble()}});
    };
    const Case cases[] = {
        // The types 13 at 1.5 and 15 at 2.0 are rated on the salary less the
        // accumulated NVC when the type's own row already holds that factor.
        {"OTCOMP",
         [&] {
             setup_.customer = common::CustomerProfile({.customId1 = "OTCOMP"});
             type(13, "1.5");
             type(15, "2");
             otRow(13, "10", "0", "1.5");
             otRow(15, "10", "0", "0");
         },
         [&](EmployeePay& pay) {
             pay.load().career.NvcAccumulated = otMoney("600");
         },
         {{13, "10.00 9.00 90.00"}, {15, "10.00 18.00 180.00"}},
         // Type 15's row holds factor 2.0 now: the NVC is left out too.
         {{13, "10.00 9.00 90.00"}, {15, "10.00 12.00 120.00"}}},
        // A classification with a fixed rate: only type 1 is rated.
        {"FIXRATE1",
         [&] {
             setup_.customer = common::CustomerProfile({.customId1 = "FIXRATE1"});
             type(1, "1.5");
             type(2, "2");
             setup_.otCeilings.front().set("FIXRATE", otMoney("20"));
             otRow(1, "10");
             otRow(2, "10");
         },
         {},
         {{1, "10.00 13.50 135.00"}, {2, "10.00 0.00 0.00"}}},
        {"FIXRATE1 without a fixed rate",
         [&] {
             setup_.customer = common::CustomerProfile({.customId1 = "FIXRATE1"});
             type(1, "1.5");
             type(2, "2");
             otRow(1, "10");
             otRow(2, "10");
         },
         {},
         {{1, "10.00 13.50 135.00"}, {2, "10.00 18.00 180.00"}}},
        // A type without factor still gets its row.
        {"SHOWOT",
         [&] {
             setup_.customer = common::CustomerProfile({.customId3 = "SHOWOT"});
             type(1, "1.5");
             type(4, "0");
         },
         {},
         {{1, "0.00 13.50 0.00"}, {4, "0.00 0.00 0.00"}}},
        // The employee's own rates for types 2 and 3; a zero falls back.
        {"OTFIXEDRATE",
         [&] {
             setup_.customer = common::CustomerProfile({.customId1 = "OTFIXEDRATE"});
             db::Query::run(db(), "INSERT INTO EMPMISC (EMP_NO, NUMERIC1, NUMERIC2) VALUES ('E1', 25, 0)");
             type(2, "1.5");
             type(3, "1.5");
             otRow(2, "4");
             otRow(3, "4");
         },
         {},
         {{2, "4.00 25.00 100.00"}, {3, "4.00 13.50 54.00"}}},
        // A daily-rated employee: factor x day rate x 12 / 182.
        {"OTRATE1",
         [&] {
             setup_.customer = common::CustomerProfile({.customId1 = "OTRATE1"});
             type(1, "1.5");
             otRow(1, "3");
         },
         [&](EmployeePay& pay) {
             pay.employeeRow.set("PAY_TYPE", "DM");
             pay.load().career.MonthSalary = otMoney("80");
         },
         {{1, "3.00 7.91 23.73"}}},
        // Factor 1 of the flat-rate division is paid at most the value.
        {"OT_FLAT in its division",
         [&] {
             setup_.customer = common::CustomerProfile({.customId1 = "OT_FLAT", .customId1Value = "12.00"});
             type(1, "1");
             type(2, "1.5");
             otRow(1, "5");
             otRow(2, "2");
         },
         [&](EmployeePay& pay) {
             pay.employeeRow.set("DIVISION_CODE", "OTFLAT");
             pay.load().career.MonthSalary = otMoney("3000");
         },
         {{1, "5.00 12.00 60.00"}, {2, "2.00 22.50 45.00"}}},
        {"OT_FLAT in another division",
         [&] {
             setup_.customer = common::CustomerProfile({.customId1 = "OT_FLAT", .customId1Value = "12.00"});
             type(1, "1");
             otRow(1, "5");
         },
         [&](EmployeePay& pay) {
             pay.employeeRow.set("DIVISION_CODE", "OTHER");
             pay.load().career.MonthSalary = otMoney("3000");
         },
         {{1, "5.00 15.00 75.00"}}},
        // Amounts in whole dollars.
        {"KESTRAN",
         [&] {
             setup_.customer = common::CustomerProfile({.customId6 = "KESTRAN"});
             type(1, "1.5");
             type(2, "1.5");
             otRow(1, "1.5");
             otRow(2, "2.5");
         },
         {},
         {{1, "1.50 13.50 20.00"}, {2, "2.50 13.50 34.00"}}},
        // Rates from the rate base salary.
        {"CODE1 R",
         [&] {
             company_.set("CODE1", "R");
             setup_.companyParameters = company_;
             type(1, "1.5", "N");
             otRow(1, "2");
         },
         [&](EmployeePay& pay) {
             pay.load().career.RateBaseSalary = otMoney("2400");
         },
         {{1, "2.00 18.00 36.00"}}},
        // The previous period's end-of-month rate of the same factor.
        {"CODE1 T carried",
         [&] {
             company_.set("CODE1", "T");
             setup_.companyParameters = company_;
             type(1, "1.5", "N");
             previousRow(1, "1.5", "11.11");
             otRow(1, "2");
         },
         {},
         {{1, "2.00 11.11 22.22"}}},
        {"CODE1 T without a previous rate",
         [&] {
             company_.set("CODE1", "T");
             setup_.companyParameters = company_;
             type(1, "1.5", "N");
             previousRow(1, "2", "11.11");
             otRow(1, "2");
         },
         {},
         {{1, "2.00 13.50 27.00"}}},
        // OTCOMP carries within the same cycle only, and keeps the row's
        // own rate when nothing carries.
        {"CODE1 T with OTCOMP",
         [&] {
             setup_.customer = common::CustomerProfile({.customId1 = "OTCOMP"});
             company_.set("CODE1", "T");
             setup_.companyParameters = company_;
             type(1, "1.5", "N");
             otRow(1, "2", "7.77", "1.5");
         },
         {},
         {{1, "2.00 7.77 15.54"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Query::run(db(), "DELETE FROM P_DTRXOT");
        db::Query::run(db(), "DELETE FROM EMPMISC");
        db::Query::run(db(), "DELETE FROM OTCEILING");
        setup_.overtimeTypes.clear();
        setup_.otCeilings.clear();
        company_.set("CODE1", "");
        company_.set("OT_CEILING_BASIC", "0");
        setup_.customer = common::CustomerProfile();
        c.given();
        auto pay = employee();
        if (c.tweak)
            c.tweak(*pay);
        const Money salary = pay->career.MonthSalary;
        ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
        for (const auto& [t, expected] : c.rows)
            EXPECT_EQ(ot(t), expected) << "type " << t;
        EXPECT_TRUE(log_.lines.isEmpty()) << log_.lines.join('|').toStdString();
        // The salary is the run's again after the pass.
        EXPECT_EQ(pay->career.MonthSalary, salary);
        // A second pass finds the rows as it left them.
        ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
        for (const auto& [t, expected] : c.again.empty() ? c.rows : c.again)
            EXPECT_EQ(ot(t), expected) << "type " << t << ", again";
    }
}

// In a run the pass runs three times for an employee, in the run's
// transaction: a pass on the same inputs, with the rows as the last one left
// them, gives what it gave; a change of its inputs, of the rows by another
// statement, or rows it has just rewritten itself are rated again.
TEST_P(OtPassesTest, PassesOfOneEmployeeInTheRunsTransaction)
{
    struct Case {
        const char* name;
        std::function<void(EmployeePay&)> before; // set-up and the employee's figures
        // Between the first pass and the second (the formula pass done).
        std::function<void(EmployeePay&)> between;
        const char* first;  // type 15's row after the first pass
        const char* second; // after the second
        const char* third;  // after a third, on the second's inputs
        const char* total;  // the OT total of the third pass
        int notices;        // the ceiling's notices of the three passes
        const char* customId1 = ""; // the run's customer code
    };
    // 2 x 12 x 1,800.00 / 2,400 hours = 18.00 an hour.
    const Case cases[] = {
        {"same inputs", {}, {}, "10.00 18.00 180.00", "10.00 18.00 180.00", "10.00 18.00 180.00", "180", 0},
        {"salary changed", {}, [](EmployeePay& pay) { pay.load().career.MonthSalary = otMoney("2400"); }, "10.00 18.00 180.00",
         "10.00 24.00 240.00", "10.00 24.00 240.00", "240", 0},
        {"OT base changed", {}, [](EmployeePay& pay) { pay.ot.OtItemsRateBase = otMoney("600"); }, "10.00 18.00 180.00",
         "10.00 24.00 240.00", "10.00 24.00 240.00", "240", 0},
        {"hours changed by another statement", {},
         [&](EmployeePay&) { db::Query::run(db(), "UPDATE P_DTRXOT SET OTHRS=12 WHERE OTTYPE=15"); }, "10.00 18.00 180.00",
         "12.00 18.00 216.00", "12.00 18.00 216.00", "216", 0},
        // The type is rated on the salary less the NVC once its own row holds
        // factor 2.0, which the first pass writes: the second pass, on the
        // same inputs, gives another rate.
        {"OTCOMP", [](EmployeePay& pay) { pay.load().career.NvcAccumulated = otMoney("600"); }, {}, "10.00 18.00 180.00",
         "10.00 12.00 120.00", "10.00 12.00 120.00", "120", 0, "OTCOMP"},
        // A class the ceiling table lacks: no rate, and the notice on every
        // pass.
        {"class missing",
         [&](EmployeePay&) {
             setup_.otCeilings.clear();
             db::Query::run(db(), "DELETE FROM OTCEILING");
             ceiling("CLASS2", "15", "1", "2000", "1000");
         },
         {}, "10.00 0.00 0.00", "10.00 0.00 0.00", "10.00 0.00 0.00", "0", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Query::run(db(), "DELETE FROM P_DTRXOT");
        db::Query::run(db(), "DELETE FROM OTCEILING");
        setup_.overtimeTypes.clear();
        setup_.otCeilings.clear();
        setup_.customer = common::CustomerProfile({.customId1 = QString::fromLatin1(c.customId1)});
        company_.set("OT_CEILING_BASIC", "0");
        otType(15, "2");
        ceiling("CLASS1", "15", "0", "0", "0");
        otRow(15, "10");
        log_.lines.clear();
        db::Transaction t(db());
        auto pay = employee();
        if (c.before)
            c.before(*pay);
        pay->cpf.CpfOrdinaryWage = otMoney("1800");
        ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
        EXPECT_EQ(ot(15), c.first);
        EXPECT_EQ(pay->ot.OvertimeAmount, Money());
        if (c.between)
            c.between(*pay);
        pay->flags.FormulaPassDone = true;
        ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
        EXPECT_EQ(ot(15), c.second);
        const Money wage = pay->cpf.CpfOrdinaryWage;
        const Money salary = pay->career.MonthSalary;
        ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
        EXPECT_EQ(ot(15), c.third);
        // Each pass after the formula pass counts its amount, the salary
        // stays the run's.
        EXPECT_EQ(pay->ot.OvertimeAmount, otMoney(c.total));
        EXPECT_EQ(pay->cpf.CpfOrdinaryWage, wage + otMoney(c.total));
        EXPECT_EQ(pay->career.MonthSalary, salary);
        EXPECT_EQ(log_.lines.size(), c.notices) << log_.lines.join('|').toStdString();
        t.commit();
    }
}

// Rate decimals "6" keep the rate to four places; the amount is in cents.
TEST_P(OtPassesTest, SixRateDecimalsKeepTheRateUnrounded)
{
    company_.set("OT_CEILING_BASIC", "0");
    company_.set("CODE5", "6");
    ceiling("CLASS1", "1", "0", "0", "0");
    otType(1, "1.5");
    otRow(1, "2");
    auto pay = employee();
    pay->load().career.MonthSalary = otMoney("1850");
    ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
    // 1.5 x 12 x 1,850 / 2,400 = 13.875
    EXPECT_EQ(db::Query::scalar(db(), "SELECT OTRATE FROM P_DTRXOT WHERE OTTYPE=1").asMoney(), otMoney("13.875"));
    EXPECT_EQ(ot(1), "2.00 13.88 27.75");

    company_.set("CODE5", "");
    auto cents = employee();
    cents->load().career.MonthSalary = otMoney("1850");
    ComputeOvertimePay(*cents, cents->in(), cents->mode, cents->rates, cents->ot, cents->cpf, cents->funds, cents->flags.FormulaPassDone);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT OTRATE FROM P_DTRXOT WHERE OTTYPE=1").asMoney(), otMoney("13.88"));
    EXPECT_EQ(ot(1), "2.00 13.88 27.76");
}

// The rows the pass rates are left whole, every column, each with its own
// figures: rows holding only their hours (all figures change), a row that
// holds its description, factor and rate type (only rate and amount
// change), and the rows of another employee and another run, untouched.
TEST_P(OtPassesTest, RatedRowsKeepEachTheirOwnFigures)
{
    // The rate basis is the salary, with no cap.
    company_.set("OT_CEILING_BASIC", "0");
    for (const char* type : {"1", "2", "3", "4"})
        ceiling("CLASS1", type, "0", "0", "0");
    otType(1, "1.5");
    otType(2, "2");
    otType(3, "3");
    otType(4, "1");
    const char* hoursOnly = "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS) VALUES (:P, :C, :E, :T, :H)";
    const auto row = [&](const char* cycle, const char* emp, int type, double hours) {
        db::Query::run(db(), hoursOnly, {{"P", "202404"}, {"C", cycle}, {"E", emp}, {"T", type}, {"H", hours}});
    };
    row("E", "E1", 2, 3);
    row("E", "E1", 1, 6.5);
    db::Query::run(db(), "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTFACTOR, OT_TYPE, OTRATE, OTHRS, OTAMT) "
                         "VALUES ('202404', 'E', 'E1', 3, 'OT 3', 3, 'C', 1.25, 2, 2.5)");
    row("E", "E1", 4, 10);
    row("E", "E2", 1, 7);
    row("M", "E1", 1, 8);
    const auto rows = [&] {
        QStringList out;
        db::Query q(db(), "SELECT RID, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTFACTOR, OT_TYPE, OTRATE, OTHRS, OTAMT FROM P_DTRXOT ORDER BY RID");
        for (q.open(); !q.eof(); q.next()) {
            const auto text = [&](const char* c) { return q.value(c).isNull() ? QStringLiteral("null") : q.text(c); };
            const auto number = [&](const char* c) {
                return q.value(c).isNull() ? QStringLiteral("null") : Money::fromDouble(q.dbl(c)).toString(4);
            };
            const auto money = [&](const char* c) { return q.value(c).isNull() ? QStringLiteral("null") : q.money(c).toString(4); };
            out << QStringList{QString::number(q.integer("RID")), q.text("CYCLE"), q.text("EMPCODE"), QString::number(q.integer("OTTYPE")),
                               text("OT_DESC"), number("OTFACTOR"), text("OT_TYPE"), money("OTRATE"), number("OTHRS"), money("OTAMT")}
                       .join(' ');
        }
        return out.join('\n').toStdString();
    };
    const QStringList before = QString::fromStdString(rows()).split('\n');
    ASSERT_EQ(before.size(), 6);
    const auto rid = [&](int i) { return before[i].section(' ', 0, 0); };

    auto pay = employee();
    pay->flags.FormulaPassDone = true;
    ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
    // 12 x 1,800 / 2,400 = 9 an hour, times the factor.
    const std::string expected = QStringList{
        rid(0) + " E E1 2 OT 2 2.0000 C 18.0000 3.0000 54.0000",
        rid(1) + " E E1 1 OT 1 1.5000 C 13.5000 6.5000 87.7500",
        rid(2) + " E E1 3 OT 3 3.0000 C 27.0000 2.0000 54.0000",
        rid(3) + " E E1 4 OT 4 1.0000 C 9.0000 10.0000 90.0000",
        before[4],
        before[5],
    }.join('\n').toStdString();
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(pay->ot.OvertimeAmount, otMoney("285.75"));

    // Rated again on the same inputs, the rows stand and pay the same.
    auto again = employee();
    again->flags.FormulaPassDone = true;
    ComputeOvertimePay(*again, again->in(), again->mode, again->rates, again->ot, again->cpf, again->funds, again->flags.FormulaPassDone);
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(again->ot.OvertimeAmount, otMoney("285.75"));
}

// The 36-hour ceiling leaves the other runs' hours out; "OT15C" counts and
// cuts only the current-rate rows of factor 1.5.
TEST_P(OtPassesTest, CeilingVariants)
{
    db::Query::run(db(), "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS, OTFACTOR, OT_TYPE) "
                         "VALUES ('202404', 'M', 'E1', 1, 60, 1.5, 'C')");
    otRow(1, "30", "10.00", "1.5");
    otRow(2, "10", "20.00", "2");
    setup_.customer = common::CustomerProfile({.customId1 = "OTCAPPING36"});
    auto pay = employee();
    ApplyOtHoursCeiling(*pay, pay->in(), pay->ot);
    PostOtAllowance(*pay, pay->in(), pay->ot);
    EXPECT_EQ(pay->ot.OtHoursCeiling, otMoney("36"));
    EXPECT_EQ(ot(1), "30.00 10.00 0.00");
    EXPECT_EQ(ot(2), "6.00 20.00 0.00");
    EXPECT_EQ(item("OTALLW"), otMoney("80.00"));

    db::Query::run(db(), "DELETE FROM P_DTRXOT WHERE CYCLE='E'");
    db::Query::run(db(), "DELETE FROM P_DTRXAW");
    otRow(1, "20", "10.00", "1.5");
    otRow(2, "30", "20.00", "2");
    setup_.customer = common::CustomerProfile({.customId1Value = "OT15C"});
    auto only15 = employee();
    ApplyOtHoursCeiling(*only15, only15->in(), only15->ot);
    PostOtAllowance(*only15, only15->in(), only15->ot);
    // 60 + 20 hours at 1.5 against 72: 8 cut from the 1.5 row; the 2.0 row stays.
    EXPECT_EQ(ot(1), "12.00 10.00 0.00");
    EXPECT_EQ(ot(2), "30.00 20.00 0.00");
    EXPECT_EQ(item("OTALLW"), otMoney("80.00"));
}

// A daily-rated employee's rate adds the OT wage per hour to the day rate
// per hour, without the ceiling.
TEST_P(OtPassesTest, DailyRatedRate)
{
    otType(1, "1.5");
    otRow(1, "3");
    auto pay = employee("");
    pay->load().employee.IsMonthlyRated = false;
    pay->load().employee.IsDailyRated = true;
    pay->employeeRow.set("PAY_TYPE", "DM");
    pay->load().career.MonthSalary = otMoney("80");
    pay->ot.OtShiftRateBase = otMoney("200");
    ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
    // 1.5 x (80 / 8 + 200 x 12 / 2400) = 16.50
    EXPECT_EQ(ot(1), "3.00 16.50 49.50");
    EXPECT_EQ(pay->ot.OtHourlyAddOn, otMoney("1"));
    EXPECT_TRUE(log_.lines.isEmpty());
}

QString shiftRow(velto::db::Database& db, int status)
{
    db::Query q(db, "SELECT SHIFT_DESC, SHIFT_RATE, SHIFT_NO, SHIFTAMT FROM P_DTRXSF WHERE PERIOD='202404' AND CYCLE='E' "
                    "AND EMPCODE='E1' AND SHIFT_STATUS=:S");
    q.bind("S", status);
    q.open();
    if (q.eof())
        return "none";
    return q.text("SHIFT_DESC") + " " + Money::fromDouble(q.dbl("SHIFT_RATE")).toString(2) + " " + Money::fromDouble(q.dbl("SHIFT_NO")).toString(2)
        + " " + q.money("SHIFTAMT").toString(2);
}

TEST_P(OtPassesTest, ShiftRowsOfTheSetUp)
{
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 1}, {"SHIFT_DESC", "NIGHT"}, {"RATE", 12.5}}));
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 2}, {"SHIFT_DESC", "NONE"}, {"RATE", 0.0}}));
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 3}, {"SHIFT_DESC", "EVE"}, {"RATE", 7.0}}));
    db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO, SHIFT_RATE, SHIFTAMT) "
                         "VALUES ('202404', 'E', 'E1', 1, 3, 1, 3), ('202404', 'E', 'E1', 2, 4, 5, 20)");
    auto pay = employee();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ComputeShiftAllowance(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
        EXPECT_EQ(shiftRow(db(), 1), "NIGHT 12.50 3.00 37.50");
        EXPECT_EQ(shiftRow(db(), 2), " 5.00 4.00 20.00"); // no rate in the set-up: left as it is
        EXPECT_EQ(shiftRow(db(), 3), "EVE 7.00 0.00 0.00");
        EXPECT_EQ(pay->ot.ShiftAmount, otMoney("37.50"));
    }
}

// The service-based customer's shift types 3, 4 and 6 are 1.5, 2 and 1
// times the service amount an hour; other types keep the set-up rate.
TEST_P(OtPassesTest, ServiceBasedShiftRates)
{
    setup_.customer = common::CustomerProfile({.customerId = "SERVICEOT"});
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 2}, {"SHIFT_DESC", "DAY"}, {"RATE", 5.0}}));
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 3}, {"SHIFT_DESC", "EVE"}, {"RATE", 5.0}}));
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 4}, {"SHIFT_DESC", "NIGHT"}, {"RATE", 5.0}}));
    db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO) VALUES ('202404', 'E', 'E1', 2, 2), "
                         "('202404', 'E', 'E1', 3, 2), ('202404', 'E', 'E1', 4, 1)");
    auto pay = employee();
    pay->employeeRow.set("TOTAL_SERVAMT", otMoney("1600"));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ComputeShiftAllowance(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
        // 1,600 x 12 / 2,400 = 8.00 an hour.
        EXPECT_EQ(shiftRow(db(), 2), "DAY 5.00 2.00 10.00");
        EXPECT_EQ(shiftRow(db(), 3), "EVE 12.00 2.00 24.00");
        EXPECT_EQ(shiftRow(db(), 4), "NIGHT 16.00 1.00 16.00");
        EXPECT_EQ(pay->ot.ShiftAmount, otMoney("50.00"));
    }
}

// Job-grade rates of one customer's shift types 4 and 5; grade "NONE" keeps
// the set-up rate.
TEST_P(OtPassesTest, JobGradeShiftRates)
{
    setup_.customer = common::CustomerProfile({.customerId = "CUSTOMQV"});
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 4}, {"SHIFT_DESC", "S4"}, {"RATE", 10.0}}));
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 6}, {"SHIFT_DESC", "S6"}, {"RATE", 10.0}}));
    db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO) VALUES ('E1')");
    db::Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID, JOB_GRADE) VALUES ('E1', 'U1', 'NONE')");
    db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO) VALUES ('202404', 'E', 'E1', 4, 2), "
                         "('202404', 'E', 'E1', 6, 2)");
    auto pay = employee();
    runs_.of(*pay).choices.UserId = "U1";
    ComputeShiftAllowance(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
    EXPECT_EQ(shiftRow(db(), 4), "S4 10.00 2.00 20.00");
    // A grade without a table of grade rates: 1.00.
    db::Query::run(db(), "UPDATE EMPSERV SET JOB_GRADE='G1'");
    ComputeShiftAllowance(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
    EXPECT_EQ(shiftRow(db(), 4), "S4 1.00 2.00 2.00");
    EXPECT_EQ(shiftRow(db(), 6), "S6 10.00 2.00 20.00");
    EXPECT_EQ(pay->ot.ShiftAmount, otMoney("22"));
}

// The grade rates of the company's table, by the employee's grade for the
// user and the shift type's description: a rate of the grade's row, 1.00
// for a grade without a row for the shift or with a rate of 0, and the
// set-up rate for grade "NONE" or another user's service row.
TEST_P(OtPassesTest, JobGradeRatesFromTheGradeTable)
{
    createTables({"JOBGRADERATE"});
    setup_.customer = common::CustomerProfile({.customerId = "CUSTOMQV"});
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 4}, {"SHIFT_DESC", "NIGHT"}, {"RATE", 10.0}}));
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 5}, {"SHIFT_DESC", "GRAVE"}, {"RATE", 15.0}}));
    db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO) VALUES ('E1')");
    db::Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID, JOB_GRADE) VALUES ('E1', 'U1', 'G1'), ('E1', 'U2', 'G2')");
    db::Query::run(db(), "INSERT INTO JOBGRADERATE (CODE, SHIFT_CODE, RATE) VALUES ('G1', 'NIGHT', 12.50), "
                         "('G1', 'GRAVE', 0), ('G2', 'NIGHT', 7.25), ('G2', 'GRAVE', 8.40)");
    db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO) VALUES ('202404', 'E', 'E1', 4, 3), "
                         "('202404', 'E', 'E1', 5, 2)");
    struct Case {
        const char* user;
        const char* grade; // nullptr: the user's row as inserted
        const char* night;
        const char* grave;
        const char* total;
    };
    const Case cases[] = {
        {"U1", nullptr, "NIGHT 12.50 3.00 37.50", "GRAVE 1.00 2.00 2.00", "39.50"},
        {"U2", nullptr, "NIGHT 7.25 3.00 21.75", "GRAVE 8.40 2.00 16.80", "38.55"},
        // No service row for the user: no grade, 1.00.
        {"U3", nullptr, "NIGHT 1.00 3.00 3.00", "GRAVE 1.00 2.00 2.00", "5.00"},
        {"U1", "NONE", "NIGHT 10.00 3.00 30.00", "GRAVE 15.00 2.00 30.00", "60.00"},
    };
    for (const Case& c : cases) {
        if (c.grade)
            db::Query::run(db(), "UPDATE EMPSERV SET JOB_GRADE=:G WHERE USERID=:U",
                           {{"G", QString::fromLatin1(c.grade)}, {"U", QString::fromLatin1(c.user)}});
        auto pay = employee();
        runs_.of(*pay).choices.UserId = QString::fromLatin1(c.user);
        ComputeShiftAllowance(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
        EXPECT_EQ(shiftRow(db(), 4), c.night) << c.user;
        EXPECT_EQ(shiftRow(db(), 5), c.grave) << c.user;
        EXPECT_EQ(pay->ot.ShiftAmount, otMoney(c.total)) << c.user;
    }
}

// A grade that cannot be read is logged with where the company's data is,
// as the run's set-up names it (a run's worker computes on a connection to
// an overlay or a copy of the file, whose name is no use to the user), and
// the set-up rate is paid.
TEST_P(OtPassesTest, UnreadableGradeIsLoggedWithTheCompanysDatabase)
{
    setup_.customer = common::CustomerProfile({.customerId = "CUSTOMQV"});
    setup_.databaseLocation = "/data/companies/ACME.db";
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 4}, {"SHIFT_DESC", "S4"}, {"RATE", 10.0}}));
    db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO) VALUES ('202404', 'E', 'E1', 4, 2)");
    db::Query::run(db(), "DROP TABLE EMPSERV");
    auto pay = employee();
    runs_.of(*pay).choices.UserId = "U1";
    ComputeShiftAllowance(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
    EXPECT_EQ(shiftRow(db(), 4), "S4 10.00 2.00 20.00");
    ASSERT_EQ(log_.lines.size(), 1);
    EXPECT_TRUE(log_.lines.first().endsWith(" DBPATH /data/companies/ACME.db")) << log_.lines.first().toStdString();
}

// Shift totals of 300, 0 and 150 over the three months before the run:
// the empty month does not count.
TEST_P(OtPassesTest, AverageShiftAllowanceOfTheLastMonths)
{
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 1}, {"RATE", 10.0}, {"IS_GRP", "T"}}));
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 2}, {"RATE", 10.0}, {"IS_GRP", "F"}}));
    company_.set("SHF_AVG_MTH", 3);
    db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFTAMT) VALUES "
                         "('202403', 'E', 'E1', 1, 200), ('202403', 'M', 'E1', 1, 100), ('202403', 'E', 'E1', 2, 999), "
                         "('202402', 'E', 'E1', 2, 50), ('202401', 'E', 'E1', 1, 150), ('202312', 'E', 'E1', 1, 70), "
                         "('202403', 'E', 'E2', 1, 500)");
    auto pay = employee();
    EXPECT_EQ(AverageShiftAllowance(*pay, pay->in(), pay->ot), otMoney("225.00"));

    // Without months: the run's own rows.
    company_.set("SHF_AVG_MTH", 0);
    db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFTAMT) VALUES ('202404', 'E', 'E1', 1, 40)");
    auto again = employee();
    EXPECT_EQ(AverageShiftAllowance(*again, again->in(), again->ot), otMoney("40"));
}

QString restRow(velto::db::Database& db, const char* type)
{
    db::Query q(db, "SELECT RATE, FREQUENCY, AMOUNT FROM P_DTRXRD WHERE PERIOD='202404' AND CYCLE='E' AND EMPCODE='E1' "
                    "AND RESTDAY_TYPE=:T");
    q.bind("T", type);
    q.open();
    if (q.eof())
        return "none";
    return q.money("RATE").toString(2) + " " + Money::fromDouble(q.dbl("FREQUENCY")).toString(2) + " " + q.money("AMOUNT").toString(2);
}

TEST_P(OtPassesTest, RestDayRows)
{
    auto type = [&](int status, const char* code, const char* rateType, double factor) {
        setup_.restDayTypes.push_back(otSetupRow({{"YEAR", "2024"}, {"RD_STATUS", status}, {"RESTDAY_TYPE", code},
                                                  {"RESTDAY_RATE_TYPE", rateType}, {"FACTOR", factor}}));
    };
    type(2, "0.5LPH", "L", 1);
    type(1, "1.0DPH", "C", 1.5);
    type(3, "REST", "L", 1);
    type(4, "2.0DPH", "C", 2);
    const char* insert = "INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE, FREQUENCY, RATE) VALUES (:P, :C, 'E1', :T, :F, :R)";
    db::Query::run(db(), insert, {{"P", "202404"}, {"C", "E"}, {"T", "1.0DPH"}, {"F", 2.0}, {"R", 0}});
    db::Query::run(db(), insert, {{"P", "202404"}, {"C", "E"}, {"T", "0.5LPH"}, {"F", 1.0}, {"R", 0}});
    db::Query::run(db(), insert, {{"P", "202404"}, {"C", "E"}, {"T", "REST"}, {"F", 1.5}, {"R", otMoney("40")}});
    // The previous period's rate of the mapped type, from the end-of-month run.
    db::Query::run(db(), insert, {{"P", "202403"}, {"C", "E"}, {"T", "0.5DPH"}, {"F", 1.0}, {"R", otMoney("55.55")}});
    auto pay = employee();
    pay->load().career.MonthSalary = otMoney("2600");
    ComputeRestDayPay(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
    // 2600 / 26 = 100 a day, x 1.5.
    EXPECT_EQ(restRow(db(), "1.0DPH"), "150.00 2.00 300.00");
    EXPECT_EQ(restRow(db(), "0.5LPH"), "55.55 1.00 55.55");
    // No previous type: the type keeps its own rate.
    EXPECT_EQ(restRow(db(), "REST"), "40.00 1.50 60.00");
    EXPECT_EQ(restRow(db(), "2.0DPH"), "200.00 0.00 0.00");
    EXPECT_EQ(pay->ot.RestDayAmount, otMoney("415.55"));
    EXPECT_EQ(pay->career.MonthSalary, otMoney("2600"));

    // A rerun gives the same amounts.
    ComputeRestDayPay(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
    EXPECT_EQ(pay->ot.RestDayAmount, otMoney("415.55"));
}

// The accumulated NVC comes off the salary the rest days are rated on for
// an employee hired after 1 July 2004 whose EMPMISC CHAR1 is "OTNEW"; the
// row is read only when there is an NVC to take off such an employee.
TEST_P(OtPassesTest, RestDayNvcComesOffTheSalaryOfOtNewEmployees)
{
    setup_.restDayTypes.push_back(otSetupRow({{"YEAR", "2024"}, {"RD_STATUS", 1}, {"RESTDAY_TYPE", "1.0DPH"},
                                              {"RESTDAY_RATE_TYPE", "C"}, {"FACTOR", 1.5}}));
    db::Query::run(db(), "INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE, FREQUENCY) VALUES ('202404', 'E', 'E1', '1.0DPH', 2)");
    db::Query::run(db(), "INSERT INTO EMPMISC (EMP_NO, CHAR1) VALUES ('E1', 'OTNEW')");
    struct Case {
        const char* name;
        const char* char1;
        QDate hired;
        const char* nvc;
        const char* row;
        int reads;
    };
    const Case cases[] = {
        // (2600 - 600) / 26 x 1.5 = 115.38 a day.
        {"OTNEW hired after July 2004", "OTNEW", QDate(2010, 1, 4), "600", "115.38 2.00 230.76", 2},
        {"other CHAR1", "", QDate(2010, 1, 4), "600", "150.00 2.00 300.00", 2},
        {"hired before July 2004", "OTNEW", QDate(2004, 7, 1), "600", "150.00 2.00 300.00", 1},
        {"no NVC", "OTNEW", QDate(2010, 1, 4), "0", "150.00 2.00 300.00", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Query::run(db(), "UPDATE EMPMISC SET CHAR1=:C WHERE EMP_NO='E1'", {{"C", QString::fromLatin1(c.char1)}});
        db::Transaction t(db());
        auto pay = employee();
        pay->load().career.MonthSalary = otMoney("2600");
        pay->load().career.NvcAccumulated = otMoney(c.nvc);
        pay->employeeRow.set("HIRED_DATE", c.hired);
        ComputeRestDayPay(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
        EXPECT_EQ(restRow(db(), "1.0DPH"), c.row);
        // The salary is the pass's own: it is given back.
        EXPECT_EQ(pay->career.MonthSalary, otMoney("2600"));
        EXPECT_EQ(pay->timeRows().reads(), c.reads);
        t.commit();
    }
}

// The overtime, shift and rest-day passes and the rate bases share one read
// of the employee's rows of each table and of his EMPMISC row, however often
// they run; the rows they write are held as written, a write by any other
// statement is read anew, and another run (even with the same object
// address) or employee reads its own rows.
TEST_P(OtPassesTest, EmployeeRowsAreReadOnceAndHeldAsWritten)
{
    ceiling("CLASS1", "1", "0", "0", "0");
    otType(1, "1.5");
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 1}, {"SHIFT_DESC", "NIGHT"}, {"RATE", 12.5}}));
    setup_.restDayTypes.push_back(otSetupRow({{"YEAR", "2024"}, {"RD_STATUS", 1}, {"RESTDAY_TYPE", "1.0DPH"},
                                              {"RESTDAY_RATE_TYPE", "C"}, {"FACTOR", 1.5}}));
    otRow(1, "4");
    db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO) VALUES ('202404', 'E', 'E1', 1, 2)");
    db::Query::run(db(), "INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE, FREQUENCY) VALUES ('202404', 'E', 'E1', '1.0DPH', 2)");
    db::Query::run(db(), "INSERT INTO EMPMISC (EMP_NO, NUMERIC1) VALUES ('E1', 0)");
    // Another employee's rows are not his.
    db::Query::run(db(), "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS) VALUES ('202404', 'E', 'E2', 1, 9)");
    db::Transaction t(db());
    auto pay = employee();
    pay->load().career.MonthSalary = otMoney("2600");
    // An NVC that may come off the rest days' salary: the pass asks EMPMISC.
    pay->load().career.NvcAccumulated = otMoney("600");
    pay->employeeRow.set("HIRED_DATE", QDate(2010, 1, 4));
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        ComputeShiftAllowance(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
        ComputeRestDayPay(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
        ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
        AverageShiftAllowance(*pay, pay->in(), pay->ot);
        // 1.5 x 12 x 2600 / 2400 = 19.50 an hour; 2600 / 26 x 1.5 = 150.00 a day.
        EXPECT_EQ(ot(1), "4.00 19.50 78.00");
        EXPECT_EQ(shiftRow(db(), 1), "NIGHT 12.50 2.00 25.00");
        EXPECT_EQ(restRow(db(), "1.0DPH"), "150.00 2.00 300.00");
        EXPECT_EQ(pay->ot.RestDayAmount, otMoney("300"));
        EXPECT_EQ(pay->ot.ShiftAmount, otMoney("25"));
    }
    // One statement for each table and EMPMISC.
    EXPECT_EQ(pay->timeRows().reads(), 4);

    // What is held is what the tables hold.
    EmployeeTimeRows fresh(db());
    ASSERT_EQ(fresh.overtime(*pay, pay->in()).size(), 1u);
    const OtDetailRow& heldOt = pay->timeRows().overtime(*pay, pay->in()).at(0);
    const OtDetailRow& readOt = fresh.overtime(*pay, pay->in()).at(0);
    EXPECT_EQ(heldOt.rid, readOt.rid);
    EXPECT_EQ(heldOt.rate.asMoney(), readOt.rate.asMoney());
    EXPECT_EQ(heldOt.amount.asMoney(), readOt.amount.asMoney());
    EXPECT_EQ(heldOt.hours.asDouble(), readOt.hours.asDouble());
    EXPECT_EQ(heldOt.desc.asString(), readOt.desc.asString());
    EXPECT_EQ(pay->timeRows().shifts(*pay, pay->in()).at(0).amount.asMoney(), fresh.shifts(*pay, pay->in()).at(0).amount.asMoney());
    EXPECT_EQ(pay->timeRows().restDays(*pay, pay->in()).at(0).amount.asMoney(), fresh.restDays(*pay, pay->in()).at(0).amount.asMoney());
    EXPECT_EQ(pay->timeRows().reads(), 4);

    // Hours typed by another statement are paid at the next pass.
    db::Query::run(db(), "UPDATE P_DTRXOT SET OTHRS=6 WHERE EMPCODE='E1'");
    ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
    EXPECT_EQ(ot(1), "6.00 19.50 117.00");
    EXPECT_EQ(pay->timeRows().reads(), 5);

    // Another employee of the run has his own rows.
    pay->load().key.EmpCode = "E2";
    ASSERT_EQ(pay->timeRows().overtime(*pay, pay->in()).size(), 1u);
    EXPECT_EQ(pay->timeRows().overtime(*pay, pay->in()).at(0).hours.asDouble(), 9.0);
    pay->load().key.EmpCode = "E1";

    // A new run reads again, wherever its computation sits.
    db::Query::run(db(), "UPDATE P_DTRXRD SET FREQUENCY=1 WHERE EMPCODE='E1'");
    pay.reset();
    pay = employee();
    pay->load().career.MonthSalary = otMoney("2600");
    ComputeRestDayPay(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
    EXPECT_EQ(restRow(db(), "1.0DPH"), "150.00 1.00 150.00");
    EXPECT_EQ(pay->ot.RestDayAmount, otMoney("150"));

    // The overtime pass's ask holds the shift and rest-day rows with its
    // own; counts another statement writes before their passes ask are
    // paid by them.
    pay.reset();
    pay = employee();
    pay->load().career.MonthSalary = otMoney("2600");
    ComputeOvertimePay(*pay, pay->in(), pay->mode, pay->rates, pay->ot, pay->cpf, pay->funds, pay->flags.FormulaPassDone);
    db::Query::run(db(), "UPDATE P_DTRXSF SET SHIFT_NO=3 WHERE EMPCODE='E1'");
    db::Query::run(db(), "UPDATE P_DTRXRD SET FREQUENCY=4 WHERE EMPCODE='E1'");
    ComputeShiftAllowance(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
    ComputeRestDayPay(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
    EXPECT_EQ(shiftRow(db(), 1), "NIGHT 12.50 3.00 37.50");
    EXPECT_EQ(pay->ot.ShiftAmount, otMoney("37.5"));
    EXPECT_EQ(restRow(db(), "1.0DPH"), "150.00 4.00 600.00");
    EXPECT_EQ(pay->ot.RestDayAmount, otMoney("600"));
}

// In the run's loop the first ask of the employee's rows reads the window's
// OT, shift and rest-day rows and EMPMISC at once: one exchange with a
// server; the next asks, his and the next employee's, read nothing.
TEST_P(OtPassesTest, WindowsOfTheTimeTablesAreReadTogether)
{
    otType(1, "1.5");
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 1}, {"SHIFT_DESC", "NIGHT"}, {"RATE", 12.5}}));
    setup_.restDayTypes.push_back(otSetupRow({{"YEAR", "2024"}, {"RD_STATUS", 1}, {"RESTDAY_TYPE", "1.0DPH"},
                                              {"RESTDAY_RATE_TYPE", "C"}, {"FACTOR", 1.5}}));
    for (const char* e : {"E1", "E2"}) {
        const QString hours = e == QLatin1String("E1") ? "4" : "9";
        db::Query::run(db(), "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS) VALUES ('202404', 'E', :E, 1, :H)",
                       {{"E", e}, {"H", hours.toDouble()}});
        db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO) VALUES ('202404', 'E', :E, 1, 2)",
                       {{"E", e}});
        db::Query::run(db(), "INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE, FREQUENCY) VALUES ('202404', 'E', :E, "
                             "'1.0DPH', 3)",
                       {{"E", e}});
        db::Query::run(db(), "INSERT INTO EMPMISC (EMP_NO, NUMERIC1) VALUES (:E, 7)", {{"E", e}});
    }
    const QStringList codes{"E1", "E2"};
    auto pay = employee();
    pay->RunEmployees.codes = &codes;
    pay->RunEmployees.index = 0;
    pay->load().career.NvcAccumulated = otMoney("600");
    pay->employeeRow.set("HIRED_DATE", QDate(2010, 1, 4));
    EmployeeTimeRows& rows = pay->timeRows();
    // A first transaction prepares the statements (on a server an exchange
    // of its own for each); the next batch's reads go together.
    {
        db::Transaction first(db());
        rows.overtime(*pay, pay->in());
        EXPECT_EQ(rows.reads(), 4);
        first.commit();
    }
    db::Transaction t(db());
    const quint64 trips = db().roundTrips();
    ASSERT_EQ(rows.overtime(*pay, pay->in()).size(), 1u);
    if (db().engine() == db::Engine::PostgreSQL) {
        EXPECT_EQ(db().roundTrips() - trips, 1u);
    }
    EXPECT_EQ(rows.reads(), 8);
    for (const char* e : {"E1", "E2"}) {
        SCOPED_TRACE(e);
        pay->load().key.EmpCode = e;
        pay->RunEmployees.index = int(codes.indexOf(pay->key.EmpCode));
        ASSERT_EQ(rows.overtime(*pay, pay->in()).size(), 1u);
        EXPECT_EQ(rows.overtime(*pay, pay->in()).at(0).hours.asDouble(), pay->key.EmpCode == "E1" ? 4.0 : 9.0);
        ASSERT_EQ(rows.shifts(*pay, pay->in()).size(), 1u);
        EXPECT_EQ(rows.shifts(*pay, pay->in()).at(0).count.asDouble(), 2.0);
        ASSERT_EQ(rows.restDays(*pay, pay->in()).size(), 1u);
        EXPECT_EQ(rows.restDays(*pay, pay->in()).at(0).frequency.asDouble(), 3.0);
        ASSERT_NE(rows.misc(*pay, pay->in()), nullptr);
        EXPECT_EQ(rows.misc(*pay, pay->in())->money("NUMERIC1"), otMoney("7"));
    }
    EXPECT_EQ(rows.reads(), 8);
    if (db().engine() == db::Engine::PostgreSQL) {
        EXPECT_EQ(db().roundTrips() - trips, 1u);
    }
    t.commit();
}

// A shift or rest-day row is written only in the figures that change: the
// count the user typed stays untouched while it holds, and is written once
// the pass changes it (counts zeroed). Triggers on both engines note each
// update that sets SHIFT_NO or FREQUENCY, by its table.
TEST_P(OtPassesTest, ShiftAndRestDayUpdatesSetOnlyTheFiguresThatChange)
{
    setup_.shiftTypes.push_back(otSetupRow({{"SHIFT_STATUS", 1}, {"SHIFT_DESC", "NIGHT"}, {"RATE", 12.5}}));
    setup_.restDayTypes.push_back(otSetupRow({{"YEAR", "2024"}, {"RD_STATUS", 1}, {"RESTDAY_TYPE", "1.0DPH"},
                                              {"RESTDAY_RATE_TYPE", "C"}, {"FACTOR", 1.5}}));
    db::Query::run(db(), "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO) VALUES ('202404', 'E', 'E1', 1, 2)");
    db::Query::run(db(), "INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE, FREQUENCY) VALUES ('202404', 'E', 'E1', '1.0DPH', 2)");
    db::Query::run(db(), "CREATE TABLE TOUCHED (COL VARCHAR(20))");
    if (db().engine() == db::Engine::SQLite) {
        db().execScript("CREATE TRIGGER SF_COUNT AFTER UPDATE OF SHIFT_NO ON P_DTRXSF BEGIN INSERT INTO TOUCHED VALUES ('P_DTRXSF'); END");
        db().execScript("CREATE TRIGGER RD_COUNT AFTER UPDATE OF FREQUENCY ON P_DTRXRD BEGIN INSERT INTO TOUCHED VALUES ('P_DTRXRD'); END");
    } else {
        db().execScript("CREATE FUNCTION TOUCHED_NOTE() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "INSERT INTO TOUCHED VALUES (UPPER(TG_TABLE_NAME)); RETURN NULL; END $$");
        db().execScript("CREATE TRIGGER SF_COUNT AFTER UPDATE OF SHIFT_NO ON P_DTRXSF FOR EACH ROW EXECUTE FUNCTION TOUCHED_NOTE()");
        db().execScript("CREATE TRIGGER RD_COUNT AFTER UPDATE OF FREQUENCY ON P_DTRXRD FOR EACH ROW EXECUTE FUNCTION TOUCHED_NOTE()");
    }
    const auto touched = [&] {
        QStringList cols;
        db::Query q(db(), "SELECT COL FROM TOUCHED ORDER BY COL");
        for (q.open(); !q.eof(); q.next())
            cols << q.text("COL");
        return cols.join(' ');
    };
    db::Transaction t(db());
    auto pay = employee();
    pay->load().career.MonthSalary = otMoney("2600");
    // 2600 / 26 x 1.5 = 150.00 a day.
    ComputeShiftAllowance(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
    ComputeRestDayPay(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
    EXPECT_EQ(shiftRow(db(), 1), "NIGHT 12.50 2.00 25.00");
    EXPECT_EQ(restRow(db(), "1.0DPH"), "150.00 2.00 300.00");
    EXPECT_EQ(touched(), "");
    pay->mode.ZeroDetailCounts = true;
    ComputeShiftAllowance(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
    ComputeRestDayPay(*pay, pay->in(), pay->mode, pay->rates, pay->ot);
    EXPECT_EQ(shiftRow(db(), 1), "NIGHT 12.50 0.00 0.00");
    EXPECT_EQ(restRow(db(), "1.0DPH"), "150.00 0.00 0.00");
    EXPECT_EQ(pay->ot.ShiftAmount, Money());
    EXPECT_EQ(pay->ot.RestDayAmount, Money());
    EXPECT_EQ(touched(), "P_DTRXRD P_DTRXSF");
    t.commit();
}

// Prices the employee's leave-detail row of a code, in the formula pass's
// state the computation holds.
Money priceLeaveRow(EmployeePay& pay, const char* code, const RateBasePass& rateBases = {})
{
    return PriceLeaveDetailRow(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, code, rateBases,
                               pay.flags.FormulaPassDone);
}

QString leaveRow(velto::db::Database& db, const char* code)
{
    db::Query q(db, "SELECT DAILYRATE, HOURLYRATE, DAILYAMT, HOURLYAMT, AMOUNT FROM P_DTRXLV WHERE PERIOD='202404' AND CYCLE='E' "
                    "AND EMPCODE='E1' AND ALLW_DED_CODE=:C");
    q.bind("C", code);
    q.open();
    if (q.eof())
        return "none";
    QStringList v;
    for (const char* c : {"DAILYRATE", "HOURLYRATE", "DAILYAMT", "HOURLYAMT", "AMOUNT"})
        v << q.money(c).toString(2);
    return v.join(' ');
}

// A "%" no-pay row of 1.5 days and 2 hours on the no-pay base: no rate rule
// for the code, so 24 days a month: (2,400 + 120) / 24 = 105.00 a day;
// 2,400 x 12 / 2,080 = 13.85 an hour.
TEST_P(OtPassesTest, LeaveDetailRowsArePricedByTheirRates)
{
    db::Query::run(db(), "INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [DAY], [HOUR], [TYPE]) "
                         "VALUES ('202404', 'E', 'E1', '%NPL', 1.5, 2, 'C')");
    auto pay = employee();
    pay->load().career.MonthSalary = otMoney("2400");
    pay->load().employee.HoursPerYear = otMoney("2080");
    QStringList passes;
    const RateBasePass rateBases = [&](const QString& mode) {
        passes << (mode.isEmpty() ? QStringLiteral("items") : mode);
        pay->rates.NplRateBase = otMoney("120");
    };
    EXPECT_EQ(priceLeaveRow(*pay, "%NPL", rateBases), otMoney("185.20"));
    EXPECT_EQ(leaveRow(db(), "%NPL"), "105.00 13.85 157.50 27.70 185.20");
    EXPECT_EQ(pay->rates.RateBaseAmount, otMoney("2520"));
    EXPECT_EQ(passes, QStringList{"items"});

    // The code's rate rule "3" (26 days); a code without a row gets one, at 0.
    setup_.allowanceCodes.insert("%NPL", otSetupRow({{"ALLOW_CODE", "%NPL"}, {"IS_GROSS_RATEPAY", "3"}}));
    // 2,520 / 26 = 96.92 a day.
    EXPECT_EQ(priceLeaveRow(*pay, "%NPL", rateBases), otMoney("173.08"));
    EXPECT_EQ(leaveRow(db(), "%NPL"), "96.92 13.85 145.38 27.70 173.08");
    EXPECT_EQ(priceLeaveRow(*pay, "%SICK", rateBases), Money());
    EXPECT_EQ(leaveRow(db(), "%SICK"), "100.00 13.85 0.00 0.00 0.00");
}

// The company's leave pay code rated from the run's OT row of its OT type.
TEST_P(OtPassesTest, LeavePayCodeTakesTheOvertimeRate)
{
    RunSwitches switches;
    switches.payCode = "&PAY";
    switches.otRate = "2";
    setup_.switches = switches;
    otRow(2, "0", "12.34", "1.5");
    db::Query::run(db(), "INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [DAY], [HOUR]) "
                         "VALUES ('202404', 'E', 'E1', '&PAY', 2, 1)");
    auto pay = employee();
    EXPECT_EQ(priceLeaveRow(*pay, "&PAY"), otMoney("209.78"));
    EXPECT_EQ(leaveRow(db(), "&PAY"), "98.72 12.34 197.44 12.34 209.78");
    EXPECT_EQ(OvertimeRowValue(pay->database(), pay->key, "2", "otrate"), otMoney("12.34"));
    EXPECT_EQ(OvertimeRowValue(pay->database(), pay->key, "7", "OTRATE"), Money());
    EXPECT_THROW(OvertimeRowValue(pay->database(), pay->key, "2", "OTRATE; DROP TABLE P_DTRXOT"), Error);
}

// The six months before the run: the allowances flagged for the average,
// over the months the employee was paid.
TEST_P(OtPassesTest, AverageOfTheFlaggedAllowancesAndTheGroupAllowanceTwoMonthsBack)
{
    setup_.allowanceCodes.insert("SHF", otSetupRow({{"ALLOW_CODE", "SHF"}, {"IS_AVE_SHIFT", "T"}}));
    setup_.allowanceCodes.insert("MEAL", otSetupRow({{"ALLOW_CODE", "MEAL"}, {"IS_AVE_SHIFT", "F"}}));
    for (const char* period : {"202310", "202401", "202402", "202403"})
        db::Query::run(db(), "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, GROSS_WAGE) VALUES (:P, 'E', 'E1', 1000, 1000)",
                       {{"P", period}});
    db::Query::run(db(), "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, GROSS_WAGE) VALUES ('202312', 'E', 'E1', 0, 0)");
    db::Query::run(db(), "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) VALUES "
                         "('202401', 'E', 'E1', 'SHF', 0, 100), ('202403', 'E', 'E1', 'SHF', 0, 200), "
                         "('202403', 'E', 'E1', 'MEAL', 0, 999), ('202404', 'E', 'E1', 'SHF', 0, 500), "
                         "('202310', 'E', 'E1', 'SHF', 0, 400)");
    db::Query::run(db(), "INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, GRP_ALLOWANCE) VALUES ('E1', '202402', 'E', 45.5), "
                         "('E1', '202402', 'M', 99)");
    auto pay = employee();
    // (100 + 200 + 400) over October, January, February and March.
    EXPECT_EQ(AverageShiftAllowanceByCodes(pay->database(), pay->setup(), pay->key), otMoney("175.00"));
    EXPECT_EQ(GroupAllowanceTwoMonthsBack(pay->database(), pay->key), otMoney("45.50"));
}

// The OT-capping customer's deductions: "5018" at NUMERIC1 % of 13/12 of
// basic and no-pay total; "OTDED" for basic and overtime above 7,500.00.
TEST_P(OtPassesTest, CappingDeductionsOfARecalculatedRecord)
{
    setup_.customer = common::CustomerProfile({.customId1 = "OTCAPPING"});
    db::Query::run(db(), "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) VALUES ('202404', 'E', 'E1', '5018', 0, 0)");
    auto pay = employee();
    // Without the employee's misc row: a notice, and no 5018 amount.
    pay->totals.RunBasic = otMoney("7000");
    pay->npl.TotalNpl = otMoney("-200");
    pay->ot.OvertimeAmount = otMoney("600.55");
    OtCappingDeductions(*pay, pay->in(), pay->ot, pay->npl, pay->totals, pay->flags);
    EXPECT_EQ(log_.lines, QStringList{"UNABLE TO LOCATE EMPLOYEE MISC E1"});
    EXPECT_EQ(item("5018"), Money());
    EXPECT_EQ(item("OTDED"), otMoney("-100.55"));
    EXPECT_TRUE(pay->flags.AllowanceRowsReset);

    // (7,000 - 200) x 13 / 12 x 2.5 % = 184.17; under the limit OTDED goes.
    db::Query::run(db(), "INSERT INTO EMPMISC (EMP_NO, NUMERIC1) VALUES ('E1', 2.5)");
    pay->ot.OvertimeAmount = otMoney("400");
    OtCappingDeductions(*pay, pay->in(), pay->ot, pay->npl, pay->totals, pay->flags);
    EXPECT_EQ(item("5018"), otMoney("-184.17"));
    EXPECT_FALSE(item("OTDED"));

    // Other customers: nothing.
    setup_.customer = common::CustomerProfile();
    auto other = employee();
    other->totals.RunBasic = otMoney("7000");
    other->ot.OvertimeAmount = otMoney("900");
    OtCappingDeductions(*other, other->in(), other->ot, other->npl, other->totals, other->flags);
    EXPECT_FALSE(item("OTDED"));
}

// One customer's special run pays "VPC": PI above the end-of-month basic
// and the record's overtime.
TEST_P(OtPassesTest, VariablePayComponentOfASpecialRun)
{
    setup_.customer = common::CustomerProfile({.customerId = "TELMORI"});
    db::Query::run(db(), "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC) VALUES ('202404', 'E', 'E1', 3000)");
    db::Query::run(db(), "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, OTAMT, PI) VALUES ('202404', 'S', 'E1', 250, 4000)");
    auto pay = employee();
    pay->load().key.RunCode = "S";
    VariablePayComponent(pay->database(), pay->key, pay->variants);
    const auto vpc = [&] {
        return db::Query::scalar(db(), "SELECT AMOUNT FROM P_DTRXAW WHERE CYCLE='S' AND ALLW_DED_CODE='VPC'").asMoney();
    };
    EXPECT_EQ(vpc(), otMoney("750"));
    db::Query::run(db(), "UPDATE P_HTRX SET PI=3100 WHERE CYCLE='S'");
    VariablePayComponent(pay->database(), pay->key, pay->variants);
    EXPECT_EQ(vpc(), Money());
    // Not a special run: nothing written.
    pay->load().key.RunCode = "E";
    db::Query::run(db(), "DELETE FROM P_DTRXAW");
    VariablePayComponent(pay->database(), pay->key, pay->variants);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM P_DTRXAW").asInt(), 0);
}

VELTO_DB_TEST_SUITE(OtPassesTest);

} // namespace
