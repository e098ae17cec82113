// The run reads the master rows of its next employees together (employee
// row, career, calendar, carried no-pay rates, recurring items, EMPMISC,
// bank accounts). Each employee must still be computed from his own rows as
// they stand when he is computed: rows of his neighbours in the loop, rows
// read before an earlier employee changed them, or rows of a rolled-back
// employee would all give wrong figures.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "payengine/employee_loading.h"
#include "payengine/item_steps.h"
#include "payengine/employee_passes.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "payengine/run_setup.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"
#include "../run_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace velto::test {
namespace {

using namespace payrun;

QString q(const char* text) { return QString::fromLatin1(text); }

class NoLog : public payrules::PayLog {
public:
    void logMessage(const QString& message) override { lines << message; }
    QStringList lines;
};

// The employee context loaded for employees of one window, against the
// same employees each read alone.
class WindowedContextTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        co = std::make_unique<PayCompany>(db(), 2026);
        co->addStandardEmployees(4);
        rows = std::make_unique<EmployeeRows>(db());
        setup = loadRunSetup(db(), q("202604"), q("E"));
        // E1 takes 6 and 7 April off; E2's salary rises on 1 April; E3
        // carries a no-pay day rate from March.
        db::Query::run(db(), q("UPDATE EMP_CLD SET WORKCODE='O' WHERE EMP_NO='E1' AND DATE IN (:A, :B)"),
                       {{q("A"), QDate(2026, 4, 6)}, {q("B"), QDate(2026, 4, 7)}});
        career("E2", QDate(2026, 4, 1), "150");
        db::Query::run(db(), q("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, RATE) "
                               "VALUES ('202603', 'E', 'E3', 'NPL Day-C', 15.50)"));
        codes = {q("E1"), q("E2"), q("E3"), q("E5")};
    }
    // Its statements go before the database does.
    void TearDown() override
    {
        rows.reset();
        DbTest::TearDown();
    }

    void career(const char* emp, QDate effective, const char* salary)
    {
        db::Query::run(db(), q("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, "
                               "INCREMENT_AMT, NEW_SALARY, PERCENT) VALUES (:E, :D, :D, 'INC', 0, :S, :S, 100)"),
                       {{q("E"), q(emp)}, {q("D"), effective}, {q("S"), m(salary)}});
    }

    // The figures of the context the computation loads from the rows.
    std::string context(const QString& emp, const EmployeeWindow& window)
    {
        EmployeePay pay(db(), setup);
        pay.logSink = &log;
        pay.load().key.Period = q("202604");
        pay.load().key.RunCode = q("E");
        pay.sessionYear = q("2026");
        db::Query e(db(), q("SELECT * FROM EMPLOYEE WHERE EMP_NO=:E"));
        e.bind(q("E"), emp);
        e.open();
        pay.employeeRow = SetupRow::fromRecord(e, e.columnNames());
        e.close();
        pay.load().key.EmpCode = emp;
        pay.RunEmployees = window;
        LoadEmployeeContext(pay, *rows);
        return QStringList{pay.career.MonthSalary.toString(2), pay.window.FirstHalfWorkDays.toString(2), pay.window.SecondHalfWorkDays.toString(2),
                           pay.rates.DailyRate.toString(2), pay.npl.PrevNplDayRate.toString(2)}
            .join(q(" "))
            .toStdString();
    }

    EmployeeWindow at(int i) const { return {&codes, i}; }

    std::unique_ptr<PayCompany> co;
    RunSetup setup;
    NoLog log;
    QStringList codes;
    std::unique_ptr<EmployeeRows> rows;
};

// Month salary, first and second half's working days, day rate and the
// day rate carried from March. E1: 3,000.00 a month, 9 + 11 days (two days
// off); E2: 120.00 a day until March, 150.00 from April; E3: 15.50 an hour
// with March's rate; E5: 4,000.00, leaving on the 10th.
TEST_P(WindowedContextTest, EachEmployeeOfTheWindowGetsHisOwnRows)
{
    const std::vector<std::string> expected = {"3000.00 9.00 11.00 115.38 0.00", "150.00 11.00 11.00 150.00 0.00",
                                               "15.50 11.00 11.00 124.00 15.50", "4000.00 11.00 11.00 153.85 0.00"};
    db::Transaction t(db());
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ(context(codes.at(i), at(i)), expected.at(std::size_t(i))) << qPrintable(codes.at(i));
    // Outside the loop (no window), or with the window standing on another
    // employee, each is read alone: the same figures.
    for (int i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(context(codes.at(i), EmployeeWindow{}), expected.at(std::size_t(i))) << qPrintable(codes.at(i));
        EXPECT_EQ(context(codes.at(i), at((i + 1) % int(codes.size()))), expected.at(std::size_t(i))) << qPrintable(codes.at(i));
    }
    t.commit();
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(q("|")).toStdString();
}

