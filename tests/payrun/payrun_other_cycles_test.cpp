// Rows of the period's other cycles (a mid-month run, a bonus run) as the
// run's steps find them when the loop knows, for the next employees at
// once, who has any: the figures are those of the reads made one by one,
// an employee without such rows makes none of those reads, and a row of
// another cycle the run writes itself is seen.

#include "pay_company.h"
#include "support/db_fixture.h"
#include "support/statutory_calls.h"
#include "support/pay_run_period.h"

#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/tables.h"
#include "payengine/tables.h"
#include "payengine/other_cycle_rows.h"
#include "payengine/employee_pay.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "payengine/statutory_steps.h"
#include "platform/db/backend.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "statutory/tables.h"
#include "run_options.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;

QString q(const char* text) { return QString::fromLatin1(text); }

class OtherCycleStepsTest : public DbTest {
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
                      "CYCLE", "CPFNEW2", "CPFMAX", "CPFTRX", "EMPLOYMT", "MEDISAVE", "CPF", "FW_LEVY", "CFUND_NEW", "PGRP_TRX",
                      "EMP_PROS"});
        newyear::LoadCpfRateTable(db(), 2026);
        db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, IS_FUND) VALUES ('2026', 'CDAC', 'N')"));
        db::Query::run(db(), q("INSERT INTO CFUND_NEW (CAT, CODE, FROM_SALARY, TO_SALARY, RATE) VALUES "
                               "('CDAC', '01', 0, 2000, 0.5), ('CDAC', '02', 2000.01, 3500, 1), ('CDAC', '03', 3500.01, 5000, 1.5)"));
        db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], DEDUCT_MID_CPF, ISINCPREFIXS, IS_MALAYSIA_PAYROLL) "
                               "VALUES ('2026', 'T', '2', '')"));
        for (const char* code : {"A1", "A2", "A3", "A4", "A5"})
            db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, FUND_LEVY, DOB, HIRED_DATE, PAY_TYPE, RFUND_CODE1) "
                                   "VALUES (:E, 'CLASS1', :D, :H, 'SM', 'CDAC')"),
                           {{q("E"), q(code)}, {q("D"), QDate(1990, 1, 1)}, {q("H"), QDate(2015, 1, 1)}});
        codes_ = QStringList{q("A1"), q("A2"), q("A3"), q("A4"), q("A5")};
    }
    void TearDown() override
    {
        // The computation's prepared statements go back to the connection
        // they came from: it must still be open.
        loop_.reset();
        DbTest::TearDown();
    }

    // The mid-month run's rows of an employee: its year-to-date row
    // (1,499.99 of OW, CPF 299.00 and 256.00), its header (SDF 0.50) and
    // the CDAC it took (1.50).
    void midMonthRows(const char* emp, bool unnoticed = false)
    {
        const QString e = q(emp);
        const QStringList sql{
            q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, ORI_OWWAGE, ORI_AWWAGE, "
              "EMPLOYEECPF, EMPLOYERCPF, OWCPFEMPEE, OWCPFEMPER, NSPOT, NSPSHIFT) VALUES "
              "('%1', '202606', 'M', 1499.99, 0, 0, 1499.99, 0, -299, 256, -299, 256, 1499.99, 0)").arg(e),
            q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, SDF) VALUES ('202606', 'M', '%1', 0.5)").arg(e),
            q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
              "VALUES ('202606', 'M', '%1', 'CDAC', -9900, -1.5)").arg(e)};
        for (const QString& s : sql) {
            // Unnoticed: written past the connection's own bookkeeping, as
            // if by another program, so that only a read can find it.
            if (unnoticed)
                db().backend().execScript(s, s);
            else
                db().execScript(s);
        }
    }

    // The run's inputs of the employee, on a computation of its own or on
    // the one the loop keeps from employee to employee.
    void prepare(EmployeePay& pay, const QString& emp, const char* period = "202606")
    {
        pay.load().key.EmpCode = emp;
        pay.load().key.Period = q(period);
        pay.load().key.RunCode = q("E");
        runs_.attach(pay, pay.key.Period, pay.key.RunCode).choices.RunYear = 2026;
        pay.load().key.PeriodYear = 2026;
        pay.load().key.PeriodMonth = pay.key.Period.mid(4, 2).toInt();
        const QDate first(2026, pay.key.PeriodMonth, 1);
        pay.load().window.RunStartDate = first;
        pay.load().window.RunMidDate = first.addDays(14);
        pay.load().window.RunEndDate = first.addDays(first.daysInMonth() - 1);
        pay.cpf.FundClass = q("CLASS1");
        pay.cpf.CpfOrdinaryWage = m("1500");
        pay.cpf.CpfAdditionalWage = Money();
        pay.cpf.CpfTotalWage = pay.cpf.CpfOrdinaryWage;
        pay.cpf.OwSnapshot = pay.cpf.CpfOrdinaryWage;
        pay.cpf.AwSnapshot = Money();
        pay.totals.RunBasic = pay.cpf.CpfOrdinaryWage;
        pay.load().career.MonthSalary = pay.cpf.CpfOrdinaryWage;
        pay.funds.SdfWageCeiling = m("4500");
        pay.funds.SdfRate = m("0.25");
        pay.funds.SdfMinimum = m("2");
        pay.load().employee.TerminationCode = q("N");
        pay.funds.SindaWageAddition = pay.funds.FundWageAddition = Money();
        pay.cpf.SkipOtherCycleLoad = pay.cpf.TreatAsPr = false;
        pay.cpf.CpfBand = 0;
    }

    std::unique_ptr<EmployeePay> computation(const QString& emp, const char* period = "202606")
    {
        auto pay = std::make_unique<EmployeePay>(db(), setup_);
        prepare(*pay, emp, period);
        return pay;
    }

    // The steps that read the other cycles, as the assembly calls them,
    // and what they leave: CPF, the other cycles' sums, SDF and the CDAC
    // item of the run.
    QStringList figures(StatutorySteps& steps, EmployeePay& pay)
    {
        ComputeFwLevyAndPrMonthWage(steps, pay);
        DetermineCpfFundClass(steps, pay);
        const Money sdf = ComputeSdf(steps, pay);
        PostCommunityFunds(steps, pay);
        const Money cdac = db::Query::scalar(db(), q("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD = :P "
                                                     "AND CYCLE = 'E' AND ALLW_DED_CODE = 'CDAC'"),
                                             {{q("E"), pay.key.EmpCode}, {q("P"), pay.key.Period}})
                               .asMoney();
        return {q("EE=") + pay.cpf.EmployeeCpf.toString(2),
                q("ER=") + pay.cpf.EmployerCpf.toString(2),
                q("OTHER_OW=") + pay.otherCycles.OtherCyclesOwWage.toString(2),
                q("OTHER_AW=") + pay.otherCycles.OtherCyclesAwWage.toString(2),
                q("OTHER_EE=") + pay.otherCycles.OtherCyclesEmployeeCpf.toString(2),
                q("SDF=") + sdf.toString(2),
                q("CDAC=") + cdac.toString(2)};
    }

    // The employee computed as one of the loop's employees, on the loop's
    // one computation (inside a transaction, as the run computes).
    QStringList windowed(StatutorySteps& steps, int index)
    {
        prepare(loop(), codes_.at(index));
        loop().RunEmployees.codes = &codes_;
        loop().RunEmployees.index = index;
        return figures(steps, loop());
    }

    EmployeePay& loop()
    {
        if (!loop_) loop_ = std::make_unique<EmployeePay>(db(), setup_);
        return *loop_;
    }

    QStringList codes_;
    payrun::RunSetup setup_;
    test::TestRuns runs_;
    std::unique_ptr<EmployeePay> loop_;
};

