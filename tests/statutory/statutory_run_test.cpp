// The statutory steps over a pay computation: the employee's rows, the
// company's year parameters and the period's other cycles as a run finds
// them, on both engines, to the cent.

#include "support/db_fixture.h"
#include "support/statutory_calls.h"
#include "support/pay_run_period.h"

#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/tables.h"
#include "payengine/tables.h"
#include "payengine/employee_pay.h"
#include "payengine/statutory_steps.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "statutory/cpf_ceiling.h"
#include "statutory/tables.h"

namespace velto::test {
namespace {

using payrun::StatutorySteps;
using payrun::EmployeePay;

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }
QString q(const char* text) { return QString::fromLatin1(text); }

class StatutoryRunTest : public DbTest {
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
                      "CYCLE", "CPFNEW2", "CPFMAX", "CPFTRX", "EMPLOYMT", "MEDISAVE", "CPF", "FW_LEVY", "CFUND_NEW", "PGRP_TRX", "EMP_PROS"});
        newyear::LoadCpfRateTable(db(), 2026);
        for (const char* code : {"CDAC", "MOSQ", "SINDA", "UNION"})
            db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, IS_FUND) VALUES ('2026', :C, 'N')"), {{q("C"), q(code)}});
        db::Query::run(db(), q("INSERT INTO CFUND_NEW (CAT, CODE, FROM_SALARY, TO_SALARY, RATE) VALUES "
                               "('CDAC', '01', 0, 2000, 0.5), ('CDAC', '02', 2000.01, 3500, 1), ('CDAC', '03', 3500.01, 5000, 1.5), "
                               "('CDAC', '04', 5000.01, 7500, 2), ('CDAC', '05', 7500.01, 99999999, 3), "
                               "('MOSQ3', '01', 0, 1000, 3), ('MOSQ3', '06', 6000.01, 8000, 22), ('MOSQ3', '07', 8000.01, 10000, 24), "
                               "('SINDA', '05', 4500.01, 7500, 9), ('UNION', '01', 0, 99999999, 8)"));
        db::Query::run(db(), q("INSERT INTO FW_LEVY ([YEAR], CLASS, CATEGORY, PERIOD_PART, MAX_PER_MTH, DAILY_RATE) VALUES "
                               "('2026', 'WPB', 'FWL', '1', 300, 9.87), ('2026', 'WPB', 'FWL', '2', 330, 10.85)"));
        payParameters("T", "2", "");
    }

    void payParameters(const char* deductMid, const char* incPrefix, const char* malaysia)
    {
        db::Query::run(db(), q("DELETE FROM PAYPARA1"));
        db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], DEDUCT_MID_CPF, ISINCPREFIXS, IS_MALAYSIA_PAYROLL) VALUES ('2026', :D, :I, :M)"),
                       {{q("D"), q(deductMid)}, {q("I"), q(incPrefix)}, {q("M"), q(malaysia)}});
    }

    void employee(const char* code, const char* fundLevy, QDate dob, QDate hired, const char* fund1 = "", const char* fund2 = "",
                  const char* unionMember = "F")
    {
        db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, FUND_LEVY, DOB, HIRED_DATE, PAY_TYPE, RFUND_CODE1, RFUND_CODE2, NK_NO) "
                               "VALUES (:E, :F, :D, :H, 'SM', :F1, :F2, :U)"),
                       {{q("E"), q(code)}, {q("F"), q(fundLevy)}, {q("D"), dob}, {q("H"), hired}, {q("F1"), q(fund1)},
                        {q("F2"), q(fund2)}, {q("U"), q(unionMember)}});
    }

    std::unique_ptr<EmployeePay> computation(const char* emp, const char* period, const char* runCode, const char* fundClass,
                                                const char* ow, const char* aw = "0")
    {
        auto pay = std::make_unique<EmployeePay>(db(), setup_);
        test::SetRunMonth(runs_, *pay, q(emp), q(period), q(runCode));
        pay->cpf.FundClass = q(fundClass);
        pay->cpf.CpfOrdinaryWage = m(ow);
        pay->cpf.CpfAdditionalWage = m(aw);
        pay->cpf.CpfTotalWage = pay->cpf.CpfOrdinaryWage + pay->cpf.CpfAdditionalWage;
        pay->cpf.OwSnapshot = pay->cpf.CpfOrdinaryWage;
        pay->cpf.AwSnapshot = pay->cpf.CpfAdditionalWage;
        pay->totals.RunBasic = pay->cpf.CpfOrdinaryWage;
        pay->load().career.MonthSalary = pay->cpf.CpfOrdinaryWage;
        pay->funds.SdfWageCeiling = m("4500");
        pay->funds.SdfRate = m("0.25");
        pay->funds.SdfMinimum = m("2");
        pay->load().employee.TerminationCode = q("N");
        return pay;
    }

    // Runs the three CPF steps the assembly calls in this order.
    Money runCpf(StatutorySteps& steps, EmployeePay& pay, payrun::CpfMode mode = payrun::CpfMode::PayRun)
    {
        const Money levy = ComputeFwLevyAndPrMonthWage(steps, pay);
        DetermineCpfFundClass(steps, pay, mode);
        return levy;
    }

    void ytdRow(const char* emp, const char* period, const char* cycle, const char* ow, const char* aw, const char* charged,
                const char* ee = "0", const char* er = "0")
    {
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, ORI_OWWAGE, ORI_AWWAGE, "
                               "EMPLOYEECPF, EMPLOYERCPF, OWCPFEMPEE, OWCPFEMPER, NSPOT, NSPSHIFT) VALUES "
                               "(:E, :P, :C, :O, :A, :X, :O, :A, :EE, :ER, :EE, :ER, :O, :A)"),
                       {{q("E"), q(emp)}, {q("P"), q(period)}, {q("C"), q(cycle)}, {q("O"), m(ow)}, {q("A"), m(aw)},
                        {q("X"), m(charged)}, {q("EE"), m(ee)}, {q("ER"), m(er)}});
    }

    Money item(const char* emp, const char* period, const char* cycle, const char* code)
    {
        return db::Query::scalar(db(), q("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C AND ALLW_DED_CODE = :A"),
                                 {{q("E"), q(emp)}, {q("P"), q(period)}, {q("C"), q(cycle)}, {q("A"), q(code)}})
            .asMoney();
    }

    payrun::RunSetup setup_;
    test::TestRuns runs_;
};

TEST_P(StatutoryRunTest, CitizenAboveTheCeiling)
{
    employee("E1", "CLASS1", QDate(1990, 6, 1), QDate(2020, 1, 1));
    StatutorySteps steps(db(), q("202601"), q("E"));
    auto pay = computation("E1", "202601", "E", "CLASS1", "8500");
    EXPECT_EQ(runCpf(steps, *pay), Money());
    EXPECT_EQ(pay->cpf.CpfCategory, q("S"));
    EXPECT_EQ(pay->cpf.AgeYears, m("35.58"));
    EXPECT_EQ(pay->cpf.CpfBand, 5);
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-1600"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("1360"));
    EXPECT_EQ(pay->cpf.OwCpfEmployee, m("-1600"));
    EXPECT_EQ(pay->cpf.OwCpfEmployer, m("1360"));
    EXPECT_EQ(pay->cpf.AwCpfEmployee + pay->cpf.AwCpfEmployer, Money());
    EXPECT_EQ(pay->cpf.CpfWageBeforeContribution, m("8000"));
    EXPECT_EQ(pay->cpf.CpfTotalWage, m("8500"));
    EXPECT_EQ(pay->cpf.CpfPercentFraction, m("0.17"));
    EXPECT_EQ(pay->cpf.EmployeeCpfRate, m("0.20"));
    EXPECT_EQ(pay->cpf.OwCeilingForRun, m("8000"));
    // The year's ceiling row: nothing paid last year, so the year's OW is
    // estimated as twelve months of January's, capped: 102,000 - 96,000.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT CPFMAX FROM CPFMAX WHERE EMPCODE = 'E1' AND [YEAR] = '2026'")).asMoney(), m("6000"));
    // SDF on the 4,500 cap.
    EXPECT_EQ(ComputeSdf(steps, *pay), m("11.25"));
    EXPECT_EQ(pay->funds.SdfWage, m("4500"));
}

