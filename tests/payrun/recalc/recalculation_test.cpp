// Recalculating single pay records with the run's pass table, and taking
// one item out of the period's records, on both engines.

#include "recalc_company.h"

#include "payengine/employee_passes.h"
#include "payrun/pay_run_clear.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;


class LinesWindow : public RunWindow {
public:
    QString caption;
    QStringList lines;
    void setCaption(const QString& c) override { caption = c; }
    void addLine(const QString& line) override { lines << line; }
    void clear() override { lines.clear(); }
};

class RecalculationTest : public RecalcCompanyTest {
protected:
    void setItem(const char* emp, const char* code, Money amount)
    {
        const int changed = db::Query::run(db(), q("UPDATE P_DTRXAW SET AMOUNT=:A WHERE PERIOD='202604' AND CYCLE='E' "
                                                   "AND EMPCODE=:E AND ALLW_DED_CODE=:C"),
                                           {{q("A"), amount}, {q("E"), q(emp)}, {q("C"), q(code)}});
        if (changed == 0)
            db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                                   "VALUES ('202604', 'E', :E, :C, 0, :A)"),
                           {{q("A"), amount}, {q("E"), q(emp)}, {q("C"), q(code)}});
    }
};

// The month's records of every kind of employee, recalculated without a
// change, are the run's records column for column: the recalculation is
// the run's own pass table, not a sequence of its own.
TEST_P(RecalculationTest, UnchangedRecordsComeOutAsTheRunLeftThem)
{
    co().addStandardEmployees(4);
    // The daily- and hourly-rated employees' days and hours, as the time
    // clock leaves them; a day of no-pay leave for E1.
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, PAYDAY) VALUES ('202604', 'E', 'E2', 20), "
                           "('202604', 'E', 'E3', 150.5)"));
    db::Query::run(db(), q("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY) "
                           "VALUES ('202604', 'E', 'E1', 'NPL Day-C', 1)"));
    const QStringList codes{q("E1"), q("E2"), q("E3"), q("E4"), q("E5")};
    const PayRunResult r = run(codes);
    ASSERT_EQ(r.processed, 5) << failures(r).toStdString() << r.windowLines.join(q("|")).toStdString();
    QList<QStringList> before;
    for (const QString& c : codes)
        before << record(c);
    ASSERT_FALSE(before.first().isEmpty());

    EXPECT_EQ(recalculate(codes), (QList<bool>{true, true, true, true, true}));
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ(record(codes[i]).join(q("\n")).toStdString(), before[i].join(q("\n")).toStdString()) << codes[i].toStdString();
}

// An item the user changed in the record is computed into the record as a
// run with that item computes it; the recurring item is not posted again
// over the change, and a basic the user typed stays.
TEST_P(RecalculationTest, ChangedItemIsComputedAsTheRunComputesIt)
{
    co().addEmployee(co().standardEmployees(4).first());   // E1: 3,000.00, transport 200.00, union -10.00
    ASSERT_EQ(run({q("E1")}).processed, 1);
    EXPECT_EQ(headerValue("E1", "GROSS_WAGE"), q("3200.00"));

    setItem("E1", "TRANS", Money::fromUnits(300));
    EXPECT_EQ(recalculate({q("E1")}), QList<bool>{true});
    const QStringList recalculated = record(q("E1"));
    EXPECT_EQ(headerValue("E1", "GROSS_WAGE"), q("3300.00"));
    EXPECT_EQ(headerValue("E1", "TOTAL_ALLOWANCE"), q("300.00"));
    EXPECT_EQ(column(q("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE EMPCODE='E1' ORDER BY ALLW_DED_CODE")),
              (QStringList{q("TRANS 300"), q("UNION -10")}));

    // The same transport paid by the run from the employee's own rows.
    db::Query::run(db(), q("UPDATE EMP_ALW SET AMT=300 WHERE EMP_NO='E1' AND ALLOW_CODE='TRANS'"));
    ASSERT_EQ(run({q("E1")}).processed, 1);
    EXPECT_EQ(record(q("E1")).join(q("\n")).toStdString(), recalculated.join(q("\n")).toStdString());

    // A basic typed into the record is the record's basic.
    db::Query::run(db(), q("UPDATE P_HTRX SET BASIC=2500 WHERE EMPCODE='E1'"));
    EXPECT_EQ(recalculate({q("E1")}), QList<bool>{true});
    EXPECT_EQ(headerValue("E1", "BASIC"), q("2500.00"));
    EXPECT_EQ(headerValue("E1", "GROSS_WAGE"), q("2800.00"));
    EXPECT_EQ(headerValue("E1", "CPF_WAGE"), q("2800.00"));
    EXPECT_EQ(headerValue("E1", "PAYDAY"), q("22.00"));
}