// Without rows of another cycle: CPF on 1,500.00 at 37 % is 555.00, the
// employee's 20 % 300.00; SDF 0.25 % is 3.75; CDAC on 1,500.00 is 0.50.
const QStringList kNoOtherCycle{q("EE=-300.00"), q("ER=255.00"), q("OTHER_OW=0.00"), q("OTHER_AW=0.00"), q("OTHER_EE=0.00"),
                                q("SDF=3.75"),   q("CDAC=-0.50")};
// After the mid-month run: the month's 2,999.99 gives 1,110.00 of CPF,
// 599.00 of it the employee's; the mid-month run took 299.00 and 256.00.
// SDF on 2,999.99 is 7.50, less the 0.50 paid; CDAC on 2,999.99 is 1.00,
// less the 1.50 taken: 0.50 back.
const QStringList kAfterMidMonth{q("EE=-300.00"),      q("ER=255.00"),  q("OTHER_OW=1499.99"), q("OTHER_AW=0.00"),
                                 q("OTHER_EE=-299.00"), q("SDF=7.00"), q("CDAC=0.50")};

TEST_P(OtherCycleStepsTest, LoopGivesTheFiguresOfTheReadsOneByOne)
{
    // A2 and A4 ran at mid-month; A3 has only a bonus run's year-to-date
    // row (an AW of 1,000.00 with its CPF); A1 and A5 have nothing else.
    midMonthRows("A2");
    midMonthRows("A4");
    db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFAWWAGE, ORI_AWWAGE, ACTUAL_AW_PAID, EMPLOYEECPF, "
                           "EMPLOYERCPF, AWCPFEMPEE, AWCPFEMPER) VALUES ('A3', '202606', 'B', 1000, 1000, 1000, -200, 170, -200, 170)"));

    // Each alone first, every read made; the run's rows are removed
    // between, so that both passes start from the same rows.
    QList<QStringList> alone;
    {
        StatutorySteps steps(db(), q("202606"), q("E"));
        for (const QString& code : std::as_const(codes_)) {
            auto pay = computation(code);
            alone << figures(steps, *pay);
        }
    }
    db::Query::run(db(), q("DELETE FROM P_DTRXAW WHERE CYCLE = 'E'"));
    db::Query::run(db(), q("DELETE FROM YTDEMPL WHERE CYCLE = 'E'"));
    db::Query::run(db(), q("DELETE FROM CPFMAX"));

    db::Transaction tx(db());
    StatutorySteps steps(db(), q("202606"), q("E"));
    for (int i = 0; i < codes_.size(); ++i) {
        // Twice, as the run's two computation passes do.
        EXPECT_EQ(windowed(steps, i), alone.at(i)) << codes_.at(i).toStdString();
        EXPECT_EQ(windowed(steps, i), alone.at(i)) << codes_.at(i).toStdString();
    }
    tx.commit();

    EXPECT_EQ(alone.at(0), kNoOtherCycle);
    EXPECT_EQ(alone.at(1), kAfterMidMonth);
    EXPECT_EQ(alone.at(3), kAfterMidMonth);
    EXPECT_EQ(alone.at(4), kNoOtherCycle);
    // The bonus run's AW and CPF count as the period's other cycles.
    EXPECT_EQ(alone.at(2).mid(2, 3), (QStringList{q("OTHER_OW=0.00"), q("OTHER_AW=1000.00"), q("OTHER_EE=-200.00")}));
}