TEST_P(StatutoryRunTest, SixtyYearOldAtThe2026Rates)
{
    employee("E2", "CLASS1", QDate(1965, 7, 15), QDate(2010, 1, 1));
    employee("E3", "CLASS1", QDate(1966, 6, 15), QDate(2010, 1, 1));
    StatutorySteps steps(db(), q("202606"), q("E"));
    // 60.92 years: above 60, 12.5 % each.
    auto pay = computation("E2", "202606", "E", "CLASS1", "5000");
    runCpf(steps, *pay);
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-625"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("625"));
    // 60.00 years: still 18 % and 16 %.
    pay = computation("E3", "202606", "E", "CLASS1", "5000");
    runCpf(steps, *pay);
    EXPECT_EQ(pay->cpf.AgeYears, m("60"));
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-900"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("800"));
}

// Permanent residents of their first two years whose employer pays the
// full rate: the employer's 2026 rate of the age, the employee's graduated
// rate.
TEST_P(StatutoryRunTest, FullEmployerRatesOfPermanentResidentsIn2026)
{
    struct Case {
        const char* emp;
        QDate dob, approved;
        const char* category;
        const char* ow;
        const char* employee;
        const char* employer;
    } cases[] = {
        // 58, first year: 5 % and 16 % of 5,000.
        {"P1", QDate(1968, 1, 15), QDate(2026, 1, 10), "PR1_ER", "5000", "-250", "800"},
        // 62, second year: 7.5 % and 12.5 %.
        {"P2", QDate(1964, 1, 15), QDate(2025, 3, 1), "PR2_ER", "5000", "-375", "625"},
        // 57, second year, above the ceiling: 12.5 % and 16 % of 8,000.
        {"P3", QDate(1969, 2, 1), QDate(2025, 1, 20), "PR2_ER", "9000", "-1000", "1280"},
        // 45, first year: 5 % and 17 %, as in 2025.
        {"P4", QDate(1981, 5, 1), QDate(2026, 2, 1), "PR1_ER", "5000", "-250", "850"},
    };
    for (const Case& c : cases) {
        employee(c.emp, "PR_ER", c.dob, QDate(2020, 1, 1));
        db::Query::run(db(), q("UPDATE EMPLOYEE SET PR_APPROVE_DATE = :D WHERE EMP_NO = :E"), {{q("D"), c.approved}, {q("E"), q(c.emp)}});
        StatutorySteps steps(db(), q("202606"), q("E"));
        auto pay = computation(c.emp, "202606", "E", "PR_ER", c.ow);
        runCpf(steps, *pay);
        EXPECT_EQ(pay->cpf.CpfCategory, q(c.category)) << c.emp;
        EXPECT_EQ(pay->cpf.CpfBand, 5) << c.emp;
        EXPECT_EQ(pay->cpf.EmployeeCpf, m(c.employee)) << c.emp;
        EXPECT_EQ(pay->cpf.EmployerCpf, m(c.employer)) << c.emp;
        EXPECT_EQ(pay->cpf.OwCpfEmployee, m(c.employee)) << c.emp;
        EXPECT_EQ(pay->cpf.OwCpfEmployer, m(c.employer)) << c.emp;
    }
}