// The window reads E2's rows with E1's; what changes through the
// connection before E2 is computed is what E2 gets, and what a rolled-back
// savepoint wrote is gone again.
TEST_P(WindowedContextTest, ChangesBetweenTwoEmployeesOfTheWindowAreSeen)
{
    db::Transaction batch(db());
    EXPECT_EQ(context(q("E1"), at(0)), "3000.00 9.00 11.00 115.38 0.00");
    {
        db::Transaction employee(db());
        career("E2", QDate(2026, 4, 1), "160");
        db::Query::run(db(), q("UPDATE EMP_CLD SET WORKCODE='O' WHERE EMP_NO='E2' AND DATE=:D"), {{q("D"), QDate(2026, 4, 20)}});
        db::Query::run(db(), q("UPDATE P_DTRXND SET RATE=16.25 WHERE EMPCODE='E3'"));
        EXPECT_EQ(context(q("E2"), at(1)), "160.00 11.00 10.00 160.00 0.00");
        EXPECT_EQ(context(q("E3"), at(2)), "15.50 11.00 11.00 124.00 16.25");
        // rolled back
    }
    EXPECT_EQ(context(q("E2"), at(1)), "150.00 11.00 11.00 150.00 0.00");
    EXPECT_EQ(context(q("E3"), at(2)), "15.50 11.00 11.00 124.00 15.50");
    batch.commit();
}

VELTO_DB_TEST_SUITE(WindowedContextTest);

// A pass of the per-employee table that changes the next employee's
// master rows while the first employee is computed.
struct ChangingSteps {
    std::function<void(EmployeePay&)> onBackPay;
    PayPassTable table() const
    {
        PayPassTable t = employeePasses();
        t.insert(t.begin() + 1, passFor({{}, false, true}, [this](const RunContext&, const EmployeeInputs&, const PassServices&, EmployeePay& pay) {
                     if (onBackPay)
                         onBackPay(pay);
                 }));
        return t;
    }
};

// The program's item steps, failing an employee once his record is
// assembled: by then his computation has read the rows of the window again.
class FailingAfterAssembly : public ItemSteps {
public:
    explicit FailingAfterAssembly(ItemSteps& inner) : inner_(inner) {}
    QString failing;

    bool ResetComputedAllowanceRows(EmployeeServices& env, const EmployeeInputs& in) override { return inner_.ResetComputedAllowanceRows(env, in); }
    void AllowanceAmount(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                         NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds, bool recomputeRecurringRows) override
    {
        inner_.AllowanceAmount(env, in, mode, rates, ot, npl, totals, cpf, funds, recomputeRecurringRows);
    }
    void ProcessBonusRunItems(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                              NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds, StepFlags& flags,
                              const QString& kind) override
    {
        inner_.ProcessBonusRunItems(env, in, mode, rates, ot, npl, totals, cpf, funds, flags, kind);
    }
    void ProcessSpecialRunItems(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                                OtState& ot, NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds, StepFlags& flags,
                                const QString& kind) override
    {
        inner_.ProcessSpecialRunItems(env, in, mode, rates, ot, npl, totals, cpf, funds, flags, kind);
    }
    void ComputeRateBases(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, OtState& ot, NplState& npl,
                          PayTotals& totals, CpfState& cpf, FundState& funds, const QString& mode, bool formulaPassDone) override
    {
        inner_.ComputeRateBases(env, in, rates, ot, npl, totals, cpf, funds, mode, formulaPassDone);
    }
    void PostLoanRepayments(EmployeeServices& env, const EmployeeInputs& in) override { inner_.PostLoanRepayments(env, in); }
    void AssemblePayRecord(EmployeePay& pay, const QString& kind) override
    {
        inner_.AssemblePayRecord(pay, kind);
        if (pay.key.EmpCode == failing)
            throw Error(QStringLiteral("Employee# ") + failing + QStringLiteral(" stopped"));
    }

private:
    ItemSteps& inner_;
};