// The items of the other cycles that the SDF counts as voluntary
// contributions (codes of the year outside the CPF wages and marked
// voluntary), and the mid-month rows asked by their cycle: the loop's
// window gives what the reads one by one give. A2 ran at mid-month with a
// voluntary 4.25 and another deduction of 3.00, A3 has a bonus run's
// voluntary 1.10 and its year-to-date row, A1 nothing.
TEST_P(OtherCycleStepsTest, VoluntaryItemsAndMidMonthRowsOfTheWindowAreTheReadsOneByOne)
{
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, IS_FUND, IS_VOL) VALUES "
                           "('2026', 'VOLX', 'N', 'T'), ('2026', 'OTHERX', 'N', 'F'), ('2025', 'VOLY', 'N', 'T')"));
    midMonthRows("A2");
    db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) VALUES "
                           "('202606', 'M', 'A2', 'VOLX', 1, -4.25), ('202606', 'M', 'A2', 'OTHERX', 2, -3), "
                           "('202606', 'M', 'A2', 'VOLY', 3, -7), ('202606', 'B', 'A3', 'VOLX', 1, -1.1)"));
    db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFAWWAGE, ORI_AWWAGE, ACTUAL_AW_PAID) "
                           "VALUES ('A3', '202606', 'B', 0, 0, 0)"));
    const auto voluntary = [&](StatutorySteps& steps, EmployeePay& pay) {
        const QStringList f = figures(steps, pay);
        return f + QStringList{q("VOL=") + pay.funds.SdfVoluntaryOtherCycles.toString(2)};
    };
    QList<QStringList> alone;
    {
        StatutorySteps steps(db(), q("202606"), q("E"));
        for (int i = 0; i < 3; ++i) {
            auto pay = computation(codes_.at(i));
            alone << voluntary(steps, *pay);
        }
    }
    db::Query::run(db(), q("DELETE FROM P_DTRXAW WHERE CYCLE = 'E'"));
    db::Query::run(db(), q("DELETE FROM YTDEMPL WHERE CYCLE = 'E'"));
    db::Query::run(db(), q("DELETE FROM CPFMAX"));
    EXPECT_EQ(alone.at(0).last(), q("VOL=0.00"));
    EXPECT_EQ(alone.at(1).last(), q("VOL=-4.25"));
    EXPECT_EQ(alone.at(2).last(), q("VOL=-1.10"));

    db::Transaction tx(db());
    StatutorySteps steps(db(), q("202606"), q("E"));
    for (int i = 0; i < 3; ++i) {
        prepare(loop(), codes_.at(i));
        loop().RunEmployees.codes = &codes_;
        loop().RunEmployees.index = i;
        EXPECT_EQ(voluntary(steps, loop()), alone.at(i)) << codes_.at(i).toStdString();
        OtherCycleRows& known = loop().otherCycleRows();
        // Only A2 has rows of the mid-month cycle; A3's are the bonus run's.
        EXPECT_EQ(known.mayHave(loop().record(), OtherCycleRows::Table::Ytd, q("M")), i == 1) << i;
        EXPECT_EQ(known.mayHave(loop().record(), OtherCycleRows::Table::Header, q("M")), i == 1) << i;
        EXPECT_EQ(known.mayHave(loop().record(), OtherCycleRows::Table::Ytd), i != 0) << i;
        const QList<OtherCycleRows::Row>* rows = known.rowsOf(loop().record());
        ASSERT_NE(rows, nullptr);
        QStringList held;
        for (const OtherCycleRows::Row& r : *rows)
            if (r.table == OtherCycleRows::Table::Items)
                held << r.cycle + q(" ") + r.code + q(" ") + QString::number(r.no.value_or(-99)) + q(" ") + r.a.toString(2);
        const QStringList expected = i == 0 ? QStringList()
                                     : i == 1 ? QStringList{q("M CDAC -9900 -1.50"), q("M OTHERX 2 -3.00"), q("M VOLX 1 -4.25"),
                                                            q("M VOLY 3 -7.00")}
                                              : QStringList{q("B VOLX 1 -1.10")};
        EXPECT_EQ(held, expected) << i;
    }
    tx.commit();
}

