// The MSO worked out month by month through the year, the MSO listing
// workbook read back cell by cell, and the customers' MSO schemes as the
// pay run's statutory steps apply them to the record, on both engines, to
// the cent.

#include "support/db_fixture.h"
#include "support/statutory_calls.h"
#include "support/pay_run_period.h"

#include "common/files/excel_writer.h"
#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "newyear/tables.h"
#include "payengine/tables.h"
#include "payrules/mso_util.h"
#include "payengine/employee_pay.h"
#include "payengine/statutory_steps.h"
#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "statutory/tables.h"

#include <QTemporaryDir>

namespace velto::test {
namespace {

using payrules::MsoPeriod;
using payrules::MsoUtil;

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }
QString q(const char* text) { return QString::fromLatin1(text); }

class MsoUtilTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        newyear::registerTables();
        dbupgrade::registerTables();
        statutory::registerTables();
        createTables({"EMPLOYEE", "EMPMISC", "EMP_ALW", "PAYPARA1", "ALLOWNCE", "CUSTOM", "P_HTRX", "P_DTRXAW", "YTDEMPL",
                      "CYCLE", "CPFMAX", "EMPLOYMT", "MEDISAVE", "PGRP_TRX", "EMP_PROS"});
        parameters("2", "50", "500");
        for (int month = 1; month <= 12; ++month) {
            const QDate first(2026, month, 1);
            db::Query::run(db(), q("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES ('G1', 2026, :P, :S, :E)"),
                           {{q("P"), first.toString(q("yyyyMM"))}, {q("S"), first}, {q("E"), first.addDays(first.daysInMonth() - 1)}});
        }
    }

    void parameters(const char* oeaIra, const char* msoMax, const char* msoAddMax)
    {
        db::Query::run(db(), q("DELETE FROM PAYPARA1"));
        db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], OEA_IRA, MSOMAX, MSOADDMAX, DEDUCT_MID_CPF) VALUES ('2026', :O, :M, :A, 'T')"),
                       {{q("O"), q(oeaIra)}, {q("M"), m(msoMax)}, {q("A"), m(msoAddMax)}});
    }

    void employee(const char* code, const char* name, const char* fundClass, const char* salary)
    {
        db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, FUND_LEVY, FUND_CLASS, PAY_GROUP, DOB, HIRED_DATE, PAY_TYPE) "
                               "VALUES (:E, :N, 'CLASS1', :F, 'G1', :D, :H, 'SM')"),
                       {{q("E"), q(code)}, {q("N"), q(name)}, {q("F"), q(fundClass)}, {q("D"), QDate(1985, 1, 1)}, {q("H"), QDate(2015, 1, 1)}});
        career(code, QDate(2020, 1, 1), salary);
    }

    void career(const char* code, QDate from, const char* salary)
    {
        db::Query::run(db(), q("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, NEW_SALARY) VALUES (:E, :D, :S)"),
                       {{q("E"), q(code)}, {q("D"), from}, {q("S"), m(salary)}});
    }

    void ytd(const char* emp, const char* period, const char* cycle, const char* msoWage, const char* msoAddWage)
    {
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, MSOWAGE, MSOADDWAGE) VALUES (:E, :P, :C, :W, :A)"),
                       {{q("E"), q(emp)}, {q("P"), q(period)}, {q("C"), q(cycle)}, {q("W"), m(msoWage)}, {q("A"), m(msoAddWage)}});
    }

    // 3,000 a month; two months' salary of AW in February, four in March.
    void firstQuarter(const char* emp)
    {
        ytd(emp, "202601", "E", "3000", "0");
        ytd(emp, "202602", "M", "0", "2000");
        ytd(emp, "202602", "E", "3000", "4000");
        ytd(emp, "202603", "E", "3000", "12000");
        ytd(emp, "202512", "E", "3000", "50000");
    }
};

struct Month {
    const char* period;
    const char* salary;
    const char* remainingCap;
    const char* ytdAdd;
    const char* additional;
    const char* earned;
    const char* accumulatedEarned;
    const char* factor;
    const char* accumulatedFactor;
    const char* additionalMso;
    const char* ordinaryMso;
};