class WindowedRunTest : public DbTest {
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
        // Three citizens of 35, each with rows of his own: A1 3,000.00 with
        // transport 200.00 and union -10.00, CDAC, to the bank; A2 4,050.00
        // with transport 150.00, CDAC, to the bank; A3 2,600.00 with meal
        // 100.00, no fund, exempt from SDF (EMPMISC), paid in cash, with
        // 30 April off.
        add("A1", "3000", {{q("TRANS"), m("200")}, {q("UNION"), m("-10")}}, "CDAC", "DBS");
        add("A2", "4050", {{q("TRANS"), m("150")}}, "CDAC", "DBS");
        add("A3", "2600", {{q("MEAL"), m("100")}}, "", "CASH");
        db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, CHAR1) VALUES ('A3', 'NOSDF')"));
        db::Query::run(db(), q("UPDATE EMP_CLD SET WORKCODE='O' WHERE EMP_NO='A3' AND DATE=:D"), {{q("D"), QDate(2026, 4, 30)}});
    }

    void add(const char* code, const char* salary, QList<FixtureItem> items, const char* fund, const char* bank)
    {
        FixtureEmployee e;
        e.code = q(code);
        e.salary = m(salary);
        e.hired = QDate(2020, 1, 6);
        e.items = std::move(items);
        company_->addEmployee(e);
        db::Query::run(db(), q("UPDATE EMPLOYEE SET DOB=:D, RFUND_CODE1=:F WHERE EMP_NO=:E"),
                       {{q("D"), QDate(1990, 6, 1)}, {q("F"), q(fund)}, {q("E"), e.code}});
        db::Query::run(db(), q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES (:E, :B, :N, 100)"),
                       {{q("E"), e.code}, {q("B"), q(bank)}, {q("N"), q("01234") + e.code}});
    }

    PayRunResult run(ChangingSteps& later, const QString& failing = QString())
    {
        PayRunOptions o = monthRunOptions(QStringList{q("A3"), q("A1"), q("A2")});
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        FailingAfterAssembly items(steps.steps().items);
        items.failing = failing;
        const PayPassTable passes = later.table();
        const PayRunSteps withChanges{steps.steps().recurring, items, &passes};
        return runPayroll(db(), session_, o, withChanges, prompt_, progress);
    }

    // The record's figures: header amounts, then the items.
    std::string record(const char* emp)
    {
        db::Query h(db(), q("SELECT * FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E"));
        h.bind(q("E"), q(emp));
        h.open();
        if (h.eof())
            return "no record";
        QStringList out;
        for (const char* c : {"BASIC", "GROSS_WAGE", "CPFEMPEE", "CPFEMPER", "SDF", "TOTAL_DEDUCTION", "NETT_WAGE", "BANKAMT",
                              "CASHAMT", "PAYDAY"})
            out << (h.isNull(q(c)) ? q("NULL") : h.money(q(c)).toString(2));
        h.close();
        db::Query d(db(), q("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E "
                            "ORDER BY ALLW_DED_CODE"));
        d.bind(q("E"), q(emp));
        for (d.open(); !d.eof(); d.next())
            out << d.text(q("ALLW_DED_CODE")) + q(":") + d.money(q("AMOUNT")).toString(2);
        return out.join(q(" ")).toStdString();
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_ = [] {
        PayRunSession s;
        s.userId = q("PAYROLL");
        s.sessionYear = s.leaveYear = q("2026");
        return s;
    }();
};

// Columns of record(): BASIC GROSS_WAGE CPFEMPEE CPFEMPER SDF
// TOTAL_DEDUCTION NETT_WAGE BANKAMT CASHAMT PAYDAY, then the items.
//
// A1: gross 3,200.00; CPF 37 % = 1,184.00, employee 20 % = 640.00, employer
// 544.00; SDF 0.25 % = 8.00; CDAC (2,000.01 to 3,500.00) 1.00; nett
// 3,200.00 - 11.00 - 640.00 = 2,549.00 to the bank.
const char* const kA1 = "3000.00 3200.00 -640.00 544.00 8.00 -11.00 2549.00 2549.00 0.00 22.00 "
                        "CDAC:-1.00 TRANS:200.00 UNION:-10.00";