// Rows the loop's statement did not see (written past the connection) are
// not found for an employee it knew had none: proof that none of the
// other-cycle reads was made. Read alone, the same employee finds them.
TEST_P(OtherCycleStepsTest, EmployeeWithoutOtherCyclesMakesNoneOfTheReads)
{
    db::Transaction tx(db());
    StatutorySteps steps(db(), q("202606"), q("E"));
    EXPECT_EQ(windowed(steps, 0), kNoOtherCycle);

    midMonthRows("A2", true);
    EXPECT_EQ(windowed(steps, 1), kNoOtherCycle);
    OtherCycleRows& known = loop().otherCycleRows();
    EXPECT_FALSE(known.mayHave(loop().record(), OtherCycleRows::Table::Header));
    EXPECT_FALSE(known.mayHave(loop().record(), OtherCycleRows::Table::Items));
    EXPECT_FALSE(known.mayHave(loop().record(), OtherCycleRows::Table::Ytd));

    db::Query::run(db(), q("DELETE FROM P_DTRXAW WHERE CYCLE = 'E'"));
    auto single = computation(q("A2"));
    EXPECT_EQ(figures(steps, *single), kAfterMidMonth);
    tx.commit();
}

// A rolled-back savepoint (a failed employee) and a new batch transaction
// read the knowledge again; a write of the run's own cycle does not.
TEST_P(OtherCycleStepsTest, RollbackAndNewTransactionReadAgain)
{
    for (int round = 0; round < 2; ++round) {
        db::Query::run(db(), q("DELETE FROM YTDEMPL"));
        db::Query::run(db(), q("DELETE FROM P_HTRX"));
        db::Query::run(db(), q("DELETE FROM P_DTRXAW"));
        db().begin();
        auto pay = computation(q("A2"));
        pay->RunEmployees.codes = &codes_;
        pay->RunEmployees.index = 1;
        OtherCycleRows& known = pay->otherCycleRows();
        EXPECT_FALSE(known.mayHave(pay->record(), OtherCycleRows::Table::Ytd));
        midMonthRows("A2", true);
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE) VALUES ('A2', '202606', 'E')"));
        EXPECT_FALSE(known.mayHave(pay->record(), OtherCycleRows::Table::Ytd)) << "own cycle's write";
        if (round == 0) {
            db().begin();
            db().rollback();
            EXPECT_TRUE(known.mayHave(pay->record(), OtherCycleRows::Table::Ytd));
            EXPECT_TRUE(known.mayHave(pay->record(), OtherCycleRows::Table::Header));
            EXPECT_TRUE(known.mayHave(pay->record(), OtherCycleRows::Table::Items));
            db().commit();
        } else {
            db().commit();
            db().begin();
            EXPECT_TRUE(known.mayHave(pay->record(), OtherCycleRows::Table::Ytd));
            db().commit();
        }
    }
}