void expectMonths(const QList<MsoPeriod>& got, std::initializer_list<Month> want)
{
    ASSERT_EQ(got.size(), qsizetype(want.size()));
    int i = 0;
    for (const Month& w : want) {
        const MsoPeriod& g = got[i++];
        EXPECT_EQ(g.period, q(w.period));
        EXPECT_EQ(g.salary, m(w.salary)) << w.period;
        EXPECT_EQ(g.wageCap, m("7000")) << w.period;
        EXPECT_EQ(g.remainingCap, m(w.remainingCap)) << w.period;
        EXPECT_EQ(g.ytdAdditionalWage, m(w.ytdAdd)) << w.period;
        EXPECT_EQ(g.additionalWage, m(w.additional)) << w.period;
        EXPECT_EQ(g.earnedAdditionalWage, m(w.earned)) << w.period;
        EXPECT_EQ(g.accumulatedEarnedAdditionalWage, m(w.accumulatedEarned)) << w.period;
        EXPECT_EQ(g.bonusFactor, m(w.factor)) << w.period;
        EXPECT_EQ(g.accumulatedFactor, m(w.accumulatedFactor)) << w.period;
        EXPECT_EQ(g.additionalMso, m(w.additionalMso)) << w.period;
        EXPECT_EQ(g.ordinaryMso, m(w.ordinaryMso)) << w.period;
    }
}

// Month by month from the stored rows: the ordinary MSO within MSOMAX, the
// additional wage within five months' salary for the year (March's four
// months are cut to the three left), the additional MSO on what is earned.
TEST_P(MsoUtilTest, MonthsFromTheStoredRows)
{
    employee("M1", "Tan Ah Kow", "T", "3000");
    // A raise after March's period does not count for March.
    career("M1", QDate(2026, 4, 1), "9999");
    firstQuarter("M1");
    MsoUtil util(db(), MsoUtil::Mode::StoredWages);
    EXPECT_EQ(util.AccumulateMsoWages(q("M1"), q("202603")), m("230"));
    EXPECT_EQ(util.yearMsoAdd(), m("300"));
    EXPECT_EQ(util.lastAdditionalMso(), m("180"));
    expectMonths(util.months(), {
        {"202601", "3000", "15000", "0", "0", "0", "0", "0", "0", "0", "50"},
        {"202602", "3000", "15000", "0", "6000", "6000", "6000", "2", "2", "120", "50"},
        // 4.00 months asked, 3 left: whole months of the 7,000 cap, earned
        // within the 9,000 left.
        {"202603", "3000", "9000", "6000", "21000", "9000", "15000", "3", "5", "180", "50"},
    });
}

// The run's own month from the wages handed in (the stored rows of that
// month do not count), less what the other cycles recorded; the caps and
// the rounding of the year's parameters.
TEST_P(MsoUtilTest, RunMonthAndTheYearsParameters)
{
    employee("M1", "Tan Ah Kow", "T", "3000");
    firstQuarter("M1");
    ytd("M1", "202603", "M", "999", "1");
    MsoUtil::RunWages w;
    w.runOrdWage = m("2000");
    w.otherCyclesOrdWage = m("1000");
    w.runAddWage = m("4000");
    w.otherCyclesAddWage = m("8000");
    w.otherCyclesMso = m("30");
    struct Case {
        const char* name;
        const char* oeaIra;
        const char* msoMax;
        const char* msoAddMax;
        const char* ordWage;
        const char* mso;
        const char* yearAdd;
    } cases[] = {
        {"as stored", "2", "50", "500", "1000", "200", "300"},
        // 120 of the 200 paid in February leaves 80 for March.
        {"yearly additional cap", "2", "50", "200", "1000", "100", "200"},
        {"no additional MSO", "2", "50", "0", "1000", "20", "0"},
        // 2 % of 3,010.10 = 60.202: 61 rounded up, 60 half up.
        {"rounded up", "1", "100", "500", "1010.10", "211", "300"},
        {"rounded half up", "2", "100", "500", "1010.10", "210", "300"},
    };
    for (const Case& c : cases) {
        parameters(c.oeaIra, c.msoMax, c.msoAddMax);
        w.otherCyclesOrdWage = m(c.ordWage);
        MsoUtil util(db(), MsoUtil::Mode::RunWages);
        EXPECT_EQ(util.AccumulateMsoWages(q("M1"), q("202603"), w), m(c.mso)) << c.name;
        EXPECT_EQ(util.yearMsoAdd(), m(c.yearAdd)) << c.name;
    }
}