// Without a record only a hire of the run's window gets one, the record a
// run makes; an employee already in service gets none.
TEST_P(RecalculationTest, OnlyAHireOfTheWindowGetsANewRecord)
{
    QList<FixtureEmployee> standard = co().standardEmployees(4);
    standard[3].items = {{q("TRANS"), Money::fromUnits(220)}};
    co().addEmployee(standard[0]);   // E1, in service
    co().addEmployee(standard[3]);   // E4, hired on 15 April, transport 220.00
    EXPECT_EQ(recalculate({q("E1"), q("E4")}), (QList<bool>{false, true}));
    EXPECT_TRUE(record(q("E1")).isEmpty());
    const QStringList made = record(q("E4"));
    EXPECT_EQ(headerValue("E4", "BASIC"), q("1418.18"));

    // The run makes the same record afresh.
    ASSERT_EQ(run({q("E4")}, "2").processed, 1);
    EXPECT_EQ(record(q("E4")).join(q("\n")).toStdString(), made.join(q("\n")).toStdString());
}

TEST_P(RecalculationTest, OutdatedDatabaseIsRefusedBeforeAnythingChanges)
{
    co().addEmployee(co().standardEmployees(4).first());
    ASSERT_EQ(run({q("E1")}).processed, 1);
    setItem("E1", "TRANS", Money::fromUnits(300));
    co().setVersion(Money::fromCents(970));
    const QStringList before = record(q("E1"));
    try {
        recalculate({q("E1")});
        FAIL() << "no refusal";
    } catch (const PayRunRefused& e) {
        EXPECT_EQ(e.message(), q("The DB version : 9.70 is outdated. Please contact Velto software for asssitance!"));
    }
    EXPECT_EQ(record(q("E1")), before);
    EXPECT_EQ(headerValue("E1", "GROSS_WAGE"), q("3200.00"));
}

// A recalculation that fails after the record was rewritten leaves it as
// it was, also for a caller without a transaction of its own.
TEST_P(RecalculationTest, FailedRecalculationLeavesTheRecordAsItWas)
{
    co().addEmployee(co().standardEmployees(4).first());
    ASSERT_EQ(run({q("E1")}).processed, 1);
    setItem("E1", "TRANS", Money::fromUnits(300));
    const QStringList before = record(q("E1"));
    ProgramPayRunSteps steps(db(), prompt_);
    PayPassTable table = employeePasses();
    table.push_back(passFor({{"E"}}, [](const RunContext&, const EmployeeInputs&, const PassServices&, EmployeePay&) {
        throw Error(q("the last step failed"));
    }));
    PayRunSteps failing = steps.steps();
    failing.passes = &table;
    PayRecordRecalculation r(db(), session_, options({q("E1")}), failing, prompt_);
    EXPECT_THROW(r.RecalculateEmployee(q("E1")), Error);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(record(q("E1")).join(q("\n")).toStdString(), before.join(q("\n")).toStdString());
    EXPECT_EQ(headerValue("E1", "GROSS_WAGE"), q("3200.00"));
}

