// A monthly pay run of the fixture company through the program's own step
// set, end to end on both engines: pay header, items, year-to-date row and
// payment split, every amount to the cent.

#include "pay_company.h"
#include "support/db_fixture.h"
#include "support/group_rows.h"

#include "dbupgrade/tables.h"
#include "payengine/payment_split.h"
#include "payengine/ytd_record.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"
#include "../run_options.h"

#include <gtest/gtest.h>

#include <functional>

namespace velto::test {
namespace {

using namespace payrun;

QString q(const char* text) { return QString::fromLatin1(text); }

class PayRunEndToEndTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        for (const char* code : {"CDAC", "SINDA", "MOSQ"})
            db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', :C, :C, 'N')"),
                           {{q("C"), q(code)}});
        // The self-help fund contributions by total wage.
        company_->addCdacRates();
        db::Query::run(db(), q("INSERT INTO CFUND_NEW (CAT, CODE, FROM_SALARY, TO_SALARY, RATE) VALUES "
                               "('SINDA', '01', 0, 1000, 1), ('SINDA', '02', 1000.01, 1500, 3), "
                               "('SINDA', '03', 1500.01, 2500, 5), ('SINDA', '04', 2500.01, 4500, 7), "
                               "('SINDA', '05', 4500.01, 7500, 9), ('SINDA', '06', 7500.01, 10000, 12), "
                               "('SINDA', '07', 10000.01, 15000, 18), ('SINDA', '08', 15000.01, 99999999, 30)"));
        // Work permit (basic skilled) levy of the year, by the day or the month.
        db::Query::run(db(), q("INSERT INTO FW_LEVY ([YEAR], CLASS, CATEGORY, PERIOD_PART, MAX_PER_MTH, DAILY_RATE) VALUES "
                               "('2026', 'WPB', 'FWL', '1', 300, 9.87), ('2026', 'WPB', 'FWL', '2', 330, 10.85)"));
    }

    PayCompany& co() { return *company_; }

    void addEmployee(const FixtureEmployee& e, QDate dob, const char* fund)
    {
        co().addEmployee(e);
        db::Query::run(db(), q("UPDATE EMPLOYEE SET DOB=:D, RFUND_CODE1=:F WHERE EMP_NO=:E"),
                       {{q("D"), dob}, {q("F"), q(fund)}, {q("E"), e.code}});
    }

    // The 35-year-old citizen of the tests: 8,500.00 a month, transport
    // 200.00 and union -10.00 every month.
    FixtureEmployee citizen(const char* code)
    {
        FixtureEmployee e;
        e.code = q(code);
        e.salary = m("8500");
        e.hired = QDate(2020, 1, 6);
        e.items = {{q("TRANS"), m("200")}, {q("UNION"), m("-10")}};
        return e;
    }

    PayRunResult run(const QStringList& codes, const char* period = "202604", ProgramPayRunSteps* steps = nullptr,
                     const PayRunSession* session = nullptr)
    {
        PayRunOptions o = monthRunOptions(codes, period);
        ui::CountingProgress progress;
        std::unique_ptr<ProgramPayRunSteps> own;
        if (!steps) {
            own = std::make_unique<ProgramPayRunSteps>(db(), prompt_);
            steps = own.get();
        }
        return runPayroll(db(), session ? *session : session_, o, steps->steps(), prompt_, progress);
    }

    static QString failures(const PayRunResult& r)
    {
        QStringList out;
        for (const PayRunFailure& f : r.failures)
            out << f.empCode + q(": ") + f.message;
        return out.join(q(" | "));
    }

    // The header's amounts as "COLUMN=amount" lines, in the order asked.
    QStringList header(const char* emp, std::initializer_list<const char*> columns, const char* period = "202604")
    {
        db::Query h(db(), q("SELECT * FROM P_HTRX WHERE PERIOD=:P AND CYCLE='E' AND EMPCODE=:E"));
        h.bind(q("P"), q(period)).bind(q("E"), q(emp));
        h.open();
        QStringList out;
        if (h.eof())
            return {q("no header")};
        for (const char* c : columns)
            out << q(c) + q("=") + (h.isNull(q(c)) ? q("NULL") : h.money(q(c)).toString(2));
        return out;
    }

    QStringList items(const char* emp, const char* period = "202604")
    {
        db::Query d(db(), q("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD=:P AND CYCLE='E' AND EMPCODE=:E "
                            "ORDER BY ALLW_DED_CODE"));
        d.bind(q("P"), q(period)).bind(q("E"), q(emp));
        QStringList out;
        for (d.open(); !d.eof(); d.next())
            out << d.text(q("ALLW_DED_CODE")) + q(" ") + d.money(q("AMOUNT")).toString(2);
        return out;
    }

    QStringList ytd(const char* emp, std::initializer_list<const char*> columns, const char* period = "202604")
    {
        db::Query y(db(), q("SELECT * FROM YTDEMPL WHERE PERIOD=:P AND CYCLE='E' AND EMPCODE=:E"));
        y.bind(q("P"), q(period)).bind(q("E"), q(emp));
        y.open();
        QStringList out;
        if (y.eof())
            return {q("no row")};
        for (const char* c : columns)
            out << q(c) + q("=") + (y.isNull(q(c)) ? q("NULL") : y.money(q(c)).toString(2));
        return out;
    }

    int count(const char* sql) { return db::Query::scalar(db(), q(sql)).asInt(); }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_{q("PAYROLL"), {}, q("2026"), q("2026")};
};