// A salary at or above the 7,000 cap restates the AW on the cap; fund
// class "F" or none takes no part.
TEST_P(MsoUtilTest, HighSalaryAndNoFundClass)
{
    employee("M3", "Lim", "A", "10000");
    employee("MF", "Foreign", "F", "3000");
    employee("MN", "None", "", "3000");
    ytd("M3", "202601", "E", "10000", "15000");
    for (const char* e : {"MF", "MN"}) ytd(e, "202601", "E", "3000", "3000");
    MsoUtil util(db(), MsoUtil::Mode::StoredWages);
    // 1.5 months: 7,000 x 1.5 = 10,500 earned of 50,000; 210 + 50.
    EXPECT_EQ(util.AccumulateMsoWages(q("M3"), q("202601")), m("260"));
    expectMonths(util.months(), {{"202601", "10000", "50000", "0", "10500", "10500", "10500", "1.05", "1.05", "210", "50"}});
    for (const char* e : {"MF", "MN"}) {
        EXPECT_EQ(util.AccumulateMsoWages(q(e), q("202601")), Money()) << e;
        EXPECT_TRUE(util.months().isEmpty()) << e;
    }
}

// The listing: sixteen headings, one row per month of each employee with
// an empty row after each, read back from the file by cell.
TEST_P(MsoUtilTest, ListingWorkbook)
{
    employee("M1", "Tan Ah Kow", "T", "3000");
    employee("M3", "Lim", "A", "10000");
    employee("MF", "Foreign", "F", "3000");
    firstQuarter("M1");
    ytd("M3", "202601", "E", "10000", "15000");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(q("mso.xlsx"));
    ui::ScriptedPrompt prompt;
    common::ExcelWriter xls(prompt);
    MsoUtil util(db(), MsoUtil::Mode::StoredWages);
    util.ExportMsoListing(xls, path, q("All"), {q("M1"), q("MF"), q("M3")}, q("202602"));

    const sheet::Workbook wb = sheet::readXlsx(path);
    ASSERT_EQ(wb.sheets().size(), 1);
    const sheet::Sheet& s = wb.sheets().first();
    EXPECT_EQ(s.name(), q("Sheet1"));
    const char* headings[] = {"Employee#", "Name", "Period", "Basic Wages", "OW Capping", "Ord Wages", "Earned Ord Wages",
                              "[BONU] Add Wages", "Annual AW Capping", "Ytd Add Wages", "Earned Add Wages",
                              "Accumulated Earned Add Wages", "Earned Bonus Factor", "Accumulated Bonus Factor", "Ord MSO$",
                              "Add MSO$"};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(s.value(0, c).text, q(headings[c])) << c;
    struct Row {
        int row;
        const char* code;
        const char* name;
        const char* period;
        double values[13];
    } rows[] = {
        {1, "M1", "Tan Ah Kow", "202601", {3000, 7000, 3000, 3000, 0, 15000, 0, 0, 0, 0, 0, 50, 0}},
        {2, "M1", "Tan Ah Kow", "202602", {3000, 7000, 3000, 3000, 6000, 15000, 0, 6000, 6000, 2, 2, 50, 120}},
        // Row 4 follows M1's empty row; MF takes no part and adds only an empty row.
        {5, "M3", "Lim", "202601", {10000, 7000, 10000, 7000, 10500, 50000, 0, 10500, 10500, 1.05, 1.05, 50, 210}},
        {6, "M3", "Lim", "202602", {10000, 7000, 0, 0, 0, 39500, 15000, 0, 10500, 0, 1.05, 0, 0}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(s.value(r.row, 0).text, q(r.code)) << r.row;
        EXPECT_EQ(s.value(r.row, 1).text, q(r.name)) << r.row;
        EXPECT_EQ(s.value(r.row, 2).text, q(r.period)) << r.row;
        for (int c = 0; c < 13; ++c) {
            EXPECT_EQ(s.value(r.row, 3 + c).type, sheet::CellValue::Type::Number) << r.row << ":" << c;
            EXPECT_DOUBLE_EQ(s.value(r.row, 3 + c).number, r.values[c]) << r.row << ":" << c;
        }
    }
    for (int row : {3, 4, 7}) EXPECT_TRUE(s.value(row, 0).isEmpty()) << row;
    EXPECT_EQ(s.lastRow(), 6);

    // "Single": the employee computed last, alone.
    util.AccumulateMsoWages(q("M1"), q("202603"));
    util.ExportMsoListing(xls, path, q("Single"));
    const sheet::Sheet single = sheet::readXlsx(path).sheets().first();
    EXPECT_EQ(single.lastRow(), 3);
    EXPECT_EQ(single.value(3, 2).text, q("202603"));
    EXPECT_DOUBLE_EQ(single.value(3, 7).number, 21000);
    EXPECT_DOUBLE_EQ(single.value(3, 15).number, 180);
}

class MsoSchemeRunTest : public MsoUtilTest {
protected:
    std::unique_ptr<payrun::EmployeePay> computation(const char* emp, const char* period, const char* msoWage)
    {
        auto pay = std::make_unique<payrun::EmployeePay>(db(), setup_);
        pay->load().key.EmpCode = q(emp);
        pay->load().key.Period = q(period);
        pay->load().key.RunCode = q("E");
        runs_.attach(*pay, pay->key.Period, pay->key.RunCode).choices.RunYear = pay->key.Period.left(4).toInt();
        pay->load().key.PeriodYear = pay->run().choices.RunYear;
        pay->load().key.PeriodMonth = pay->key.Period.mid(4, 2).toInt();
        pay->cpf.FundClass = q("CLASS1");
        pay->funds.MsoWage = m(msoWage);
        pay->funds.SdfWageCeiling = m("4500");
        pay->funds.SdfRate = m("0.25");
        pay->funds.SdfMinimum = m("2");
        pay->load().employee.TerminationCode = q("N");
        return pay;
    }
    Money anlvBal(const char* emp, const char* period)
    {
        return db::Query::scalar(db(), q("SELECT ANLV_BAL FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'E'"),
                                 {{q("E"), q(emp)}, {q("P"), q(period)}})
            .asMoney();
    }
    payrun::RunSetup setup_;
    test::TestRuns runs_;
};

// The customer whose MSO comes from the MSO utility: the pay run asks it
// for the month with the run's wages, and keeps the year's additional MSO
// less the other cycles'.
TEST_P(MsoSchemeRunTest, MsoFromTheUtility)
{
    employee("M1", "Tan Ah Kow", "T", "3000");
    firstQuarter("M1");
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, ANLV_BAL) VALUES ('202603', 'E', 'M1', 0)"));
    setup_.customer = common::CustomerProfile({.customId6 = q("DOVEVUV")});
    payrun::StatutorySteps steps(db(), q("202603"), q("E"));
    auto pay = computation("M1", "202603", "2000");
    pay->otherCycles.OtherCyclesMsoWage = m("1000");
    pay->funds.MsoAddWage = m("4000");
    pay->otherCycles.OtherCyclesMsoAddWage = m("8000");
    pay->otherCycles.OtherCyclesMso = m("30");
    pay->otherCycles.OtherCyclesMsoAdd = m("100");
    ComputeSdf(steps, *pay);
    EXPECT_EQ(anlvBal("M1", "202603"), m("200"));
    EXPECT_EQ(pay->funds.MsoAdd, m("200"));

    // Without a utility the record's MSO stays as it was.
    db::Query::run(db(), q("UPDATE P_HTRX SET ANLV_BAL = 7"));
    payrun::StatutorySteps without(db(), q("202603"), q("E"));
    without.setMsoUtility(nullptr);
    pay = computation("M1", "202603", "2000");
    ComputeSdf(without, *pay);
    EXPECT_EQ(anlvBal("M1", "202603"), m("7"));
}