// Before December the year's AW ceiling comes from last year's OW. An
// employee hired this year, or without OW last year, has this year's
// estimated from this month's OW (capped) for each month he is employed in
// the year, not from one month alone nor none at all.
TEST_P(StatutoryRunTest, AwCeilingOfTheNewlyHired)
{
    employee("H1", "CLASS1", QDate(1990, 1, 1), QDate(2026, 2, 2));
    employee("H2", "CLASS1", QDate(1990, 1, 1), QDate(2019, 5, 1));
    employee("H3", "CLASS1", QDate(1990, 1, 1), QDate(2019, 5, 1));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET TERMINATION_DATE = :D WHERE EMP_NO = 'H3'"), {{q("D"), QDate(2026, 8, 31)}});
    employee("H4", "CLASS1", QDate(1990, 1, 1), QDate(2019, 5, 1));
    for (int month = 1; month <= 12; ++month) {
        const QByteArray p = QStringLiteral("2025%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        ytdRow("H4", p.constData(), "E", "5000", "0", "0");
    }
    struct Case {
        const char* emp;
        const char* ow;
        const char* aw;
        const char* estimate;   // the year's OW the ceiling is taken from
        const char* ceiling;
        const char* charged;
        const char* employee;
        const char* employer;
    } cases[] = {
        // Hired in February: 11 months of 8,000 leave 14,000 of the 30,000.
        {"H1", "8500", "30000", "88000", "14000", "14000", "-4400", "3740"},
        // No earlier rows: twelve months of 6,000 leave 30,000.
        {"H2", "6000", "40000", "72000", "30000", "30000", "-7200", "6120"},
        // No earlier rows, leaving in August: eight months.
        {"H3", "6000", "60000", "48000", "54000", "54000", "-12000", "10200"},
        // Last year's twelve months of 5,000 stand for this year's.
        {"H4", "6000", "50000", "60000", "42000", "42000", "-9600", "8160"},
    };
    for (const Case& c : cases) {
        StatutorySteps steps(db(), q("202603"), q("E"));
        auto pay = computation(c.emp, "202603", "E", "CLASS1", c.ow, c.aw);
        runCpf(steps, *pay);
        EXPECT_EQ(pay->cpf.AwCeiling, m(c.ceiling)) << c.emp;
        EXPECT_EQ(pay->cpf.ActualAwPaid, m(c.charged)) << c.emp;
        EXPECT_EQ(pay->cpf.EmployeeCpf, m(c.employee)) << c.emp;
        EXPECT_EQ(pay->cpf.EmployerCpf, m(c.employer)) << c.emp;
        EXPECT_EQ(pay->cpf.OwCpfEmployee + pay->cpf.AwCpfEmployee, m(c.employee)) << c.emp;
        EXPECT_EQ(pay->cpf.OwCpfEmployer + pay->cpf.AwCpfEmployer, m(c.employer)) << c.emp;
        EXPECT_EQ(db::Query::scalar(db(), q("SELECT CPFMAX FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = '2026'"), {{q("E"), q(c.emp)}})
                      .asMoney(),
                  m(c.ceiling))
            << c.emp;
        EXPECT_EQ(db::Query::scalar(db(), q("SELECT OWWAGE FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = '2026'"), {{q("E"), q(c.emp)}})
                      .asMoney(),
                  m(c.estimate))
            << c.emp;
    }

    // December settles H1's year on the OW paid: February to November at
    // 8,000 and December's, 14,000 as estimated, of which 14,000 was
    // charged in March: nothing more, nothing back.
    for (int month = 2; month <= 11; ++month) {
        const QByteArray p = QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        ytdRow("H1", p.constData(), "E", "8500", month == 3 ? "30000" : "0", month == 3 ? "14000" : "0");
    }
    StatutorySteps december(db(), q("202612"), q("E"));
    auto pay = computation("H1", "202612", "E", "CLASS1", "8500");
    runCpf(december, *pay);
    EXPECT_EQ(pay->cpf.AwCeiling, m("14000"));
    EXPECT_TRUE(pay->log.PendingEmployeeMessage.isEmpty());
    EXPECT_FALSE(pay->cpf.CpfYearRecompute);
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-1600"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("1360"));
}

// December finds more AW charged than the year's ceiling allows, and more
// to give back than the month's own shares: the refund is applied for, the
// month's shares stand, and so do their ordinary- and additional-wage parts.
TEST_P(StatutoryRunTest, RefundLargerThanTheMonthKeepsItsParts)
{
    employee("R1", "CLASS1", QDate(1985, 3, 1), QDate(2015, 1, 1));
    for (int month = 1; month <= 11; ++month) {
        const QByteArray p = QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        // March's 20,000 bonus was charged in full.
        ytdRow("R1", p.constData(), "E", "8000", month == 3 ? "20000" : "0", month == 3 ? "20000" : "0");
    }
    StatutorySteps steps(db(), q("202612"), q("E"));
    auto pay = computation("R1", "202612", "E", "CLASS1", "8000", "1000");
    runCpf(steps, *pay);
    // 102,000 - 96,000 = 6,000 against 20,000 charged: 14,000 to give back,
    // 2,800 / 2,380, more than December's 1,600 / 1,360.
    EXPECT_EQ(pay->cpf.AwCeiling, m("6000"));
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-1600"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("1360"));
    EXPECT_EQ(pay->cpf.OwCpfEmployee, m("-1600"));
    EXPECT_EQ(pay->cpf.OwCpfEmployer, m("1360"));
    EXPECT_EQ(pay->cpf.AwCpfEmployee, Money());
    EXPECT_EQ(pay->cpf.AwCpfEmployer, Money());
    EXPECT_EQ(pay->cpf.CpfTotalWage, m("9000"));
    EXPECT_TRUE(pay->log.PendingEmployeeMessage.isEmpty());
}

TEST_P(StatutoryRunTest, DecemberBonusWithinTheYearsCeiling)
{
    employee("E4", "CLASS1", QDate(1980, 1, 1), QDate(2015, 1, 1));
    for (int month = 1; month <= 11; ++month) {
        const QByteArray p = QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        ytdRow("E4", p.constData(), "E", "8000", "0", "0");
    }
    StatutorySteps steps(db(), q("202612"), q("E"));
    auto pay = computation("E4", "202612", "E", "CLASS1", "8000", "30000");
    runCpf(steps, *pay);
    EXPECT_EQ(pay->cpf.AwCeiling, m("6000"));
    EXPECT_EQ(pay->cpf.AwCeilingForRun, m("6000"));
    EXPECT_EQ(pay->cpf.ActualAwPaid, m("6000"));
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-2800"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("2380"));
    EXPECT_EQ(pay->cpf.AwCpfEmployee, m("-1200"));
    EXPECT_EQ(pay->cpf.AwCpfEmployer, m("1020"));
    EXPECT_EQ(pay->log.LogCount, Money());
}

TEST_P(StatutoryRunTest, DecemberChargesTheYearsUnchargedBonus)
{
    employee("E6", "CLASS1", QDate(1985, 3, 1), QDate(2015, 1, 1));
    for (int month = 1; month <= 11; ++month) {
        const QByteArray p = QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        // March's bonus of 10,000 was charged only in part.
        ytdRow("E6", p.constData(), "E", "5000", month == 3 ? "10000" : "0", month == 3 ? "4000" : "0");
    }
    StatutorySteps steps(db(), q("202612"), q("E"));
    auto pay = computation("E6", "202612", "E", "CLASS1", "5000");
    runCpf(steps, *pay);
    EXPECT_EQ(pay->cpf.AwCeiling, m("42000"));
    EXPECT_EQ(pay->log.PendingEmployeeMessage, q("CPF contribution is adjusted due to CPF shortfall, please verify the CPF contributions."));
    // December's own 1,000 / 850, and March's 6,000 charged now at 1,200 /
    // 1,020.
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-2200"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("1870"));
    EXPECT_EQ(pay->cpf.ExcessEmployeeCpf, m("-1200"));
    EXPECT_EQ(pay->cpf.ExcessEmployerCpf, m("1020"));
    EXPECT_EQ(pay->cpf.ActualAwPaid, m("6000"));
    EXPECT_EQ(pay->cpf.CpfTotalWage, m("11000"));
    EXPECT_TRUE(pay->cpf.CpfYearRecompute);
    EXPECT_EQ(pay->cpf.CpfWageForRecompute, m("5000"));
    EXPECT_EQ(pay->cpf.OwCpfEmployee, m("-1000"));
    EXPECT_EQ(pay->cpf.OwCpfEmployer, m("850"));
    EXPECT_EQ(pay->cpf.AwCpfEmployee, m("-1200"));
    EXPECT_EQ(pay->cpf.AwCpfEmployer, m("1020"));
    // The same in November waits for the year's end.
    StatutorySteps november(db(), q("202611"), q("E"));
    db::Query::run(db(), q("DELETE FROM YTDEMPL WHERE PERIOD = '202611'"));
    pay = computation("E6", "202611", "E", "CLASS1", "5000");
    runCpf(november, *pay);
    EXPECT_TRUE(pay->log.PendingEmployeeMessage.isEmpty());
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-1000"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("850"));
}

// The trail rows of the run's period, one line each:
// "PERIOD ACTUAL_AW_PAID CPFOWWAGE CPFAWWAGE CPFWAGE CPFGROUP FUND_LEVY AGE EE% ER% CPFEE CPFER".
QStringList trailRows(db::Database& db, const char* runPeriod, const char* emp)
{
    db::Query t(db, q("SELECT * FROM CPFTRX WHERE PPERIOD = :P AND EMPCODE = :E ORDER BY PERIOD"));
    t.bind(q("P"), q(runPeriod)).bind(q("E"), q(emp));
    QStringList out;
    for (t.open(); !t.eof(); t.next()) {
        QStringList f{t.text(q("PERIOD"))};
        for (const char* c : {"ACTUAL_AW_PAID", "CPFOWWAGE", "CPFAWWAGE", "CPFWAGE"}) f << t.money(q(c)).toString(2);
        f << t.text(q("CPFGROUP")) << t.text(q("FUND_LEVY"));
        for (const char* c : {"AGE", "CPF_RATE_EE", "CPF_RATE_ER"}) f << QString::number(t.dbl(q(c)), 'f', 2);
        f << t.money(q("CPFEE")).toString(2) << t.money(q("CPFER")).toString(2);
        out << f.join(QLatin1Char(' '));
    }
    return out;
}

// December's settling of March's uncharged bonus leaves the trail of both
// months; the run's own month keeps the AW it charged, March takes its
// year-to-date sums. Computing the month again replaces the rows.
TEST_P(StatutoryRunTest, YearSettlingWritesTheCpfTrail)
{
    employee("E6", "CLASS1", QDate(1985, 3, 1), QDate(2015, 1, 1));
    for (int month = 1; month <= 11; ++month) {
        const QByteArray p = QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        ytdRow("E6", p.constData(), "E", "5000", month == 3 ? "10000" : "0", month == 3 ? "4000" : "0");
    }
    // A row of another run's trail is not this run's to touch.
    db::Query::run(db(), q("INSERT INTO CPFTRX (PPERIOD, EMPCODE, PERIOD, CPFEE) VALUES ('202606', 'E6', '202603', -7)"));
    {
        StatutorySteps steps(db(), q("202612"), q("E"));
        auto pay = computation("E6", "202612", "E", "CLASS1", "5000");
        runCpf(steps, *pay);
        ASSERT_TRUE(pay->cpf.CpfYearRecompute);
        // The record's own year-to-date row, then the trail's wages.
        ytdRow("E6", "202612", "E", "5000", "0", "0");
        CompleteCpfTrail(steps, *pay);
    }
    EXPECT_EQ(trailRows(db(), "202612", "E6"),
              (QStringList{q("202603 4000.00 5000.00 10000.00 6000.00 5 CLASS1 41.00 20.00 17.00 -1200.00 1020.00"),
                           q("202612 0.00 5000.00 0.00 5000.00 5 CLASS1 41.75 20.00 17.00 -1000.00 850.00")}));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT FORMULA FROM CPFTRX WHERE PPERIOD = '202612' AND PERIOD = '202603'")).asString(),
              q("[CPF Wages$] :6000.00 x [EE Rate%]20.00 = [Employee Contribution$] -1200.00\n"
                "[CPF Wages$] :6000.00 x [ER Rate%]17.00 = [Employer Contribution$] 1020.00"));

    // Again with December's OW raised to 5,200: the same two rows, with the
    // wages of this computation's own row, not those the first one left.
    {
        StatutorySteps steps(db(), q("202612"), q("E"));
        auto pay = computation("E6", "202612", "E", "CLASS1", "5200");
        runCpf(steps, *pay);
        // Another employee's completion leaves this one's trail waiting.
        auto other = computation("E7", "202612", "E", "CLASS1", "5200");
        CompleteCpfTrail(steps, *other);
        EXPECT_EQ(trailRows(db(), "202612", "E6").last(), q("202612 0.00 0.00 0.00 5200.00 5 CLASS1 41.75 20.00 17.00 -1040.00 884.00"));
        db::Query::run(db(), q("UPDATE YTDEMPL SET CPFOWWAGE = 5200 WHERE EMPCODE = 'E6' AND PERIOD = '202612'"));
        CompleteCpfTrail(steps, *pay);
        // Completed once: a second call finds nothing waiting.
        db::Query::run(db(), q("UPDATE YTDEMPL SET CPFOWWAGE = 1 WHERE EMPCODE = 'E6' AND PERIOD = '202612'"));
        CompleteCpfTrail(steps, *pay);
        db::Query::run(db(), q("UPDATE YTDEMPL SET CPFOWWAGE = 5200 WHERE EMPCODE = 'E6' AND PERIOD = '202612'"));
    }
    EXPECT_EQ(trailRows(db(), "202612", "E6"),
              (QStringList{q("202603 4000.00 5000.00 10000.00 6000.00 5 CLASS1 41.00 20.00 17.00 -1200.00 1020.00"),
                           q("202612 0.00 5200.00 0.00 5200.00 5 CLASS1 41.75 20.00 17.00 -1040.00 884.00")}));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM CPFTRX")).asInt(), 3);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT CPFEE FROM CPFTRX WHERE PPERIOD = '202606'")).asMoney(), m("-7"));

    // A month without settling writes no trail.
    StatutorySteps november(db(), q("202611"), q("E"));
    db::Query::run(db(), q("DELETE FROM YTDEMPL WHERE PERIOD = '202611'"));
    auto pay = computation("E6", "202611", "E", "CLASS1", "5000");
    runCpf(november, *pay);
    EXPECT_TRUE(trailRows(db(), "202611", "E6").isEmpty());
}