// A2 as entered: gross 4,200.00; CPF 1,554.00 = 840.00 + 714.00; SDF 10.50;
// CDAC (3,500.01 to 5,000.00) 1.50; nett 4,200.00 - 1.50 - 840.00.
const char* const kA2 = "4050.00 4200.00 -840.00 714.00 10.50 -1.50 3358.50 3358.50 0.00 22.00 CDAC:-1.50 TRANS:150.00";
// A3: gross 2,700.00; CPF 999.00 = 540.00 + 459.00; no SDF, no fund; nett
// 2,160.00 in cash; 21 working days.
const char* const kA3 = "2600.00 2700.00 -540.00 459.00 0.00 0.00 2160.00 0.00 2160.00 21.00 MEAL:100.00";

// A2 as A1's computation left him: salary 4,150.00 from 1 April, transport
// 250.00, no fund, exempt from SDF, paid in cash, 20 April off. Gross
// 4,400.00; CPF 1,628.00 = 880.00 + 748.00; nett 3,520.00.
const char* const kA2Changed = "4150.00 4400.00 -880.00 748.00 0.00 0.00 3520.00 0.00 3520.00 21.00 TRANS:250.00";

TEST_P(WindowedRunTest, EachEmployeeIsComputedFromHisOwnRowsAsTheyStand)
{
    auto changeA2 = [&] {
        db::Query::run(db(), q("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, "
                               "INCREMENT_AMT, NEW_SALARY, PERCENT) VALUES ('A2', :D, :D, 'INC', 4050, 100, 4150, 100)"),
                       {{q("D"), QDate(2026, 4, 1)}});
        db::Query::run(db(), q("UPDATE EMP_ALW SET AMT=250 WHERE EMP_NO='A2' AND ALLOW_CODE='TRANS'"));
        db::Query::run(db(), q("UPDATE EMPLOYEE SET RFUND_CODE1='' WHERE EMP_NO='A2'"));
        db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, CHAR1) VALUES ('A2', 'NOSDF')"));
        db::Query::run(db(), q("UPDATE EMP_BNK SET BANK_ID='CASH' WHERE EMP_CODE='A2'"));
        db::Query::run(db(), q("UPDATE EMP_CLD SET WORKCODE='O' WHERE EMP_NO='A2' AND DATE=:D"), {{q("D"), QDate(2026, 4, 20)}});
    };
    struct Case {
        const char* name;
        bool change;
        bool failA1;
        int processed;
        const char* a1;
        const char* a2;
    };
    const Case cases[] = {
        {"rows as entered", false, false, 3, kA1, kA2},
        {"A1's step changes A2's rows", true, false, 3, kA1, kA2Changed},
        // A1 reads the rows of the window again after the change, then
        // fails: A2 is computed from his rows as they were.
        {"A1's step changes A2's rows and A1 fails", true, true, 2, "no record", kA2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Query::run(db(), q("DELETE FROM P_HTRX"));
        db::Query::run(db(), q("DELETE FROM P_DTRXAW"));
        db::Query::run(db(), q("DELETE FROM YTDEMPL"));
        ChangingSteps later;
        later.onBackPay = [&](EmployeePay& pay) {
            if (pay.key.EmpCode != q("A1") || !c.change)
                return;
            changeA2();
        };
        const PayRunResult r = run(later, c.failA1 ? q("A1") : QString());
        EXPECT_EQ(r.processed, c.processed);
        EXPECT_EQ(r.failed, c.processed == 3 ? 0 : 1);
        EXPECT_EQ(record("A1"), c.a1);
        EXPECT_EQ(record("A2"), c.a2);
        EXPECT_EQ(record("A3"), kA3);
        if (c.change && !c.failA1) {
            // Put A2 back as entered for the next case.
            db::Query::run(db(), q("DELETE FROM EMP_PROS WHERE EMP_CODE='A2' AND CODE='INC'"));
            db::Query::run(db(), q("UPDATE EMP_ALW SET AMT=150 WHERE EMP_NO='A2'"));
            db::Query::run(db(), q("UPDATE EMPLOYEE SET RFUND_CODE1='CDAC' WHERE EMP_NO='A2'"));
            db::Query::run(db(), q("DELETE FROM EMPMISC WHERE EMP_NO='A2'"));
            db::Query::run(db(), q("UPDATE EMP_BNK SET BANK_ID='DBS' WHERE EMP_CODE='A2'"));
            db::Query::run(db(), q("UPDATE EMP_CLD SET WORKCODE='F' WHERE EMP_NO='A2' AND DATE=:D"), {{q("D"), QDate(2026, 4, 20)}});
        }
    }
}