// OEA_IRA "3": MSOMAX percent of the MSO wage, 16.00 the least, whole
// dollars rounded up.
TEST_P(MsoSchemeRunTest, AnnualEntitlementByRate)
{
    employee("M2", "Ng", "T", "1000");
    db::Query::run(db(), q("INSERT INTO EMPLOYMT (EMP_NO, TENURE_SERV) VALUES ('M2', 'FT')"));
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, ANLV_BAL) VALUES ('202606', 'E', 'M2', 0)"));
    struct Case {
        const char* rate;
        const char* wage;
        const char* mso;
    } cases[] = {
        {"1", "1000", "16.00"},
        {"2", "1000", "20.00"},
        {"2", "1000.01", "21.00"},
        {"1", "1700", "17.00"},
    };
    for (const Case& c : cases) {
        parameters("3", c.rate, "500");
        payrun::StatutorySteps steps(db(), q("202606"), q("E"));
        auto pay = computation("M2", "202606", c.wage);
        ComputeSdf(steps, *pay);
        EXPECT_EQ(anlvBal("M2", "202606"), m(c.mso)) << c.rate << "% of " << c.wage;
        EXPECT_EQ(pay->funds.MsoExcess, Money()) << c.rate << "% of " << c.wage;
    }
}

VELTO_DB_TEST_SUITE(MsoUtilTest);
VELTO_DB_TEST_SUITE(MsoSchemeRunTest);

} // namespace
} // namespace velto::test