// The CPF adjustment run marks its computations: each period charges no
// more AW than the year's ceiling leaves after the periods already counted,
// keeps the count in cycle "C" of the year-to-date rows and gives no notice.
TEST_P(StatutoryRunTest, AdjustmentModeCountsTheYearsAw)
{
    employee("E4", "CLASS1", QDate(1980, 1, 1), QDate(2015, 1, 1));
    for (int month = 1; month <= 11; ++month) {
        const QByteArray p = QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        ytdRow("E4", p.constData(), "E", "8000", "0", "0");
    }
    StatutorySteps steps(db(), q("202612"), q("E"));
    auto pay = computation("E4", "202612", "E", "CLASS1", "8000", "30000");
    pay->cpf.GroupAwTotal = m("4000");
    pay->log.PendingEmployeeMessage = q("earlier note");
    runCpf(steps, *pay, payrun::CpfMode::Adjustment);
    // The year's ceiling is 6,000; 4,000 counted already leaves 2,000.
    EXPECT_EQ(pay->cpf.AwCeiling, m("6000"));
    EXPECT_EQ(pay->cpf.ActualAwPaid, m("2000"));
    EXPECT_EQ(pay->cpf.GroupAwTotal, m("6000"));
    EXPECT_EQ(pay->cpf.AwCeilingRemaining, m("2000"));
    // 8,000 + 2,000 at 20 % and 37 %.
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-2000"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("1700"));
    // No notice of its own: the employee's pending note stays as it was.
    EXPECT_EQ(pay->log.PendingEmployeeMessage, q("earlier note"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT GRP_TOTAL FROM YTDEMPL WHERE EMPCODE = 'E4' AND PERIOD = '202612' AND CYCLE = 'C'"))
                  .asMoney(),
              m("2000"));

    // Once more for the same period: the one row is edited.
    pay = computation("E4", "202612", "E", "CLASS1", "8000", "30000");
    pay->cpf.GroupAwTotal = m("5500");
    runCpf(steps, *pay, payrun::CpfMode::Adjustment);
    EXPECT_EQ(pay->cpf.ActualAwPaid, m("500"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE = 'E4' AND CYCLE = 'C'")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT GRP_TOTAL FROM YTDEMPL WHERE EMPCODE = 'E4' AND CYCLE = 'C'")).asMoney(), m("500"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM CPFTRX")).asInt(), 0);
}

// The customers' own MSO schemes write the record's MSO instead of the
// common rule: the year's entitlement counts this year's records before the
// period; one customer takes the amount typed for the employee, in the
// end-of-month run only.
TEST_P(StatutoryRunTest, CustomersOwnMsoSchemes)
{
    employee("M1", "CLASS1", QDate(1985, 1, 1), QDate(2015, 1, 1));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET FUND_CLASS = 'T' WHERE EMP_NO = 'M1'"));
    db::Query::run(db(), q("UPDATE PAYPARA1 SET OEA_IRA = '3', MSOMAX = 2, MSOADDMAX = 500"));
    db::Query::run(db(), q("INSERT INTO EMPLOYMT (EMP_NO, TENURE_SERV) VALUES ('M1', 'FT')"));
    // 480.00 paid in January and March; last year's and July's records do
    // not count.
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, ANLV_BAL) VALUES ('202601', 'E', 'M1', 200), "
                           "('202603', 'M', 'M1', 280), ('202512', 'E', 'M1', 999), ('202607', 'E', 'M1', 999), "
                           "('202606', 'E', 'M1', 0), ('202606', 'M', 'M1', 5)"));
    auto anlvBal = [&](const char* cycle) {
        return db::Query::scalar(db(), q("SELECT ANLV_BAL FROM P_HTRX WHERE PERIOD = '202606' AND EMPCODE = 'M1' AND CYCLE = :C"),
                                 {{q("C"), q(cycle)}})
            .asMoney();
    };
    StatutorySteps steps(db(), q("202606"), q("E"));
    auto pay = computation("M1", "202606", "E", "CLASS1", "3333.33");
    pay->funds.MsoWage = m("3333.33");
    pay->otherCycles.OtherCyclesMso = m("5");
    // The editor's open balance box gets the recomputed balance back.
    pay->mode.EditorInput = payrun::PayRecordEditorInput{std::nullopt, true};
    ComputeSdf(steps, *pay);
    // 2 % of 3,333.33 = 66.6666, up to 67.00; 20.00 of the year's 500.00
    // left, less the mid-month's 5.00; 47.00 over.
    EXPECT_EQ(anlvBal("E"), m("15"));
    EXPECT_EQ(pay->mode.EditorAnnualLeaveBalance, std::optional<Money>(m("15")));
    EXPECT_EQ(pay->funds.MsoExcess, m("47"));

    // A part-timer at 1 %: 34.00, within 20.00 of what is left.
    db::Query::run(db(), q("UPDATE EMPLOYMT SET TENURE_SERV = 'PT'"));
    db::Query::run(db(), q("UPDATE PAYPARA1 SET MSOADDMAX = 600"));
    StatutorySteps partTime(db(), q("202606"), q("E"));
    pay = computation("M1", "202606", "E", "CLASS1", "3333.33");
    pay->funds.MsoWage = m("3333.33");
    ComputeSdf(partTime, *pay);
    EXPECT_EQ(anlvBal("E"), m("34"));
    EXPECT_FALSE(pay->mode.EditorAnnualLeaveBalance);   // a batch run has no box to fill

    // The amount typed for the employee, rounded to the cent; none without
    // a row; the mid-month run leaves the record's MSO alone.
    db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, NUMERIC1) VALUES ('M1', 123.456)"));
    setup_.customer = common::CustomerProfile({.customId3 = q("CUSTOM_MSO")});
    pay = computation("M1", "202606", "E", "CLASS1", "3333.33");
    pay->mode.EditorInput = payrun::PayRecordEditorInput{std::nullopt, true};
    ComputeSdf(partTime, *pay);
    EXPECT_EQ(anlvBal("E"), m("123.46"));
    EXPECT_EQ(pay->mode.EditorAnnualLeaveBalance, std::optional<Money>(m("123.46")));
    StatutorySteps midMonth(db(), q("202606"), q("M"));
    pay = computation("M1", "202606", "M", "CLASS1", "3333.33");
    ComputeSdf(midMonth, *pay);
    EXPECT_EQ(anlvBal("M"), m("5"));
    db::Query::run(db(), q("DELETE FROM EMPMISC"));
    pay = computation("M1", "202606", "E", "CLASS1", "3333.33");
    ComputeSdf(partTime, *pay);
    EXPECT_EQ(anlvBal("E"), Money());
}

// The Medisave scheme reads the employee's Medisave of the year.
TEST_P(StatutoryRunTest, MedisaveMsoScheme)
{
    employee("M2", "CLASS1", QDate(1985, 1, 1), QDate(2015, 1, 1));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET FUND_CLASS = 'A' WHERE EMP_NO = 'M2'"));
    db::Query::run(db(), q("UPDATE PAYPARA1 SET OEA_IRA = '2', MSOMAX = 100"));
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, ANLV_BAL) VALUES ('202602', 'E', 'M2', 1000), "
                           "('202606', 'E', 'M2', 0)"));
    db::Query::run(db(), q("INSERT INTO MEDISAVE (PERIOD, EMPCODE, MEDISAVE) VALUES ('2026', 'M2', 450), ('2025', 'M2', 9999)"));
    StatutorySteps steps(db(), q("202606"), q("E"));
    setup_.customer = common::CustomerProfile({.customId6 = q("DEVU")});
    auto pay = computation("M2", "202606", "E", "CLASS1", "4000");
    pay->funds.MsoWage = m("4000");
    ComputeSdf(steps, *pay);
    // 1,500.00 less 1,000.00 and 450.00 leaves 50.00 of the month's 80.00.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT ANLV_BAL FROM P_HTRX WHERE PERIOD = '202606' AND EMPCODE = 'M2'")).asMoney(), m("50"));
    EXPECT_EQ(pay->funds.MsoExcess, m("30"));
}