class ClearItemTest : public RecalculationTest {
protected:
    void SetUp() override
    {
        RecalculationTest::SetUp();
        db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'BONUS', 'Bonus', 'A')"));
        FixtureEmployee e6 = co().standardEmployees(4).first();
        e6.code = q("E6");
        e6.salary = Money::fromUnits(4200);
        co().addEmployee(co().standardEmployees(4).first());
        co().addEmployee(e6);
        ASSERT_EQ(run({q("E1"), q("E6")}).processed, 2);
        withoutBonus_ = {record(q("E1")), record(q("E6"))};
        // A bonus paid inside both records.
        setItem("E1", "BONUS", Money::fromUnits(1000));
        setItem("E6", "BONUS", Money::fromUnits(1000));
        recalculate({q("E1"), q("E6")});
        withBonus_ = {record(q("E1")), record(q("E6"))};
    }

    void clear(LinesWindow& window)
    {
        ProgramPayRunSteps steps(db(), prompt_);
        ClearAllowanceCodeAndRecalculate(db(), session_, options({q("E1"), q("E6"), q("E9")}), steps.steps(), prompt_,
                                         q("BONUS"), window);
    }

    QList<QStringList> withoutBonus_, withBonus_;
};

TEST_P(ClearItemTest, ItemLeavesEveryRecordButALockedOne)
{
    EXPECT_EQ(headerValue("E1", "GROSS_WAGE"), q("4200.00"));
    db::Query::run(db(), q("UPDATE P_HTRX SET ISLOCK=:T WHERE EMPCODE='E6'"), {{q("T"), true}});
    const QStringList locked = record(q("E6"));
    ASSERT_TRUE(locked.join(q("\n")).contains(q("ALLW_DED_CODE=BONUS")));
    LinesWindow window;
    clear(window);
    EXPECT_EQ(window.caption, q("Process End Month"));
    EXPECT_EQ(window.lines, (QStringList{q("Employee Code [E1 ] - Clear record "), q("Employee Code [E6 ] - Record locked. "),
                                         q("- COMPLETED - ")}));
    EXPECT_EQ(record(q("E1")).join(q("\n")).toStdString(), withoutBonus_[0].join(q("\n")).toStdString());
    EXPECT_EQ(record(q("E6")).join(q("\n")).toStdString(), locked.join(q("\n")).toStdString());

    // The period lock keeps every record as it is.
    db::Query::run(db(), q("UPDATE P_HTRX SET ISLOCK=:F"), {{q("F"), false}});
    db::Query::run(db(), q("UPDATE PAYPARA1 SET [LOCK]='T', LOCKPERIOD='202604'"));
    clear(window);
    EXPECT_EQ(window.lines, (QStringList{q("Employee Code [E6 ] - Record locked. "), q("- COMPLETED - ")}));
    EXPECT_EQ(record(q("E6")), withBonus_[1]);
}

TEST_P(ClearItemTest, FailureRollsItsEmployeeBackAndEndsTheClear)
{
    db().execScript(q("DROP TABLE YTDEMPL"));
    LinesWindow window;
    try {
        clear(window);
        FAIL() << "no failure";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().endsWith(q(" Employee# E1 system is unable to clear the payroll!"))) << e.message().toStdString();
    }
    EXPECT_TRUE(window.lines.isEmpty()) << window.lines.join(q("|")).toStdString();
    EXPECT_EQ(column(q("SELECT EMPCODE, AMOUNT FROM P_DTRXAW WHERE ALLW_DED_CODE='BONUS' ORDER BY EMPCODE")),
              (QStringList{q("E1 1000"), q("E6 1000")}));
    EXPECT_EQ(headerValue("E1", "GROSS_WAGE"), q("4200.00"));
}

VELTO_DB_TEST_SUITE(RecalculationTest);
VELTO_DB_TEST_SUITE(ClearItemTest);

} // namespace
} // namespace velto::test