// April 2026 has 22 working days (Monday to Friday). The CPF rates of a
// citizen of 55 or under are 20 % (employee) and 17 % (employer) of the
// wage, the ordinary wage counted up to the ceiling of 8,000.00; the total
// is rounded to the dollar, the employee's share down to the dollar, and the
// employer pays the rest. SDF is 0.25 % of the wage up to 4,500.00.
TEST_P(PayRunEndToEndTest, CitizenAboveTheOrdinaryWageCeiling)
{
    addEmployee(citizen("C1"), QDate(1990, 6, 1), "CDAC");
    db::Query::run(db(), q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES ('C1', 'DBS', '0123456789', 100)"));
    const PayRunResult r = run({q("C1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(r.failed, 0);

    // Basic 8,500.00 + transport 200.00 = gross 8,700.00, all ordinary wage.
    // CPF on min(8,700.00, 8,000.00): 37 % = 2,960.00; employee 20 % =
    // 1,600.00, employer 1,360.00. SDF 0.25 % of 4,500.00 = 11.25. CDAC on a
    // wage above 7,500.00: 3.00. Deductions: union 10.00 + CDAC 3.00 = 13.00.
    // Nett: 8,700.00 - 13.00 - 1,600.00 = 7,087.00, all to the one bank
    // account.
    EXPECT_EQ(header("C1", {"BASIC", "TOTAL_ALLOWANCE", "TOTAL_DEDUCTION", "GROSS_WAGE", "CPF_WAGE", "CPFEMPEE", "CPFEMPER",
                            "TOTAL_CPF", "SDF", "FWL", "NETT_WAGE", "BANKAMT", "CHEQAMT", "CASHAMT", "PAYDAY"}),
              (QStringList{q("BASIC=8500.00"), q("TOTAL_ALLOWANCE=200.00"), q("TOTAL_DEDUCTION=-13.00"),
                           q("GROSS_WAGE=8700.00"), q("CPF_WAGE=8700.00"), q("CPFEMPEE=-1600.00"), q("CPFEMPER=1360.00"),
                           q("TOTAL_CPF=2960.00"), q("SDF=11.25"), q("FWL=0.00"), q("NETT_WAGE=7087.00"),
                           q("BANKAMT=7087.00"), q("CHEQAMT=0.00"), q("CASHAMT=0.00"), q("PAYDAY=22.00")}));
    EXPECT_EQ(items("C1"), (QStringList{q("CDAC -3.00"), q("TRANS 200.00"), q("UNION -10.00")}));
    // The year-to-date row keeps the month's wage as paid (the ceiling is
    // applied where the contribution is computed) and the contribution split
    // into its ordinary-wage parts; the payment mode of the run is the bank (0).
    EXPECT_EQ(ytd("C1", {"EMPLOYEECPF", "EMPLOYERCPF", "CPFOWWAGE", "CPFAWWAGE", "ORI_OWWAGE", "OWCPFEMPEE", "OWCPFEMPER",
                         "AWCPFEMPEE", "AWCPFEMPER", "GROSSWAGE", "WORKDAY", "GRP_C_SHIFT"}),
              (QStringList{q("EMPLOYEECPF=-1600.00"), q("EMPLOYERCPF=1360.00"), q("CPFOWWAGE=8700.00"), q("CPFAWWAGE=0.00"),
                           q("ORI_OWWAGE=8700.00"), q("OWCPFEMPEE=-1600.00"), q("OWCPFEMPER=1360.00"), q("AWCPFEMPEE=0.00"),
                           q("AWCPFEMPER=0.00"), q("GROSSWAGE=8700.00"), q("WORKDAY=22.00"), q("GRP_C_SHIFT=0.00")}));
    // Nothing to tell: the account takes 100 %.
    EXPECT_EQ(r.logCount, Money()) << db::Query::scalar(db(), q("SELECT MSG FROM ERRORLOG")).asString().toStdString();
}

// An employee paid to the bank without a bank account of 100 % is told in
// the log; the record is paid all the same.
TEST_P(PayRunEndToEndTest, BankPaymentWithoutAnAccountIsLogged)
{
    addEmployee(citizen("C1"), QDate(1990, 6, 1), "CDAC");
    const PayRunResult r = run({q("C1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(r.logCount, Money::fromUnits(1));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT MSG FROM ERRORLOG WHERE USERID='PAYROLL'")).asString(),
              q("ERROR 3001. Employee #C1 Bank Percentage must be 100%"));
    EXPECT_EQ(header("C1", {"NETT_WAGE", "BANKAMT"}), (QStringList{q("NETT_WAGE=7087.00"), q("BANKAMT=7087.00")}));
}

TEST_P(PayRunEndToEndTest, HireAndLeaverPaidTheirWorkingDays)
{
    const QList<FixtureEmployee> standard = co().standardEmployees(4);
    addEmployee(standard[3], QDate(1996, 1, 1), "");       // E4: 2,600.00, hired Wednesday 15 April
    addEmployee(standard[4], QDate(1980, 3, 1), "SINDA");  // E5: 4,000.00, leaving Friday 10 April
    const PayRunResult r = run({q("E4"), q("E5")});
    ASSERT_EQ(r.processed, 2) << failures(r).toStdString();

    // E4 works 15-17, 20-24 and 27-30 April: 12 of 22 days.
    // Basic 2,600.00 x 12 / 22 = 1,418.1818 -> 1,418.18. CPF 37 % = 524.73 ->
    // 525.00; employee 20 % = 283.64 -> 283.00; employer 242.00.
    // SDF 0.25 % = 3.5455 -> 3.55. Nett 1,418.18 - 283.00 = 1,135.18.
    EXPECT_EQ(header("E4", {"BASIC", "GROSS_WAGE", "CPFEMPEE", "CPFEMPER", "TOTAL_CPF", "SDF", "NETT_WAGE", "BANKAMT", "PAYDAY"}),
              (QStringList{q("BASIC=1418.18"), q("GROSS_WAGE=1418.18"), q("CPFEMPEE=-283.00"), q("CPFEMPER=242.00"),
                           q("TOTAL_CPF=525.00"), q("SDF=3.55"), q("NETT_WAGE=1135.18"), q("BANKAMT=1135.18"), q("PAYDAY=12.00")}));
    EXPECT_TRUE(items("E4").isEmpty());

    // E5 works 1-3 and 6-10 April: 8 of 22 days.
    // Basic 4,000.00 x 8 / 22 = 1,454.5454 -> 1,454.55. CPF 37 % = 538.18 ->
    // 538.00; employee 20 % = 290.91 -> 290.00; employer 248.00.
    // SDF 0.25 % = 3.6364 -> 3.64. SINDA on 1,000.01 to 1,500.00: 3.00.
    // Nett 1,454.55 - 3.00 - 290.00 = 1,161.55.
    EXPECT_EQ(header("E5", {"BASIC", "GROSS_WAGE", "CPFEMPEE", "CPFEMPER", "TOTAL_CPF", "SDF", "TOTAL_DEDUCTION", "NETT_WAGE",
                            "BANKAMT", "PAYDAY"}),
              (QStringList{q("BASIC=1454.55"), q("GROSS_WAGE=1454.55"), q("CPFEMPEE=-290.00"), q("CPFEMPER=248.00"),
                           q("TOTAL_CPF=538.00"), q("SDF=3.64"), q("TOTAL_DEDUCTION=-3.00"), q("NETT_WAGE=1161.55"),
                           q("BANKAMT=1161.55"), q("PAYDAY=8.00")}));
    EXPECT_EQ(items("E5"), (QStringList{q("SINDA -3.00")}));
    EXPECT_EQ(ytd("E5", {"EMPLOYEECPF", "EMPLOYERCPF", "CPFOWWAGE", "GROSSWAGE", "WORKDAY"}),
              (QStringList{q("EMPLOYEECPF=-290.00"), q("EMPLOYERCPF=248.00"), q("CPFOWWAGE=1454.55"), q("GROSSWAGE=1454.55"),
                           q("WORKDAY=8.00")}));
}

TEST_P(PayRunEndToEndTest, WorkPermitHolderPaysTheLevyAndNoCpf)
{
    FixtureEmployee w;
    w.code = q("W1");
    w.salary = m("1800");
    w.hired = QDate(2024, 3, 1);
    w.fundLevy = q("WPB");
    addEmployee(w, QDate(1995, 1, 1), "");
    db::Query::run(db(), q("UPDATE EMPLOYEE SET EMP_PASS_ISSUE_DATE=:I, EMP_PASS_EXPIRY=:X WHERE EMP_NO='W1'"),
                   {{q("I"), QDate(2024, 3, 1)}, {q("X"), QDate(2027, 2, 28)}});
    const PayRunResult r = run({q("W1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();

    // The whole month under a valid pass: the levy of the first half-year's
    // rate, 300.00 a month, paid by the employer. No CPF. SDF 0.25 % of
    // 1,800.00 = 4.50. Nett = gross = 1,800.00.
    EXPECT_EQ(header("W1", {"BASIC", "GROSS_WAGE", "CPF_WAGE", "CPFEMPEE", "CPFEMPER", "SDF", "FWL", "NETT_WAGE", "BANKAMT"}),
              (QStringList{q("BASIC=1800.00"), q("GROSS_WAGE=1800.00"), q("CPF_WAGE=0.00"), q("CPFEMPEE=0.00"),
                           q("CPFEMPER=0.00"), q("SDF=4.50"), q("FWL=300.00"), q("NETT_WAGE=1800.00"), q("BANKAMT=1800.00")}));
    EXPECT_EQ(ytd("W1", {"EMPLOYEECPF", "EMPLOYERCPF", "CPFOWWAGE", "GROSSWAGE"}),
              (QStringList{q("EMPLOYEECPF=0.00"), q("EMPLOYERCPF=0.00"), q("CPFOWWAGE=0.00"), q("GROSSWAGE=1800.00")}));
}

// A company that takes the levy back for no-pay and absent days: the
// worker's daily levy rate of the period's half-year times those days, as
// the "FWL" deduction; a run again gives the same item, and a company
// without the switch, or a citizen, gets none.
TEST_P(PayRunEndToEndTest, LevyTakenBackForNoPayAndAbsentDays)
{
    FixtureEmployee w;
    w.code = q("W1");
    w.salary = m("1800");
    w.hired = QDate(2024, 3, 1);
    w.fundLevy = q("WPB");
    addEmployee(w, QDate(1995, 1, 1), "");
    db::Query::run(db(), q("UPDATE EMPLOYEE SET EMP_PASS_ISSUE_DATE=:I, EMP_PASS_EXPIRY=:X WHERE EMP_NO='W1'"),
                   {{q("I"), QDate(2024, 3, 1)}, {q("X"), QDate(2027, 2, 28)}});
    addEmployee(citizen("C1"), QDate(1991, 5, 1), "");
    for (const char* emp : {"W1", "C1"}) {
        db::Query::run(db(), q("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY) "
                               "VALUES ('202604', 'E', :E, 'NPL Day-C', 2)"), {{q("E"), q(emp)}});
        db::Query::run(db(), q("INSERT INTO P_DTRXAS (PERIOD, CYCLE, EMPCODE, ABSENT_TYPE, FREQUENCY) "
                               "VALUES ('202604', 'E', :E, 'Absent-C', 0.5)"), {{q("E"), q(emp)}});
    }
    struct Case {
        const char* code4;
        QStringList workerItems;
    };
    // 2.5 days at 9.87 = 24.675, to the cent 24.68.
    const std::vector<Case> cases{{"F", {}}, {"T", {q("FWL -24.68")}}, {"T", {q("FWL -24.68")}}};
    for (const Case& c : cases) {
        co().setCompanyParameter(q("CODE4"), q(c.code4));
        const PayRunResult r = run({q("W1"), q("C1")});
        ASSERT_EQ(r.processed, 2) << failures(r).toStdString();
        QStringList levy;
        for (const QString& line : items("W1"))
            if (line.startsWith(q("FWL")))
                levy << line;
        EXPECT_EQ(levy, c.workerItems) << c.code4;
        for (const QString& line : items("C1"))
            EXPECT_FALSE(line.startsWith(q("FWL"))) << line.toStdString();
        // The month's levy itself is unchanged by the days taken back.
        EXPECT_EQ(header("W1", {"FWL"}), QStringList{q("FWL=300.00")});
    }
}

TEST_P(PayRunEndToEndTest, RunAgainGivesTheSameRows)
{
    addEmployee(citizen("C1"), QDate(1990, 6, 1), "CDAC");
    addEmployee(co().standardEmployees(4)[4], QDate(1980, 3, 1), "SINDA");
    // Every row the run writes, every column, as text; sorted, since an
    // employee's item rows have no order of their own (a server returns
    // rows it updated in another order).
    auto rows = [&] {
        QStringList out;
        for (const char* table : {"P_HTRX", "P_DTRXAW", "YTDEMPL"}) {
            QStringList lines;
            db::Query t(db(), q("SELECT * FROM %1").arg(q(table)));
            for (t.open(); !t.eof(); t.next()) {
                QStringList line{q(table)};
                for (const QString& c : t.columnNames())
                    if (c.toUpper() != q("RID"))
                        line << c.toUpper() + q("=") + t.value(c).asString();
                lines << line.join(q(" "));
            }
            lines.sort();
            out << lines;
        }
        return out;
    };
    ProgramPayRunSteps steps(db(), prompt_);   // one set for both runs, as the pay-run form keeps it
    const PayRunResult first = run({q("C1"), q("E5")}, "202604", &steps);
    ASSERT_EQ(first.processed, 2) << failures(first).toStdString();
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 2 + 4 + 2);    // two headers, C1's three items and E5's SINDA, two year-to-date rows

    const PayRunResult second = run({q("C1"), q("E5")}, "202604", &steps);
    ASSERT_EQ(second.processed, 2) << failures(second).toStdString();
    EXPECT_TRUE(second.cycleRowExisted);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(header("C1", {"NETT_WAGE"}), QStringList{q("NETT_WAGE=7087.00")});
}

// The form keeps its step set from run to run, and a later run's set-up
// may sit where the earlier one's did: what the steps read once per run is
// read again for the next run, so an allowance made non-CPF in between
// leaves the CPF wage.
TEST_P(PayRunEndToEndTest, NextRunOfTheSameStepsReadsTheSetUpAgain)
{
    addEmployee(citizen("C1"), QDate(1990, 6, 1), "CDAC");
    db::Query::run(db(), q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES ('C1', 'DBS', '0123456789', 100)"));
    ProgramPayRunSteps steps(db(), prompt_);
    struct SetUpChangeCase {
        const char* transportFund;
        const char* cpfWage;
    } cases[] = {{"O", "CPF_WAGE=8700.00"}, {"N", "CPF_WAGE=8500.00"}, {"O", "CPF_WAGE=8700.00"}};
    for (const SetUpChangeCase& c : cases) {
        SCOPED_TRACE(c.transportFund);
        db::Query::run(db(), q("UPDATE ALLOWNCE SET IS_FUND=:F WHERE ALLOW_CODE='TRANS'"), {{q("F"), q(c.transportFund)}});
        const PayRunResult r = run({q("C1")}, "202604", &steps);
        ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
        EXPECT_EQ(header("C1", {"CPF_WAGE", "GROSS_WAGE"}), (QStringList{q(c.cpfWage), q("GROSS_WAGE=8700.00")}));
    }
}

// December settles the year: March's bonus, paid but charged only in part,
// is charged now within what the year's ceiling leaves, at March's rates.
// The run leaves the trail of both months, and running it again leaves two
// rows, not four.
TEST_P(PayRunEndToEndTest, DecemberSettlesTheYearAndLeavesTheCpfTrail)
{
    addEmployee(citizen("C1"), QDate(1990, 6, 1), "CDAC");
    db::Query::run(db(), q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES ('C1', 'DBS', '0123456789', 100)"));
    for (int month = 1; month <= 11; ++month)
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, EMPLOYEECPF, "
                               "EMPLOYERCPF) VALUES ('C1', :P, 'E', 8700, :A, :X, -1600, 1360)"),
                       {{q("P"), co().period(month)}, {q("A"), month == 3 ? m("10000") : Money()},
                        {q("X"), month == 3 ? m("4000") : Money()}});
    const auto trail = [&] {
        QStringList out;
        db::Query t(db(), q("SELECT * FROM CPFTRX ORDER BY PPERIOD, EMPCODE, PERIOD"));
        for (t.open(); !t.eof(); t.next()) {
            QStringList f{t.text(q("PPERIOD")), t.text(q("PERIOD"))};
            for (const char* c : {"ACTUAL_AW_PAID", "CPFOWWAGE", "CPFAWWAGE", "CPFWAGE"}) f << t.money(q(c)).toString(2);
            f << t.text(q("CPFGROUP")) << t.text(q("FUND_LEVY"));
            for (const char* c : {"AGE", "CPF_RATE_EE", "CPF_RATE_ER"}) f << QString::number(t.dbl(q(c)), 'f', 2);
            f << t.money(q("CPFEE")).toString(2) << t.money(q("CPFER")).toString(2);
            out << f.join(q(" "));
        }
        return out;
    };
    ProgramPayRunSteps steps(db(), prompt_);
    for (int pass = 0; pass < 2; ++pass) {
        const PayRunResult r = run({q("C1")}, "202612", &steps);
        ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
        // The year's ceiling: 102,000.00 less twelve months of 8,000.00 =
        // 6,000.00, of which 4,000.00 was charged: 2,000.00 of March's
        // 6,000.00 is charged now, 400.00 / 340.00 on top of December's
        // 1,600.00 / 1,360.00. Nett 8,700.00 - 13.00 - 2,000.00.
        EXPECT_EQ(header("C1", {"GROSS_WAGE", "CPFEMPEE", "CPFEMPER", "TOTAL_CPF", "NETT_WAGE"}, "202612"),
                  (QStringList{q("GROSS_WAGE=8700.00"), q("CPFEMPEE=-2000.00"), q("CPFEMPER=1700.00"), q("TOTAL_CPF=3700.00"),
                               q("NETT_WAGE=6687.00")}))
            << pass;
        // December's wages are this run's, on the first run as on the
        // second.
        EXPECT_EQ(trail(),
                  (QStringList{q("202612 202603 4000.00 8700.00 10000.00 2000.00 5 CLASS1 35.75 20.00 17.00 -400.00 340.00"),
                               q("202612 202612 0.00 8700.00 0.00 8000.00 5 CLASS1 36.50 20.00 17.00 -1600.00 1360.00")}))
            << pass << " " << trail().join(q(" | ")).toStdString();
    }
    // A rerun after a rise of the allowance shows the new wages, not the
    // last run's.
    db::Query::run(db(), q("UPDATE EMP_ALW SET AMT = 300 WHERE EMP_NO = 'C1' AND ALLOW_CODE = 'TRANS'"));
    const PayRunResult again = run({q("C1")}, "202612", &steps);
    ASSERT_EQ(again.processed, 1) << failures(again).toStdString();
    EXPECT_EQ(trail().last(), q("202612 202612 0.00 8800.00 0.00 8000.00 5 CLASS1 36.50 20.00 17.00 -1600.00 1360.00"));
}

// December gives back more AW than the month's own shares hold: the refund
// is applied for, and the year-to-date row keeps the month's shares with
// their ordinary- and additional-wage parts, which add up to them.
TEST_P(PayRunEndToEndTest, DecemberRefundKeepsTheYearToDateParts)
{
    addEmployee(citizen("C1"), QDate(1990, 6, 1), "CDAC");
    db::Query::run(db(), q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES ('C1', 'DBS', '0123456789', 100)"));
    for (int month = 1; month <= 11; ++month)
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, EMPLOYEECPF, "
                               "EMPLOYERCPF) VALUES ('C1', :P, 'E', 8700, :A, :A, -1600, 1360)"),
                       {{q("P"), co().period(month)}, {q("A"), month == 3 ? m("20000") : Money()}});
    const PayRunResult r = run({q("C1")}, "202612");
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    // 6,000 of ceiling against 20,000 charged: 2,800 / 2,380 to give back,
    // more than December's 1,600 / 1,360.
    EXPECT_EQ(ytd("C1", {"EMPLOYEECPF", "EMPLOYERCPF", "OWCPFEMPEE", "OWCPFEMPER", "AWCPFEMPEE", "AWCPFEMPER"}, "202612"),
              (QStringList{q("EMPLOYEECPF=-1600.00"), q("EMPLOYERCPF=1360.00"), q("OWCPFEMPEE=-1600.00"), q("OWCPFEMPER=1360.00"),
                           q("AWCPFEMPEE=0.00"), q("AWCPFEMPER=0.00")}));
    EXPECT_EQ(header("C1", {"CPFEMPEE", "CPFEMPER"}, "202612"), (QStringList{q("CPFEMPEE=-1600.00"), q("CPFEMPER=1360.00")}));
}

TEST_P(PayRunEndToEndTest, FailingEmployeeRollsBackAlone)
{
    addEmployee(citizen("C1"), QDate(1990, 6, 1), "CDAC");
    FixtureEmployee f;
    f.code = q("F1");
    f.salary = m("3000");
    f.hired = QDate(2022, 1, 3);
    // Meal posts first; transport is paid in US dollars, and no exchange
    // rate is known, so the employee stops after the meal row was written.
    f.items = {{q("MEAL"), m("50")}, {q("TRANS"), m("100")}};
    addEmployee(f, QDate(1992, 2, 2), "CDAC");
    db::Query::run(db(), q("UPDATE EMPLOYEE SET LOCAL_CURR_CODE='T', FCURR_CODE='SGD' WHERE EMP_NO='F1'"));
    db::Query::run(db(), q("UPDATE EMP_ALW SET CURR_CODE='USD' WHERE EMP_NO='F1' AND ALLOW_CODE='TRANS'"));
    addEmployee(co().standardEmployees(4)[4], QDate(1980, 3, 1), "SINDA");

    PayRunSession session = session_;
    session.customer = common::CustomerProfile({.customId2 = q("MULTICURRENCY")});
    const PayRunResult r = run({q("C1"), q("F1"), q("E5")}, "202604", nullptr, &session);

    EXPECT_EQ(r.processed, 2);
    ASSERT_EQ(r.failed, 1);
    EXPECT_EQ(r.failures.first().empCode, q("F1"));
    EXPECT_EQ(r.failures.first().message, q("Employee# F1 Curr Code USD Unable to Locate Exchange Rate !"));
    for (const char* table : {"P_HTRX", "P_DTRXAW", "YTDEMPL"})
        EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM %1 WHERE EMPCODE='F1'").arg(q(table))).asInt(), 0) << table;
    // The employees before and after it are complete.
    EXPECT_EQ(header("C1", {"NETT_WAGE"}), QStringList{q("NETT_WAGE=7087.00")});
    EXPECT_EQ(header("E5", {"NETT_WAGE"}), QStringList{q("NETT_WAGE=1161.55")});
    EXPECT_EQ(items("E5"), QStringList{q("SINDA -3.00")});
}

// A year-to-date row made before the run's payment is split has no payment
// mode yet (NULL): the column's 0 would read as "all to the bank" and stop
// the split from taking the employee's own mode.
TEST_P(PayRunEndToEndTest, NewYearToDateRowsHaveNoPaymentModeYet)
{
    const std::vector<std::pair<const char*, std::function<void()>>> writers = {
        {"year-to-date record", [&] { payengine::YtdStore(db()).WriteYtdRecord(q("N1"), q("202604"), q("E"), {}); }},
        {"payment mode of the run",
         [&] { EXPECT_EQ(payengine::PaymentModeStore(db()).modeOfRun(q("N1"), q("202604"), q("E")), std::nullopt); }},
    };
    for (const auto& [name, write] : writers) {
        db::Query::run(db(), q("DELETE FROM YTDEMPL"));
        write();
        EXPECT_EQ(count("SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE='N1'"), 1) << name;
        EXPECT_EQ(count("SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE='N1' AND GRP_C_SHIFT IS NULL"), 1) << name;
    }
}

VELTO_DB_TEST_SUITE(PayRunEndToEndTest);

// A formula item is reset by the first pass and computed again in the
// second, after the record is assembled: its value lands in the record and
// every amount that depends on it.
TEST_P(PayRunEndToEndTest, SecondPassComputesTheFormulaItem)
{
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, FORMULA_CODE, ACTUAL_FORMULA) "
                           "VALUES ('2026', 'TRANS2', 'TRANS2', 'O', 'F', 'A01 * 5 / 100 + <TRANS>')"));
    db::Query::run(db(), q("INSERT INTO FORMULA (FIELD, FIELDTABLE, [TABLE]) VALUES ('#A01', 'BASIC', 'P_HTRX')"));
    FixtureEmployee e = citizen("C1");
    e.items << FixtureItem{q("TRANS2"), m("1")};
    addEmployee(e, QDate(1990, 6, 1), "CDAC");
    db::Query::run(db(), q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES ('C1', 'DBS', '0123456789', 100)"));
    const PayRunResult r = run({q("C1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();

    // TRANS2: 5 % of the basic 8,500.00 = 425.00, plus transport 200.00 =
    // 625.00. Gross 8,500.00 + 200.00 + 625.00 = 9,325.00, the CPF still
    // on the ceiling's 8,000.00. Nett 9,325.00 - 10.00 - 3.00 - 1,600.00.
    EXPECT_EQ(items("C1"), (QStringList{q("CDAC -3.00"), q("TRANS 200.00"), q("TRANS2 625.00"), q("UNION -10.00")}));
    EXPECT_EQ(header("C1", {"TOTAL_ALLOWANCE", "GROSS_WAGE", "CPF_WAGE", "CPFEMPEE", "CPFEMPER", "NETT_WAGE", "BANKAMT"}),
              (QStringList{q("TOTAL_ALLOWANCE=825.00"), q("GROSS_WAGE=9325.00"), q("CPF_WAGE=9325.00"), q("CPFEMPEE=-1600.00"),
                           q("CPFEMPER=1360.00"), q("NETT_WAGE=7712.00"), q("BANKAMT=7712.00")}));
    EXPECT_EQ(ytd("C1", {"CPFOWWAGE", "GROSSWAGE"}), (QStringList{q("CPFOWWAGE=9325.00"), q("GROSSWAGE=9325.00")}));
}

// Employees of a group (their codes start with its letter): the standard
// five and three citizens of the self-help funds, each paid differently.
QStringList addGroup(PayCompany& co, db::Database& db, QChar group)
{
    QList<FixtureEmployee> staff = co.standardEmployees(4);
    const struct {
        const char* salary;
        const char* fund;
    } citizens[] = {{"8500", "CDAC"}, {"2450.55", "SINDA"}, {"6100", "MOSQ"}};
    for (const auto& c : citizens) {
        FixtureEmployee e;
        e.salary = m(c.salary);
        e.hired = QDate(2021, 3, 8);
        e.items = {{q("TRANS"), m("200")}, {q("MEAL"), m("35.50")}, {q("UNION"), m("-10")}};
        staff << e;
    }
    QStringList codes;
    for (int i = 0; i < staff.size(); ++i) {
        staff[i].code = QString(group) + QString::number(i + 1);
        co.addEmployee(staff[i]);
        db::Query::run(db, q("UPDATE EMPLOYEE SET DOB=:D, RFUND_CODE1=:F WHERE EMP_NO=:E"),
                       {{q("D"), QDate(1975 + i * 3, 6, 1)}, {q("F"), q(i < 5 ? "" : citizens[i - 5].fund)},
                        {q("E"), staff[i].code}});
        codes << staff[i].code;
    }
    return codes;
}

// Every row a group's employees have in the tables a run writes, as
// test::GroupRows gives them (the audit lines without their time stamp, the
// items without the number of the recurring row they come from).
QStringList groupRecords(db::Database& db, QChar group)
{
    QStringList out;
    for (const auto& [table, column] : {std::pair{"P_HTRX", "EMPCODE"}, std::pair{"P_DTRXAW", "EMPCODE"},
                                        std::pair{"YTDEMPL", "EMPCODE"}, std::pair{"CPFMAX", "EMPCODE"},
                                        std::pair{"P_DTRXND", "EMPCODE"}, std::pair{"P_DTRXAS", "EMPCODE"},
                                        std::pair{"P_DTRXNH", "EMPCODE"}, std::pair{"AUDITDET", "EMPCODE"}})
        for (const QString& row : GroupRows(db, q(table), q(column), group, {q("DATE"), q("TIME"), q("TRNNO"), q("NO")}))
            out << q(table) + q(" ") + row;
    return out;
}

// A run's employees are computed in batches whose savepoints the server
// releases behind the next employee's work: each employee's rows are those
// of a run of him alone, to the cent.
TEST_P(PayRunEndToEndTest, EmployeesOfABatchWriteTheRowsOfARunOfEachAlone)
{
    const QStringList together = addGroup(co(), db(), u'A');
    const QStringList alone = addGroup(co(), db(), u'B');
    ProgramPayRunSteps steps(db(), prompt_);
    for (const QString& code : alone) {
        const PayRunResult r = run({code}, "202604", &steps);
        ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    }
    const PayRunResult r = run(together, "202604", &steps);
    EXPECT_EQ(r.processed, together.size()) << failures(r).toStdString();
    EXPECT_EQ(r.failed, 0);
    const QStringList a = groupRecords(db(), u'A'), b = groupRecords(db(), u'B');
    EXPECT_GE(a.size(), 4 * together.size());
    EXPECT_EQ(a.join(q("\n")).toStdString(), b.join(q("\n")).toStdString());
    // The first citizen: 8,500.00 with transport and meal, CPF on the
    // 8,000.00 ceiling, CDAC 3.00 and union 10.00.
    EXPECT_EQ(header("A6", {"GROSS_WAGE", "CPFEMPEE", "NETT_WAGE"}),
              (QStringList{q("GROSS_WAGE=8735.50"), q("CPFEMPEE=-1600.00"), q("NETT_WAGE=7122.50")}));
}

// A write of an employee that the server refuses only after his savepoint
// was released (his CPF ceiling row, which goes with the release): he fails alone with
// the server's message, once, and every other employee of the batch is
// written as a run without him writes them, whether the failure comes back
// in the next employee's work or in the batch's commit.
TEST_P(PayRunEndToEndTest, AWriteRefusedAfterTheEmployeeFailsHimAloneInTheBatch)
{
    const QStringList group = addGroup(co(), db(), u'A');
    const QStringList reference = addGroup(co(), db(), u'B');
    ProgramPayRunSteps steps(db(), prompt_);
    if (db().engine() == db::Engine::PostgreSQL)
        db().execScript(q("CREATE FUNCTION refuse_ceiling() RETURNS trigger AS 'BEGIN IF NEW.empcode IN (''A2'', ''A8'') "
                          "THEN RAISE EXCEPTION ''ceiling refused''; END IF; RETURN NEW; END' LANGUAGE plpgsql; "
                          "CREATE TRIGGER refuse_ceiling BEFORE INSERT ON cpfmax FOR EACH ROW EXECUTE FUNCTION refuse_ceiling()"));
    else
        db().execScript(q("CREATE TRIGGER refuse_ceiling BEFORE INSERT ON CPFMAX WHEN NEW.EMPCODE IN ('A2', 'A8') "
                          "BEGIN SELECT RAISE(ABORT, 'ceiling refused'); END"));
    // A2 in the middle of the batch, A8 its last employee.
    const PayRunResult r = run(group, "202604", &steps);
    EXPECT_EQ(r.processed, group.size() - 2);
    ASSERT_EQ(r.failed, 2) << failures(r).toStdString();
    EXPECT_EQ(r.failures[0].empCode, q("A2"));
    EXPECT_EQ(r.failures[1].empCode, q("A8"));
    for (const PayRunFailure& f : r.failures)
        EXPECT_TRUE(f.message.contains(q("ceiling refused"))) << f.message.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRORLOG WHERE MSG LIKE '%ceiling refused%'"), 2);
    QStringList lines = r.windowLines;
    lines.removeDuplicates();
    EXPECT_EQ(lines.size(), r.windowLines.size());

    QStringList without = reference;
    without.removeAll(q("B2"));
    without.removeAll(q("B8"));
    const PayRunResult b = run(without, "202604", &steps);
    ASSERT_EQ(b.processed, without.size()) << failures(b).toStdString();
    const auto written = [&](QChar group) {
        QStringList rows = groupRecords(db(), group);
        rows.removeIf([](const QString& r) { return r.startsWith(q("AUDITDET ")); });
        return rows.join(q("\n")).toStdString();
    };
    EXPECT_EQ(written(u'A'), written(u'B'));
    for (const char* table : {"P_HTRX", "P_DTRXAW", "YTDEMPL", "CPFMAX"})
        EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM %1 WHERE EMPCODE IN ('A2', 'A8')").arg(q(table))).asInt(), 0)
            << table;
    // The failure's own transaction writes the failed employee's audit
    // line, once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE EMPCODE IN ('A2', 'A8')"), 2);
}

// An employee whose audit line the database refuses fails alone: the run
// goes on with the others, paid as a run without him pays them, and his
// failure is logged once (his audit line cannot be written in the
// failure's own transaction either).
TEST_P(PayRunEndToEndTest, ARefusedAuditLineFailsTheEmployeeAlone)
{
    const QStringList group = addGroup(co(), db(), u'A');
    const QStringList reference = addGroup(co(), db(), u'B');
    ProgramPayRunSteps steps(db(), prompt_);
    if (db().engine() == db::Engine::PostgreSQL)
        db().execScript(q("CREATE FUNCTION refuse_audit() RETURNS trigger AS 'BEGIN IF NEW.empcode IN (''A3'', ''A8'') "
                          "THEN RAISE EXCEPTION ''audit line refused''; END IF; RETURN NEW; END' LANGUAGE plpgsql; "
                          "CREATE TRIGGER refuse_audit BEFORE INSERT ON auditdet FOR EACH ROW EXECUTE FUNCTION refuse_audit()"));
    else
        db().execScript(q("CREATE TRIGGER refuse_audit BEFORE INSERT ON AUDITDET WHEN NEW.EMPCODE IN ('A3', 'A8') "
                          "BEGIN SELECT RAISE(ABORT, 'audit line refused'); END"));
    const PayRunResult r = run(group, "202604", &steps);
    EXPECT_EQ(r.processed, group.size() - 2);
    ASSERT_EQ(r.failed, 2) << failures(r).toStdString();
    EXPECT_EQ(r.failures[0].empCode, q("A3"));
    EXPECT_EQ(r.failures[1].empCode, q("A8"));
    for (const PayRunFailure& f : r.failures)
        EXPECT_TRUE(f.message.contains(q("audit line refused"))) << f.message.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRORLOG WHERE MSG LIKE '%audit line refused%'"), 2);
    for (const char* table : {"P_HTRX", "P_DTRXAW", "YTDEMPL", "CPFMAX", "AUDITDET"})
        EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM %1 WHERE EMPCODE IN ('A3', 'A8')").arg(q(table))).asInt(), 0)
            << table;

    QStringList without = reference;
    without.removeAll(q("B3"));
    without.removeAll(q("B8"));
    const PayRunResult b = run(without, "202604", &steps);
    ASSERT_EQ(b.processed, without.size()) << failures(b).toStdString();
    EXPECT_EQ(groupRecords(db(), u'A').join(q("\n")).toStdString(), groupRecords(db(), u'B').join(q("\n")).toStdString());
}

class PayRunLoanTest : public PayRunEndToEndTest {
protected:
    void SetUp() override
    {
        PayRunEndToEndTest::SetUp();
        for (const char* code : {"LNCAR", "LNPC", "LNX"})
            db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', :C, :C, 'N')"),
                           {{q("C"), q(code)}});
        addEmployee(citizen("C1"), QDate(1990, 6, 1), "CDAC");
        addEmployee(citizen("C2"), QDate(1990, 6, 1), "CDAC");
        db::Query::run(db(), q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES "
                               "('C1', 'DBS', '0123456789', 100), ('C2', 'DBS', '0123456780', 100)"));
        // C1's car and computer loans go through pay, the third does not;
        // C2 has a car loan.
        db::Query::run(db(), q("INSERT INTO LOANS (ID, EMP_NO, ALLOW_CODE, TRANSFER_TO_PAY) VALUES "
                               "(1, 'C1', 'LNCAR', 'YES'), (2, 'C1', 'LNPC', 'YES'), (3, 'C1', 'LNX', 'NO'), "
                               "(4, 'C2', 'LNCAR', 'YES')"));
    }

    void redemption(int link, const char* emp, const char* period, const char* cycle, const char* amount,
                    const char* adjust1 = "0", const char* adjustEnd = "0")
    {
        db::Query::run(db(), q("INSERT INTO LOANS_RED (LINKID, EMP_NO, PERIOD, PAY_PERIOD, TOTAL_MONTHLY_PAY, ADJUST_AMT1, "
                               "ADJUST_END) VALUES (:L, :E, :P, :C, :A, :J, :N)"),
                       {{q("L"), link}, {q("E"), q(emp)}, {q("P"), q(period)}, {q("C"), q(cycle)}, {q("A"), m(amount)},
                        {q("J"), m(adjust1)}, {q("N"), m(adjustEnd)}});
    }

    void standardRows()
    {
        redemption(1, "C1", "202604", "END", "333.34");
        redemption(2, "C1", "202604", "END", "250", "120.55");
        redemption(3, "C1", "202604", "END", "99");
        redemption(1, "C1", "202604", "MID", "500");
        redemption(1, "C1", "202605", "END", "333.33");
        redemption(4, "C2", "202604", "END", "410.10");
    }
};

// The end-of-month instalments of the run's period and cycle, the adjusted
// amount in place of the instalment where there is one; the record is the
// same when run again.
TEST_P(PayRunLoanTest, InstalmentsOfTheMonthAreDeducted)
{
    standardRows();
    ProgramPayRunSteps steps(db(), prompt_);
    for (int pass = 0; pass < 2; ++pass) {
        const PayRunResult r = run({q("C1"), q("C2")}, "202604", &steps);
        ASSERT_EQ(r.processed, 2) << failures(r).toStdString();
        EXPECT_EQ(items("C1"), (QStringList{q("CDAC -3.00"), q("LNCAR -333.34"), q("LNPC -120.55"), q("TRANS 200.00"),
                                            q("UNION -10.00")}))
            << pass;
        // 7,087.00 - 333.34 - 120.55
        EXPECT_EQ(header("C1", {"TOTAL_DEDUCTION", "GROSS_WAGE", "NETT_WAGE", "BANKAMT"}),
                  (QStringList{q("TOTAL_DEDUCTION=-466.89"), q("GROSS_WAGE=8700.00"), q("NETT_WAGE=6633.11"),
                               q("BANKAMT=6633.11")}))
            << pass;
        EXPECT_EQ(items("C2"), (QStringList{q("CDAC -3.00"), q("LNCAR -410.10"), q("TRANS 200.00"), q("UNION -10.00")})) << pass;
        EXPECT_EQ(header("C2", {"NETT_WAGE"}), QStringList{q("NETT_WAGE=6676.90")}) << pass;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_DTRXAW WHERE NO = -99"), 3);
}

// Steps that outlive a run (the pay-record editor keeps its own) read the
// loan rows again for the next run of the same period: an instalment
// changed in between is the one deducted.
TEST_P(PayRunLoanTest, ARunAgainDeductsTheInstalmentAsChangedSince)
{
    standardRows();
    ProgramPayRunSteps steps(db(), prompt_);
    ASSERT_EQ(run({q("C2")}, "202604", &steps).processed, 1);
    EXPECT_EQ(items("C2"), (QStringList{q("CDAC -3.00"), q("LNCAR -410.10"), q("TRANS 200.00"), q("UNION -10.00")}));
    db::Query::run(db(), q("UPDATE LOANS_RED SET TOTAL_MONTHLY_PAY=:A WHERE LINKID=4"), {{q("A"), m("125.25")}});
    const PayRunResult again = run({q("C2")}, "202604", &steps);
    ASSERT_EQ(again.processed, 1) << failures(again).toStdString();
    EXPECT_EQ(items("C2"), (QStringList{q("CDAC -3.00"), q("LNCAR -125.25"), q("TRANS 200.00"), q("UNION -10.00")}));
    // 6,676.90 + 410.10 - 125.25
    EXPECT_EQ(header("C2", {"NETT_WAGE"}), QStringList{q("NETT_WAGE=6961.75")});
}

// A company whose redemption rows have no adjustment columns deducts the
// instalment itself.
TEST_P(PayRunLoanTest, RowsWithoutAdjustmentColumnsDeductTheInstalment)
{
    db::Query::run(db(), q("DROP TABLE LOANS_RED"));
    db::Query::run(db(), q("CREATE TABLE LOANS_RED (LINKID INTEGER, EMP_NO VARCHAR(12), PERIOD VARCHAR(6), "
                           "PAY_PERIOD VARCHAR(3), TOTAL_MONTHLY_PAY NUMERIC(19,4))"));
    for (const char* row : {"(1, 'C1', '202604', 'END', 333.34)", "(2, 'C1', '202604', 'END', 250)",
                            "(1, 'C1', '202604', 'MID', 500)", "(3, 'C1', '202604', 'END', 99)"})
        db::Query::run(db(), q("INSERT INTO LOANS_RED (LINKID, EMP_NO, PERIOD, PAY_PERIOD, TOTAL_MONTHLY_PAY) VALUES ") + q(row));
    const PayRunResult r = run({q("C1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("C1"), (QStringList{q("CDAC -3.00"), q("LNCAR -333.34"), q("LNPC -250.00"), q("TRANS 200.00"),
                                        q("UNION -10.00")}));
    EXPECT_EQ(header("C1", {"NETT_WAGE"}), QStringList{q("NETT_WAGE=6503.66")});
}

// The customer whose loan rows carry their own mid- and end-of-month
// amounts: the end-of-month amounts of the run's period, rows of one code
// adding up.
TEST_P(PayRunLoanTest, AdjustmentFormAddsTheEndOfMonthAmounts)
{
    redemption(1, "C1", "202604", "END", "333.34", "0", "80.25");
    redemption(1, "C1", "202604", "MID", "333.34", "0", "19.75");
    redemption(2, "C1", "202604", "END", "250", "0", "0");
    redemption(1, "C1", "202605", "END", "333.34", "0", "55");
    redemption(3, "C1", "202604", "END", "99", "0", "99");
    PayRunSession session = session_;
    session.customer = common::CustomerProfile({.customerId = q("VOMPREL")});
    const PayRunResult r = run({q("C1")}, "202604", nullptr, &session);
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("C1"), (QStringList{q("CDAC -3.00"), q("LNCAR -100.00"), q("TRANS 200.00"), q("UNION -10.00")}));
    EXPECT_EQ(header("C1", {"NETT_WAGE"}), QStringList{q("NETT_WAGE=6987.00")});
}

VELTO_DB_TEST_SUITE(PayRunLoanTest);


} // namespace
} // namespace velto::test