// A month before July 2007 reads the oldest rate table: its bands, its
// percentages and its formulas.
TEST_P(StatutoryRunTest, June2006ThroughTheOldestRateTable)
{
    db::Query::run(db(), q("INSERT INTO CPF ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, AGE_TO, SALARY_FROM1, SALARY_TO1, SALARY_TO2, "
                           "SALARY_TO3, SALARY_FROM4, [EMP_R%2], [EMP_R%3], [EMP_E%3], [EMP_R%4], [EMP_E%4]) VALUES "
                           "('2006', 'S', '1', 0, 50, 0, 50, 500, 1500, 1500, 13, 33, 20, 33, 20), "
                           "('2006', 'S', '2', 50, 55, 0, 50, 500, 1500, 1500, 9, 27, 18, 27, 18), "
                           "('2005', 'S', '1', 0, 50, 0, 50, 500, 1500, 1500, 13, 36, 20, 36, 20)"));
    employee("O1", "CLASS1", QDate(1970, 3, 1), QDate(2000, 1, 1));
    employee("O2", "CLASS1", QDate(1953, 3, 1), QDate(2000, 1, 1));
    StatutorySteps steps(db(), q("200606"), q("E"));
    struct Case {
        const char* emp;
        const char* ow;
        int band;
        const char* total;
        const char* ee;
        const char* employee;
        const char* employer;
    } cases[] = {
        // 36: 20 % of the month's capped 4,500.00, 33 % in all.
        {"O1", "6000", 4, "33", "20", "-900", "585"},
        {"O1", "1000", 3, "33", "20", "-200", "130"},
        {"O1", "300", 2, "13", "0", "0", "39"},
        // 53: the second age band, 18 % and 27 %.
        {"O2", "6000", 4, "27", "18", "-810", "405"},
    };
    for (const Case& c : cases) {
        auto pay = computation(c.emp, "200606", "E", "CLASS1", c.ow);
        runCpf(steps, *pay);
        EXPECT_EQ(pay->cpf.CpfCategory, q("S")) << c.emp << c.ow;
        EXPECT_EQ(pay->cpf.CpfBand, c.band) << c.emp << c.ow;
        EXPECT_EQ(pay->cpf.CpfPercentFraction, m(c.total)) << c.emp << c.ow;
        EXPECT_EQ(pay->cpf.EmployeeCpfRate, m(c.ee)) << c.emp << c.ow;
        EXPECT_EQ(pay->cpf.EmployeeCpf, m(c.employee)) << c.emp << c.ow;
        EXPECT_EQ(pay->cpf.EmployerCpf, m(c.employer)) << c.emp << c.ow;
        EXPECT_EQ(pay->cpf.OwCpfEmployee, m(c.employee)) << c.emp << c.ow;
        EXPECT_EQ(pay->cpf.OwCpfEmployer, m(c.employer)) << c.emp << c.ow;
    }
    // No row for the age: the employee stops with the table error.
    employee("O3", "CLASS1", QDate(1940, 3, 1), QDate(2000, 1, 1));
    auto pay = computation("O3", "200606", "E", "CLASS1", "6000");
    try {
        runCpf(steps, *pay);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), q("ERROR 9901. Employee# O3 CPF Table not found! (table CPF, year 2006, category S, age 66.25)"));
    }
}

// Before 2004 the additional wage of the month is held to what last year's
// ceiling leaves, and June 2003 reads the 2002 rates.
TEST_P(StatutoryRunTest, June2003WithinLastYearsCeiling)
{
    db::Query::run(db(), q("INSERT INTO CPF ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, AGE_TO, SALARY_FROM1, SALARY_TO1, SALARY_TO2, "
                           "SALARY_TO3, SALARY_FROM4, [EMP_R%2], [EMP_R%3], [EMP_E%3], [EMP_R%4], [EMP_E%4]) VALUES "
                           "('2002', 'S', '1', 0, 55, 0, 50, 500, 1500, 1500, 16, 36, 20, 36, 20), "
                           "('2003', 'S', '1', 0, 55, 0, 50, 500, 1500, 1500, 13, 33, 20, 33, 20)"));
    employee("P1", "CLASS1", QDate(1970, 3, 1), QDate(1995, 1, 1));
    employee("P2", "CLASS1", QDate(1970, 3, 1), QDate(1995, 1, 1));
    db::Query::run(db(), q("INSERT INTO CPFMAX (EMPCODE, [YEAR], CPFMAX) VALUES ('P1', '2002', 10000)"));
    StatutorySteps steps(db(), q("200306"), q("E"));

    // 10,000.00 of the month's 12,000.00 AW is charged: 3,000.00 + 10,000.00
    // at 20 % and 36 %.
    auto pay = computation("P1", "200306", "E", "CLASS1", "3000", "12000");
    runCpf(steps, *pay);
    EXPECT_TRUE(pay->cpf.AnnualAwCheck);
    EXPECT_EQ(pay->cpf.AwCeilingForRun, m("10000"));
    EXPECT_EQ(pay->cpf.ActualAwPaid, m("10000"));
    EXPECT_EQ(pay->cpf.CpfPercentFraction, m("36"));
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-2600"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("2080"));
    EXPECT_EQ(pay->cpf.OwCpfEmployee, m("-600"));
    EXPECT_EQ(pay->cpf.OwCpfEmployer, m("480"));
    EXPECT_EQ(pay->cpf.AwCpfEmployee, m("-2000"));
    EXPECT_EQ(pay->cpf.AwCpfEmployer, m("1600"));

    // Without last year's ceiling nothing holds the AW back.
    pay = computation("P2", "200306", "E", "CLASS1", "3000", "12000");
    runCpf(steps, *pay);
    EXPECT_FALSE(pay->cpf.AnnualAwCheck);
    EXPECT_EQ(pay->cpf.ActualAwPaid, m("12000"));
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-3000"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("2400"));
}

// With GETCPFMAX the year's settling walks the months of every record of
// the person's CPF account: an earlier record's uncharged February bonus
// is charged before March's.
TEST_P(StatutoryRunTest, YearSettlingOverTheRecordsOfOneCpfAccount)
{
    setup_.switches.cpfMaxOverAccount = true;
    employee("E6", "CLASS1", QDate(1985, 3, 1), QDate(2015, 1, 1));
    employee("E6B", "CLASS1", QDate(1985, 3, 1), QDate(2010, 1, 1));
    employee("X9", "CLASS1", QDate(1985, 3, 1), QDate(2010, 1, 1));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET FUND_AC_NO = 'S7654321B' WHERE EMP_NO IN ('E6', 'E6B')"));
    for (int month = 1; month <= 11; ++month) {
        const QByteArray p = QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        ytdRow("E6", p.constData(), "E", "5000", month == 3 ? "10000" : "0", month == 3 ? "4000" : "0");
    }
    ytdRow("E6B", "202602", "E", "0", "2000", "0");
    // Another account's uncharged AW does not count.
    ytdRow("X9", "202601", "E", "0", "5000", "0");
    StatutorySteps steps(db(), q("202612"), q("E"));
    auto pay = computation("E6", "202612", "E", "CLASS1", "5000");
    runCpf(steps, *pay);
    ASSERT_TRUE(pay->cpf.CpfYearRecompute);
    ytdRow("E6", "202612", "E", "5000", "0", "0");
    CompleteCpfTrail(steps, *pay);
    // The 6,000.00 the check finds uncharged: February's 2,000.00 of the
    // account, then 4,000.00 of March's 6,000.00. The rows' wages are the
    // record's own.
    EXPECT_EQ(trailRows(db(), "202612", "E6"),
              (QStringList{q("202602 0.00 5000.00 0.00 2000.00 5 CLASS1 40.92 20.00 17.00 -400.00 340.00"),
                           q("202603 4000.00 5000.00 10000.00 4000.00 5 CLASS1 41.00 20.00 17.00 -800.00 680.00"),
                           q("202612 0.00 5000.00 0.00 5000.00 5 CLASS1 41.75 20.00 17.00 -1000.00 850.00")}));
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-2200"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("1870"));
}