// Each employee run alone (a window of one) gives the same records as the
// three run together.
TEST_P(WindowedRunTest, AnEmployeeRunAloneGetsTheSameRecord)
{
    for (const char* emp : {"A2", "A3", "A1"}) {
        PayRunOptions o = monthRunOptions(QStringList{q(emp)});
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        ASSERT_EQ(runPayroll(db(), session_, o, steps.steps(), prompt_, progress).processed, 1) << emp;
    }
    EXPECT_EQ(record("A1"), kA1);
    EXPECT_EQ(record("A2"), kA2);
    EXPECT_EQ(record("A3"), kA3);
}

// Formula variables taken from the employee's EMPLOYEE and EMPMISC rows:
// FVAR = EMPMISC NUMERIC1 + HRS_WORK_PERYEAR / 100, for each employee from
// his own rows, A2's as A1's computation changed them.
TEST_P(WindowedRunTest, FormulaVariablesComeFromEachEmployeesOwnRows)
{
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, FORMULA_CODE, ACTUAL_FORMULA) "
                           "VALUES ('2026', 'FVAR', 'FVAR', 'N', 'F', 'A02 + A03 / 100')"));
    db::Query::run(db(), q("INSERT INTO FORMULA (FIELD, FIELDTABLE, [TABLE]) VALUES ('#A02', 'NUMERIC1', 'EMPMISC'), "
                           "('#A03', 'HRS_WORK_PERYEAR', 'EMPLOYEE')"));
    db::Query::run(db(), q("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, START_MTH, START_YEAR, END_MTH, "
                           "END_YEAR, IS_RECURRING) SELECT EMP_NO, 'FVAR', 1, 'T', 1, 2026, 12, 2026, 'T' FROM EMPLOYEE"));
    db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, NUMERIC1) VALUES ('A1', 12.5)"));
    db::Query::run(db(), q("UPDATE EMPMISC SET NUMERIC1 = 40 WHERE EMP_NO = 'A3'"));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET HRS_WORK_PERYEAR = 2288 WHERE EMP_NO = 'A3'"));
    const auto fvar = [&](const char* emp) {
        return db::Query::scalar(db(), q("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E "
                                         "AND ALLW_DED_CODE='FVAR'"),
                                 {{q("E"), q(emp)}})
            .asMoney()
            .toString(2)
            .toStdString();
    };
    for (bool change : {false, true}) {
        SCOPED_TRACE(change);
        ChangingSteps later;
        later.onBackPay = [&](EmployeePay& pay) {
            if (pay.key.EmpCode != q("A1") || !change)
                return;
            db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, NUMERIC1) VALUES ('A2', 7.25)"));
            db::Query::run(db(), q("UPDATE EMPLOYEE SET HRS_WORK_PERYEAR = 2000 WHERE EMP_NO = 'A2'"));
        };
        ASSERT_EQ(run(later).processed, 3);
        // A1 12.50 + 20.80; A3 40.00 + 22.88; A2 0 + 20.80, or 7.25 + 20.00.
        EXPECT_EQ(fvar("A1"), "33.30");
        EXPECT_EQ(fvar("A2"), change ? "27.25" : "20.80");
        EXPECT_EQ(fvar("A3"), "62.88");
    }
}

// The customer's own MSO scheme takes the employee's EMPMISC NUMERIC1 as
// the month's MSO (ANLV_BAL): each employee his own, A2's as A1's
// computation wrote it.
TEST_P(WindowedRunTest, CustomerMsoTakesEachEmployeesOwnMiscNumber)
{
    session_.customer = common::CustomerProfile({.customId3 = q("CUSTOM_MSO")});
    db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, NUMERIC1) VALUES ('A1', 12.5)"));
    db::Query::run(db(), q("UPDATE EMPMISC SET NUMERIC1 = 40.333 WHERE EMP_NO = 'A3'"));
    const auto mso = [&](const char* emp) {
        return db::Query::scalar(db(), q("SELECT ANLV_BAL FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E"),
                                 {{q("E"), q(emp)}})
            .asMoney()
            .toString(2)
            .toStdString();
    };
    for (bool change : {false, true}) {
        SCOPED_TRACE(change);
        ChangingSteps later;
        later.onBackPay = [&](EmployeePay& pay) {
            if (pay.key.EmpCode == q("A1") && change)
                db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, NUMERIC1) VALUES ('A2', 7.25)"));
        };
        ASSERT_EQ(run(later).processed, 3);
        EXPECT_EQ(mso("A1"), "12.50");
        EXPECT_EQ(mso("A2"), change ? "7.25" : "0.00");
        // A3 is exempt from SDF, and the scheme is part of that step.
        EXPECT_EQ(mso("A3"), "0.00");
    }
}