// The CPF adjustment mode writes the period's cycle "C" year-to-date row in
// the middle of the computation: afterwards the employee has a row of
// another cycle, and the reads are made again.
TEST_P(OtherCycleStepsTest, OtherCycleRowWrittenByTheRunIsSeen)
{
    for (int month = 1; month <= 11; ++month)
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, ORI_OWWAGE) VALUES ('A1', :P, 'E', 8000, 8000)"),
                       {{q("P"), QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0'))}});
    db::Transaction tx(db());
    StatutorySteps steps(db(), q("202612"), q("E"));
    auto pay = computation(q("A1"), "202612");
    pay->cpf.CpfOrdinaryWage = m("8000");
    pay->cpf.CpfAdditionalWage = m("30000");
    pay->cpf.CpfTotalWage = m("38000");
    pay->RunEmployees.codes = &codes_;
    pay->RunEmployees.index = 0;
    EXPECT_FALSE(pay->otherCycleRows().mayHave(pay->record(), OtherCycleRows::Table::Ytd));
    pay->cpf.GroupAwTotal = m("4000");
    ComputeFwLevyAndPrMonthWage(steps, *pay);
    DetermineCpfFundClass(steps, *pay, payrun::CpfMode::Adjustment);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT GRP_TOTAL FROM YTDEMPL WHERE EMPCODE = 'A1' AND CYCLE = 'C'")).asMoney(), m("2000"));
    EXPECT_TRUE(pay->otherCycleRows().mayHave(pay->record(), OtherCycleRows::Table::Ytd));
    // The other tables are read again with it and still have nothing.
    EXPECT_FALSE(pay->otherCycleRows().mayHave(pay->record(), OtherCycleRows::Table::Header));
    EXPECT_FALSE(pay->otherCycleRows().mayHave(pay->record(), OtherCycleRows::Table::Items));
    // The same figures as the computation that finds the row by reading.
    EXPECT_EQ(pay->cpf.ActualAwPaid, m("2000"));
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-2000"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("1700"));
    tx.commit();
}

// The monthly run end to end over several employees: one ran at mid-month
// (its CDAC and SDF), another has a bonus run's items; everybody else's
// figures are those of a run without other cycles.
class OtherCycleRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'CDAC', 'CDAC', 'N')"));
        company_->addCdacRates();
        for (const char* code : {"C1", "C2", "C3", "C4"}) {
            FixtureEmployee e;
            e.code = q(code);
            e.salary = m("8500");
            e.hired = QDate(2020, 1, 6);
            e.items = {{q("TRANS"), m("200")}, {q("UNION"), m("-10")}};
            company_->addEmployee(e);
            db::Query::run(db(), q("UPDATE EMPLOYEE SET DOB=:D, RFUND_CODE1='CDAC' WHERE EMP_NO=:E"),
                           {{q("D"), QDate(1990, 6, 1)}, {q("E"), q(code)}});
            db::Query::run(db(), q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES (:E, 'DBS', '1', 100)"),
                           {{q("E"), q(code)}});
        }
    }

    PayRunResult run()
    {
        PayRunOptions o = monthRunOptions(QStringList{q("C1"), q("C2"), q("C3"), q("C4")});
        ui::CountingProgress progress;
        payrun::ProgramPayRunSteps steps(db(), prompt_);
        return runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    }

    QStringList header(const char* emp)
    {
        db::Query h(db(), q("SELECT * FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E"));
        h.bind(q("E"), q(emp));
        h.open();
        QStringList out;
        for (const char* c : {"BASIC", "TOTAL_DEDUCTION", "GROSS_WAGE", "CPFEMPEE", "CPFEMPER", "SDF", "NETT_WAGE"})
            out << q(c) + q("=") + (h.eof() ? q("none") : h.money(q(c)).toString(2));
        return out;
    }

    QStringList items(const char* emp)
    {
        db::Query d(db(), q("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E "
                            "ORDER BY ALLW_DED_CODE"));
        d.bind(q("E"), q(emp));
        QStringList out;
        for (d.open(); !d.eof(); d.next())
            out << d.text(q("ALLW_DED_CODE")) + q(" ") + d.money(q("AMOUNT")).toString(2);
        return out;
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    payrun::PayRunSession session_{q("PAYROLL"), {}, q("2026"), q("2026")};
};