// December 2006 settles March's uncharged bonus at the oldest table's
// rates of March.
TEST_P(StatutoryRunTest, December2006SettlesAtTheOldestTablesRates)
{
    db::Query::run(db(), q("INSERT INTO CPF ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, AGE_TO, SALARY_FROM1, SALARY_TO1, SALARY_TO2, "
                           "SALARY_TO3, SALARY_FROM4, [EMP_R%2], [EMP_R%3], [EMP_E%3], [EMP_R%4], [EMP_E%4]) VALUES "
                           "('2006', 'S', '1', 0, 50, 0, 50, 500, 1500, 1500, 13, 33, 20, 33, 20)"));
    employee("O1", "CLASS1", QDate(1970, 3, 1), QDate(2000, 1, 1));
    for (int month = 1; month <= 11; ++month) {
        const QByteArray p = QStringLiteral("2006%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        ytdRow("O1", p.constData(), "E", "3000", month == 3 ? "10000" : "0", month == 3 ? "4000" : "0");
    }
    StatutorySteps steps(db(), q("200612"), q("E"));
    auto pay = computation("O1", "200612", "E", "CLASS1", "3000");
    runCpf(steps, *pay);
    // The year's ceiling: 76,500.00 less twelve months of 3,000.00.
    EXPECT_EQ(pay->cpf.AwCeiling, m("40500"));
    EXPECT_TRUE(pay->cpf.CpfYearRecompute);
    // December's 600.00 / 390.00 and March's 6,000.00 at 20 % and 33 %:
    // 1,200.00 / 780.00.
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-1800"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("1170"));
    EXPECT_EQ(pay->cpf.OwCpfEmployee, m("-600"));
    EXPECT_EQ(pay->cpf.OwCpfEmployer, m("390"));
    EXPECT_EQ(pay->cpf.AwCpfEmployee, m("-1200"));
    EXPECT_EQ(pay->cpf.AwCpfEmployer, m("780"));
    // Only December's own row in the trail.
    EXPECT_EQ(trailRows(db(), "200612", "O1"),
              QStringList{q("200612 0.00 0.00 0.00 3000.00 4 CLASS1 36.75 20.00 33.00 -600.00 390.00")});
}

TEST_P(StatutoryRunTest, MidMonthThenEndOfMonth)
{
    employee("E5", "CLASS1", QDate(1990, 1, 1), QDate(2015, 1, 1));
    StatutorySteps mid(db(), q("202603"), q("M"));
    auto pay = computation("E5", "202603", "M", "CLASS1", "1499.99");
    runCpf(mid, *pay);
    EXPECT_EQ(pay->cpf.WageFactor, m("2"));
    EXPECT_EQ(pay->cpf.ContributionFactor, m("0.5"));
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-299"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("256"));
    ytdRow("E5", "202603", "M", "1499.99", "0", "0", "-299", "256");

    StatutorySteps end(db(), q("202603"), q("E"));
    pay = computation("E5", "202603", "E", "CLASS1", "1500");
    runCpf(end, *pay);
    EXPECT_EQ(pay->otherCycles.OtherCyclesOwWage, m("1499.99"));
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-300"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("255"));

    // A company that deducts no CPF at mid-month: nothing in the "M" run.
    payParameters("F", "2", "");
    StatutorySteps none(db(), q("202604"), q("M"));
    pay = computation("E5", "202604", "M", "CLASS1", "1499.99");
    runCpf(none, *pay);
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("0"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("0"));
}

TEST_P(StatutoryRunTest, MidMonthSettingDefaultsOnFirstUse)
{
    payParameters("T", "", "");
    employee("E5", "CLASS1", QDate(1990, 1, 1), QDate(2015, 1, 1));
    StatutorySteps steps(db(), q("202603"), q("M"));
    auto pay = computation("E5", "202603", "M", "CLASS1", "1000");
    runCpf(steps, *pay);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT ISINCPREFIXS FROM PAYPARA1 WHERE [YEAR] = '2026'")).asString(), q("2"));
    EXPECT_EQ(pay->cpf.WageFactor, m("2"));
}

// The program's steps follow the run of the computation they are given:
// the company's year parameters are read once for a run and again for the
// next run, while steps made for one run (the CPF adjustment's year) keep
// what they read.
TEST_P(StatutoryRunTest, StepsFollowTheComputationsRunUnlessMadeForOne)
{
    employee("E5", "CLASS1", QDate(1990, 1, 1), QDate(2015, 1, 1));
    StatutorySteps follow(db(), nullptr);
    StatutorySteps fixed(db(), q("202603"), q("M"));
    struct RunCase {
        const char* deductMid;   // the company's mid-month CPF switch before the run
        bool newRun;             // a new run, or the same run's next employee step
        const char* followEmployee;
        const char* fixedEmployee;
    } cases[] = {
        {"T", true, "-299", "-299"},
        // Within the run the year parameters stay as the run read them.
        {"F", false, "-299", "-299"},
        // The next run reads them again; the steps made for one run do not.
        {"F", true, "0", "-299"},
        {"T", true, "-299", "-299"},
    };
    std::unique_ptr<EmployeePay> followRun, fixedRun;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(std::string(c.deductMid) + (c.newRun ? " new run" : " same run"));
        payParameters(c.deductMid, "2", "");
        for (auto* run : {&followRun, &fixedRun}) {
            if (c.newRun || !*run)
                *run = computation("E5", "202603", "M", "CLASS1", "1499.99");
            (*run)->cpf.EmployeeCpf = (*run)->cpf.EmployerCpf = Money();
        }
        runCpf(follow, *followRun);
        runCpf(fixed, *fixedRun);
        EXPECT_EQ(followRun->cpf.EmployeeCpf, m(c.followEmployee));
        EXPECT_EQ(fixedRun->cpf.EmployeeCpf, m(c.fixedEmployee));
    }

    // Another period of the same computation is another set-up too: 2027
    // deducts no mid-month CPF, whatever 2026 does.
    db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], DEDUCT_MID_CPF, ISINCPREFIXS) VALUES ('2027', 'F', '2')"));
    EmployeePay& pay = *followRun;
    pay.load().key.Period = q("202703");
    runs_.attach(pay, pay.key.Period, pay.key.RunCode).choices.RunYear = pay.load().key.PeriodYear = 2027;
    pay.load().window.RunStartDate = QDate(2027, 3, 1);
    pay.load().window.RunMidDate = QDate(2027, 3, 15);
    pay.load().window.RunEndDate = QDate(2027, 3, 31);
    pay.cpf.EmployeeCpf = pay.cpf.EmployerCpf = Money();
    runCpf(follow, pay);
    EXPECT_EQ(pay.cpf.EmployeeCpf, m("0"));
    EXPECT_EQ(pay.cpf.EmployerCpf, m("0"));
}

TEST_P(StatutoryRunTest, WorkPassHolderPaysTheLevyAndNoCpf)
{
    employee("W1", "WPB", QDate(1995, 1, 1), QDate(2024, 3, 1));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET EMP_PASS_ISSUE_DATE = :I, EMP_PASS_EXPIRY = :X WHERE EMP_NO = 'W1'"),
                   {{q("I"), QDate(2024, 3, 1)}, {q("X"), QDate(2026, 9, 20)}});
    ui::ScriptedPrompt prompt;
    StatutorySteps steps(db(), q("202609"), q("E"), &prompt);
    auto pay = computation("W1", "202609", "E", "WPB", "2000");
    // The pass expires on the 20th: 20 days at 10.85.
    EXPECT_EQ(runCpf(steps, *pay), m("217"));
    EXPECT_EQ(pay->cpf.CpfTotalWage, Money());
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("0"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("0"));
    // A class the year's table does not have: told, and nothing charged.
    db::Query::run(db(), q("UPDATE EMPLOYEE SET FUND_LEVY = 'WPZ' WHERE EMP_NO = 'W1'"));
    pay = computation("W1", "202609", "E", "WPZ", "2000");
    EXPECT_EQ(runCpf(steps, *pay), Money());
    ASSERT_FALSE(prompt.texts().isEmpty());
    EXPECT_TRUE(prompt.texts().last().contains(q("WPZ Levy code not found Year 2026")));
}