// The state of each employee's record of the run that the loop reads for
// its next employees at once (the run's header and its lock, the no-pay
// rows already entered, the year's wages and CPFMAX row): A1's record is
// locked, A2 has a no-pay day entered, A3 has wages of January to March
// and a CPFMAX row. Run together, each gets what he gets run alone.
TEST_P(WindowedRunTest, RecordStateOfEachEmployeeIsReadAsHisOwn)
{
    const auto seed = [&] {
        for (const char* t : {"P_HTRX", "P_DTRXAW", "P_DTRXND", "P_DTRXNH", "P_DTRXAS", "YTDEMPL", "CPFMAX"})
            db::Query::run(db(), q("DELETE FROM %1").arg(q(t)));
        db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, ISLOCK) VALUES ('202604', 'E', 'A1', 123, :L)"),
                       {{q("L"), true}});
        db::Query::run(db(), q("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY) "
                               "VALUES ('202604', 'E', 'A2', 'NPL Day-C', 1)"));
        for (const char* period : {"202601", "202602", "202603"})
            db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE) VALUES ('A3', :P, 'E', 2700, 0)"),
                           {{q("P"), q(period)}});
        db::Query::run(db(), q("INSERT INTO CPFMAX (EMPCODE, [YEAR], CPFMAX, OWWAGE, AWWAGE) VALUES ('A3', '2026', 9, 9, 9)"));
    };
    const auto runOf = [&](const QStringList& codes) {
        PayRunOptions o = monthRunOptions(codes);
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        return runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    };
    // The record, its no-pay day rows and the employee's CPFMAX rows.
    const auto state = [&](const char* emp) {
        QStringList out{QString::fromStdString(record(emp))};
        db::Query n(db(), q("SELECT NPL_DAY_TYPE, FREQUENCY, AMOUNT FROM P_DTRXND WHERE PERIOD='202604' AND CYCLE='E' "
                            "AND EMPCODE=:E ORDER BY NPL_DAY_TYPE"));
        n.bind(q("E"), q(emp));
        for (n.open(); !n.eof(); n.next())
            out << n.text(q("NPL_DAY_TYPE")) + q(":") + n.money(q("FREQUENCY")).toString(2) + q(":") + n.money(q("AMOUNT")).toString(2);
        db::Query c(db(), q("SELECT CPFMAX, OWWAGE, AWWAGE FROM CPFMAX WHERE EMPCODE=:E ORDER BY RID"));
        c.bind(q("E"), q(emp));
        for (c.open(); !c.eof(); c.next())
            out << q("CPFMAX ") + c.money(q("CPFMAX")).toString(2) + q(" ") + c.money(q("OWWAGE")).toString(2) + q(" ")
                    + c.money(q("AWWAGE")).toString(2);
        return out.join(q(" | ")).toStdString();
    };
    seed();
    const PayRunResult together = runOf({q("A1"), q("A2"), q("A3")});
    EXPECT_EQ(together.processed, 2);
    EXPECT_EQ(together.skipped, 1);
    EXPECT_TRUE(together.windowLines.contains(q("Employee Code [A1 ] - Record locked. ")))
        << together.windowLines.join(q("|")).toStdString();
    const std::string a1 = state("A1"), a2 = state("A2"), a3 = state("A3");
    // A1's locked record is left as it was; A2's entered day is priced and
    // deducted; A3's CPFMAX row of the year is edited, not added again: the
    // AW ceiling 102,000.00 less the year's OW estimate of 12 x 2,700.00.
    EXPECT_EQ(a1, "123.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00");
    EXPECT_NE(a2.find("NPL Day-C:1.00:-"), std::string::npos) << a2;
    EXPECT_EQ(a2.find("CPFMAX"), a2.rfind("CPFMAX")) << a2;
    EXPECT_NE(a3.find("| CPFMAX 69600.00 32400.00 0.00"), std::string::npos) << a3;
    EXPECT_EQ(a3.find("CPFMAX"), a3.rfind("CPFMAX")) << a3;
    for (const char* emp : {"A1", "A2", "A3"}) {
        seed();
        runOf({q(emp)});
        EXPECT_EQ(state(emp), emp == std::string("A1") ? a1 : emp == std::string("A2") ? a2 : a3) << emp;
    }
}

VELTO_DB_TEST_SUITE(WindowedRunTest);

} // namespace
} // namespace velto::test