TEST_P(OtherCycleRunTest, MonthlyRunAfterMidMonthAndBonusRuns)
{
    // C2 ran at mid-month: 1.00 of CDAC and 4.00 of SDF. C3's bonus run
    // took 1,500.00 under a code that counts in the self-help fund's wage.
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, SDF) VALUES ('202604', 'M', 'C2', 4)"));
    db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                           "VALUES ('202604', 'M', 'C2', 'CDAC', -9900, -1)"));
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_SICK_LV) "
                           "VALUES ('2026', 'BADJ', 'BADJ', 'N', 'T')"));
    db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                           "VALUES ('202604', 'B', 'C3', 'BADJ', 1, -1500)"));
    const PayRunResult r = run();
    ASSERT_EQ(r.processed, 4);
    EXPECT_EQ(r.failed, 0);

    // 8,500.00 + transport 200.00: CPF on the 8,000.00 ceiling, 1,600.00
    // and 1,360.00; SDF on 4,500.00 11.25; CDAC 3.00 and union 10.00.
    const QStringList plain{q("BASIC=8500.00"),     q("TOTAL_DEDUCTION=-13.00"), q("GROSS_WAGE=8700.00"), q("CPFEMPEE=-1600.00"),
                            q("CPFEMPER=1360.00"), q("SDF=11.25"),              q("NETT_WAGE=7087.00")};
    const QStringList plainItems{q("CDAC -3.00"), q("TRANS 200.00"), q("UNION -10.00")};
    for (const char* emp : {"C1", "C4"}) {
        EXPECT_EQ(header(emp), plain) << emp;
        EXPECT_EQ(items(emp), plainItems) << emp;
    }
    // C2: the 3.00 of CDAC less the 1.00 taken, the 11.25 of SDF less 4.00.
    EXPECT_EQ(header("C2"), (QStringList{q("BASIC=8500.00"), q("TOTAL_DEDUCTION=-12.00"), q("GROSS_WAGE=8700.00"),
                                         q("CPFEMPEE=-1600.00"), q("CPFEMPER=1360.00"), q("SDF=7.25"), q("NETT_WAGE=7088.00")}));
    EXPECT_EQ(items("C2"), (QStringList{q("CDAC -2.00"), q("TRANS 200.00"), q("UNION -10.00")}));
    // C3: the fund's wage is 8,700.00 less the bonus run's 1,500.00, and
    // CDAC on 7,200.00 is 2.00.
    EXPECT_EQ(header("C3"), (QStringList{q("BASIC=8500.00"), q("TOTAL_DEDUCTION=-12.00"), q("GROSS_WAGE=8700.00"),
                                         q("CPFEMPEE=-1600.00"), q("CPFEMPER=1360.00"), q("SDF=11.25"), q("NETT_WAGE=7088.00")}));
    EXPECT_EQ(items("C3"), (QStringList{q("CDAC -2.00"), q("TRANS 200.00"), q("UNION -10.00")}));
}

} // namespace

VELTO_DB_TEST_SUITE(OtherCycleStepsTest);
VELTO_DB_TEST_SUITE(OtherCycleRunTest);

} // namespace velto::test