TEST_P(StatutoryRunTest, MonthOfPermanentResidenceApproval)
{
    // Approved on Wednesday 16 September 2026: 11 of the month's 22
    // working days are CPF months.
    std::vector<payrules::CalendarDay> days;
    for (QDate d(2026, 9, 1); d.month() == 9; d = d.addDays(1))
        days.push_back({d, d.dayOfWeek() <= 5 ? q("F") : q("O")});
    for (const char* cls : {"NONE", "WPB"}) {
        const QByteArray code = QByteArray("P") + cls;
        employee(code.constData(), cls, QDate(1995, 1, 1), QDate(2024, 3, 1));
        db::Query::run(db(), q("UPDATE EMPLOYEE SET PR_APPROVE_DATE = :D, EMP_PASS_ISSUE_DATE = :I WHERE EMP_NO = :E"),
                       {{q("D"), QDate(2026, 9, 16)}, {q("I"), QDate(2024, 3, 1)}, {q("E"), QString::fromLatin1(code)}});
        StatutorySteps steps(db(), q("202609"), q("E"));
        auto pay = computation(code.constData(), "202609", "E", cls, "5000");
        pay->employeeCalendar = payrules::EmployeeCalendar(days);
        pay->load().window.FirstHalfWorkDays = m("11");
        pay->load().window.SecondHalfWorkDays = m("11");
        const Money levy = runCpf(steps, *pay);
        // The levy to the day before the approval: 15 days at 10.85.
        EXPECT_EQ(levy, QLatin1String(cls) == QLatin1String("WPB") ? m("162.75") : Money()) << cls;
        EXPECT_TRUE(pay->cpf.TreatAsPr) << cls;
        EXPECT_EQ(pay->cpf.CpfOrdinaryWage, m("2500")) << cls;
        EXPECT_EQ(pay->cpf.CpfCategory, q("PR1")) << cls;
        // First-year PR rates: 5 % and 4 % of 2,500.
        EXPECT_EQ(pay->cpf.EmployeeCpf, m("-125")) << cls;
        EXPECT_EQ(pay->cpf.EmployerCpf, m("100")) << cls;
    }
}

TEST_P(StatutoryRunTest, CommunityFundsAndUnionPostedAsDeductions)
{
    employee("F1", "CLASS1", QDate(1985, 1, 1), QDate(2015, 1, 1), "CDAC", "MOSQ", "T");
    // The mid-month run already took 1.50 of CDAC.
    db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) VALUES ('202606', 'M', 'F1', 'CDAC', -9900, -1.5)"));
    StatutorySteps steps(db(), q("202606"), q("E"));
    auto pay = computation("F1", "202606", "E", "CLASS1", "7000");
    runCpf(steps, *pay);
    pay->cpf.CpfOrdinaryWage = m("7000");
    const Money last = PostCommunityFunds(steps, *pay);
    // CDAC on 7,000 is 2.00, of which 1.50 was taken; MBMF on 7,000 22.00.
    EXPECT_EQ(item("F1", "202606", "E", "CDAC"), m("-0.50"));
    EXPECT_EQ(item("F1", "202606", "E", "MOSQ"), m("-22"));
    EXPECT_EQ(item("F1", "202606", "E", "UNION"), m("-8"));
    EXPECT_EQ(last, m("22"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT NO FROM P_DTRXAW WHERE CYCLE = 'E' AND ALLW_DED_CODE = 'MOSQ'")).asInt(), -9900);
    // A rerun rewrites the rows rather than adding to them.
    PostCommunityFunds(steps, *pay);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_DTRXAW WHERE CYCLE = 'E'")).asInt(), 3);
}

TEST_P(StatutoryRunTest, UndefinedFundCodeIsLogged)
{
    employee("F2", "CLASS1", QDate(1985, 1, 1), QDate(2015, 1, 1), "EUCF", "none");
    db::Query::run(db(), q("INSERT INTO CFUND_NEW (CAT, CODE, FROM_SALARY, TO_SALARY, RATE) VALUES ('EUCF', '01', 0, 99999999, 12)"));
    StatutorySteps steps(db(), q("202606"), q("E"));
    auto pay = computation("F2", "202606", "E", "CLASS1", "5000");
    PostCommunityFunds(steps, *pay);
    EXPECT_EQ(pay->log.LogCount, m("1"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_DTRXAW")).asInt(), 0);
}

// The program's steps take what the run read at its start (the company
// row, the CPF rate rows, the fund ranges, the ALLOWNCE codes) instead of
// reading them again for each worker: the records are those of the steps
// that read the tables, to the cent, and every worker computes with the
// same set-up, whatever changes under the run. What the run itself may
// change since is read again.
TEST_P(StatutoryRunTest, StepsTakeTheRunsSetUpWhereItStillHolds)
{
    createTables({"PAYPARA", "PPARA_OT", "PPARA_SF", "PPARA_DR", "PPARA_RD", "PPARA_PR"});
    employee("F1", "CLASS1", QDate(1985, 1, 1), QDate(2015, 1, 1), "CDAC", "MOSQ", "T");
    employee("O1", "CLASS1", QDate(1960, 1, 1), QDate(2015, 1, 1), "CDAC");
    // A permanent resident in his first year takes rates of his own.
    employee("P1", "PR", QDate(1990, 1, 1), QDate(2015, 1, 1), "CDAC");
    db::Query::run(db(), q("UPDATE EMPLOYEE SET PR_APPROVE_DATE = '2026-01-15' WHERE EMP_NO = 'P1'"));
    db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, FUND_LEVY, DOB, HIRED_DATE, PAY_TYPE, RFUND_CODE1) "
                           "VALUES ('F3', 'CLASS1', '1985-01-01', '2015-01-01', 'SM', 'EUCF')"));
    db::Query::run(db(), q("INSERT INTO CFUND_NEW (CAT, CODE, FROM_SALARY, TO_SALARY, RATE) VALUES ('EUCF', '01', 0, 99999999, 12)"));
    struct Outcome {
        Money employee, employer, cdac, mosq, uni;
        QString category;
    };
    const auto compute = [&](StatutorySteps& steps, const char* emp, const char* fundClass) {
        auto pay = computation(emp, "202606", "E", fundClass, "7000");
        runCpf(steps, *pay);
        pay->cpf.CpfOrdinaryWage = m("7000");
        PostCommunityFunds(steps, *pay);
        const Outcome o{pay->cpf.EmployeeCpf, pay->cpf.EmployerCpf, item(emp, "202606", "E", "CDAC"), item(emp, "202606", "E", "MOSQ"),
                        item(emp, "202606", "E", "UNION"), pay->cpf.CpfCategory};
        db::Query::run(db(), q("DELETE FROM P_DTRXAW"));
        return o;
    };
    struct Case {
        const char* emp;
        const char* fundClass;
        const char* category;
        const char* employeeCpf; // of 7,000
    } cases[] = {{"F1", "CLASS1", "S", "-1400"}, {"O1", "CLASS1", "S", "-525"}, {"P1", "PR", "PR1", "-350"}};
    setup_ = payrun::loadRunSetup(db(), q("202606"), q("E"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emp);
        StatutorySteps read(db(), q("202606"), q("E"));
        StatutorySteps shared(db(), nullptr);
        const Outcome a = compute(read, c.emp, c.fundClass);
        const Outcome b = compute(shared, c.emp, c.fundClass);
        EXPECT_EQ(a.category, q(c.category));
        EXPECT_EQ(a.employee, m(c.employeeCpf));
        EXPECT_NE(a.cdac, Money());
        EXPECT_EQ(b.category, a.category);
        EXPECT_EQ(b.employee, a.employee);
        EXPECT_EQ(b.employer, a.employer);
        EXPECT_EQ(b.cdac, a.cdac);
        EXPECT_EQ(b.mosq, a.mosq);
        EXPECT_EQ(b.uni, a.uni);
    }

    // Another user's change of the fund ranges and the rate rows in the
    // middle of the run: a worker that starts after it computes as the run's
    // first workers did.
    StatutorySteps before(db(), nullptr);
    const Outcome first = compute(before, "F1", "CLASS1");
    db::Query::run(db(), q("UPDATE CFUND_NEW SET RATE = RATE + 1"));
    db::Query::run(db(), q("UPDATE CPFNEW2 SET S5_ER_OW = 0, S5_AW_EE = 0"));
    StatutorySteps later(db(), nullptr);
    const Outcome next = compute(later, "F1", "CLASS1");
    EXPECT_EQ(next.employee, first.employee);
    EXPECT_EQ(next.cdac, first.cdac);
    EXPECT_EQ(next.mosq, first.mosq);

    // A fund code the run's connection added to ALLOWNCE after the set-up
    // was read is asked of the table: the fund is posted, not logged.
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, IS_FUND) VALUES ('2026', 'EUCF', 'N')"));
    StatutorySteps added(db(), nullptr);
    auto pay = computation("F3", "202606", "E", "CLASS1", "5000");
    PostCommunityFunds(added, *pay);
    EXPECT_EQ(pay->log.LogCount, Money());
    EXPECT_EQ(item("F3", "202606", "E", "EUCF"), m("-12"));

    // The first mid-month run sets the company's mid-month switch: once an
    // earlier worker of the run has, a later one finds it set and writes
    // the company row no more, though the run's set-up has it empty.
    payParameters("T", "", "");
    setup_ = payrun::loadRunSetup(db(), q("202606"), q("M"));
    db::Query::run(db(), q("UPDATE PAYPARA1 SET ISINCPREFIXS = '2'"));
    const quint64 written = db().lastWriteTo(q("PAYPARA1"));
    StatutorySteps mid(db(), nullptr);
    pay = computation("F1", "202606", "M", "CLASS1", "1000");
    runCpf(mid, *pay);
    EXPECT_EQ(db().lastWriteTo(q("PAYPARA1")), written);
    EXPECT_EQ(pay->cpf.WageFactor, m("2"));
}

TEST_P(StatutoryRunTest, NoSdfForExemptEmployees)
{
    employee("S1", "CLASS1", QDate(1985, 1, 1), QDate(2015, 1, 1));
    db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, CHAR1) VALUES ('S1', 'NOSDF')"));
    StatutorySteps steps(db(), q("202606"), q("E"));
    auto pay = computation("S1", "202606", "E", "CLASS1", "5000");
    EXPECT_EQ(ComputeSdf(steps, *pay), Money());
    db::Query::run(db(), q("UPDATE EMPMISC SET CHAR1 = '' WHERE EMP_NO = 'S1'"));
    // 800 of wages: the 2.00 floor, less the 0.50 of another cycle.
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, SDF) VALUES ('202606', 'M', 'S1', 0.5)"));
    pay = computation("S1", "202606", "E", "CLASS1", "800");
    EXPECT_EQ(ComputeSdf(steps, *pay), m("1.50"));
}

TEST_P(StatutoryRunTest, YearToDateCeilingOfTheReports)
{
    employee("R1", "CLASS1", QDate(1980, 1, 1), QDate(2015, 1, 1));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET PAY_GROUP = 'MTH', FUND_AC_NO = 'S1234567A' WHERE EMP_NO = 'R1'"));
    db::Query::run(db(), q("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES ('MTH', 2026, '202606', :S, :E)"),
                   {{q("S"), QDate(2026, 6, 1)}, {q("E"), QDate(2026, 6, 30)}});
    db::Query::run(db(), q("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, NEW_SALARY) VALUES ('R1', :D1, 5000), ('R1', :D2, 6000), ('R1', :D3, 9000)"),
                   {{q("D1"), QDate(2025, 1, 1)}, {q("D2"), QDate(2026, 3, 1)}, {q("D3"), QDate(2026, 7, 1)}});
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, IS_FUND) VALUES ('2026', 'TRANS', 'O'), ('2026', 'MEAL', 'N')"));
    db::Query::run(db(), q("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, START_MTH, END_MTH) VALUES ('R1', 'TRANS', 500, 0, 0), ('R1', 'MEAL', 300, 0, 0)"));
    for (int month = 1; month <= 5; ++month) {
        const QByteArray p = QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        ytdRow("R1", p.constData(), "E", "6500", month == 4 ? "3000" : "0", month == 4 ? "3000" : "0");
    }
    ytdRow("R1", "202606", "E", "6500", "0", "0");
    // Another record on the same CPF account earlier in the year.
    employee("R0", "CLASS1", QDate(1980, 1, 1), QDate(2010, 1, 1));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET FUND_AC_NO = 'S1234567A' WHERE EMP_NO = 'R0'"));
    ytdRow("R0", "202601", "E", "9000", "1000", "1000");

    const statutory::YtdCeilingResult r = statutory::ComputeYtdCpfCeilingFor(db(), q("R1"), q("202606"), true);
    // Six months of 6,500 and 8,000 from the other record; six more of the
    // 6,500 salary with allowance projected.
    EXPECT_EQ(r.ytdOrdinaryWage, m("47000"));
    EXPECT_EQ(r.ytdOrdinaryWageUncapped, m("47000"));
    EXPECT_EQ(r.ytdActualAwPaid, m("4000"));
    EXPECT_EQ(r.projectedOrdinaryWage, m("86000"));
    EXPECT_EQ(r.cpfMax, m("16000"));
    EXPECT_EQ(r.cpfMaxBalance, m("12000"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT CPFMAX FROM CPFMAX WHERE EMPCODE = 'R1' AND [YEAR] = '2026'")).asMoney(), m("16000"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT AWWAGE FROM CPFMAX WHERE EMPCODE = 'R1'")).asMoney(), m("4000"));

    db::Query::run(db(), q("UPDATE EMPLOYEE SET PAY_GROUP = 'WK' WHERE EMP_NO = 'R1'"));
    try {
        statutory::ComputeYtdCpfCeilingFor(db(), q("R1"), q("202606"), true);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), q("Invalid PayGroup found!WK"));
    }
}

// The error names the rate key looked for: the table, the rate year (not
// always the period's own), the category and the age.
TEST_P(StatutoryRunTest, MissingRateRowStopsTheEmployee)
{
    employee("X1", "CLASS1", QDate(1985, 1, 1), QDate(2015, 1, 1));
    employee("X2", "PR_ER", QDate(1985, 1, 1), QDate(2015, 1, 1));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET PR_APPROVE_DATE = :D WHERE EMP_NO = 'X2'"), {{q("D"), QDate(2026, 3, 1)}});
    db::Query::run(db(), q("DELETE FROM CPFNEW2 WHERE CPF_CAT = 'PR1_ER'"));
    struct Case {
        const char* emp;
        const char* period;
        const char* fundClass;
        const char* message;
    } cases[] = {
        {"X1", "202701", "CLASS1", "ERROR 9901. Employee# X1 CPF Table not found! (table CPFNEW2, year 2027, category S, age 42.00)"},
        {"X2", "202606", "PR_ER", "ERROR 9901. Employee# X2 CPF Table not found! (table CPFNEW2, year 2026, category PR1_ER, age 41.42)"},
        // The periods of 2015 read the rates keyed 2016.
        {"X1", "201506", "CLASS1", "ERROR 9901. Employee# X1 CPF Table not found! (table CPFNEW2, year 2016, category S, age 30.42)"},
    };
    for (const Case& c : cases) {
        StatutorySteps steps(db(), q(c.period), q("E"));
        auto pay = computation(c.emp, c.period, "E", c.fundClass, "5000");
        try {
            runCpf(steps, *pay);
            ADD_FAILURE() << c.emp << " " << c.period << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), q(c.message)) << c.emp << " " << c.period;
        }
    }
}

// The income tax of RMB-paid staff, the customers' CPF variants,
// CPF-on-allowance and SRS are built elsewhere. Until they are, each step
// writes nothing and leaves the CPF as it stands: the assembly calls some of
// them in every end-of-month run, so an error would fail every employee.
TEST_P(StatutoryRunTest, StepsBuiltElsewhereWriteNothingWithoutThem)
{
    employee("E1", "CLASS1", QDate(1990, 6, 1), QDate(2020, 1, 1));
    StatutorySteps steps(db(), q("202606"), q("E"));
    auto pay = computation("E1", "202606", "E", "CLASS1", "5000");
    runCpf(steps, *pay);
    ASSERT_EQ(pay->cpf.EmployeeCpf, m("-1000"));
    ASSERT_EQ(pay->cpf.EmployerCpf, m("850"));

    EXPECT_EQ(steps.ComputeRmbIncomeTax(*pay, pay->in(), pay->cpf, pay->otherCycles), Money());
    steps.EmployerCpfAfterNpl(*pay, pay->in(), pay->cpf, {});
    steps.ComputeVariableCpf(*pay, pay->in(), pay->cpf, pay->otherCycles);
    payrun::AssembledHeader header{m("4000"), m("5000"), Money(), m("-1000"), m("-1000"), m("850"), m("1850")};
    steps.ComputeCpfOnAllowanceItems(*pay, pay->in(), pay->totals, pay->cpf, header);
    // Without a "$CPFALLO" item and outside the SRS scheme the header stays.
    steps.ConvertCpfToAllowanceItem(*pay, pay->in(), pay->totals, pay->cpf, header);
    EXPECT_FALSE(steps.SrsActive(pay->cpf));
    steps.ClearSrsAmounts(*pay, pay->in(), pay->cpf);
    steps.PostSrsAmounts(*pay, pay->in(), pay->cpf, m("-1000"), m("850"), header);
    EXPECT_EQ(header.nettWage, m("4000"));
    EXPECT_EQ(header.cpfEmployee, m("-1000"));
    EXPECT_EQ(header.totalCpf, m("1850"));

    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-1000"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("850"));
    EXPECT_EQ(pay->cpf.OwCpfEmployee, m("-1000"));
    EXPECT_EQ(pay->cpf.OwCpfEmployer, m("850"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_DTRXAW")).asInt(), 0);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_HTRX")).asInt(), 0);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM YTDEMPL")).asInt(), 0);
}

VELTO_DB_TEST_SUITE(StatutoryRunTest);

} // namespace
} // namespace velto::test
