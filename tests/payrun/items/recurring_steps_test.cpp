// The recurring-item steps as the run calls them: the employee taken from
// the run's employee row, and the second pass over a record, on both
// engines.

#include "employee/tables.h"
#include "payengine/tables.h"
#include "payengine/recurring_steps.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"
#include "support/pay_run_period.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace recurring_steps_test {

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }
QString q(const char* text) { return QString::fromLatin1(text); }

// Records the steps in the order they are called, with the state the pass
// hands them.
struct Recorder {
    // One list is shared by both recording classes, so the order between the item steps and the
    // passes shows too. They hold it by reference, so the recorder must outlive them.
    QStringList calls;
};

// The overrides compute nothing and change no state, so whatever a test finds changed in the pay
// comes from the steps under test.
class RecordingItems : public ItemSteps {
public:
    explicit RecordingItems(Recorder& r) : r_(r) {}
    bool ResetComputedAllowanceRows(EmployeeServices&, const EmployeeInputs&) override { r_.calls << q("Reset"); return false; }
    // The amount pass's own rate bases are always those before its
    // formulas: it is handed no state of the formula pass.
    void AllowanceAmount(EmployeeServices&, const EmployeeInputs&, const RecordMode&, RateState&, OtState&, NplState&,
                         PayTotals&, CpfState&, FundState&, bool) override
    {
        r_.calls << q("AllowanceAmount");
    }
    void ProcessBonusRunItems(EmployeeServices&, const EmployeeInputs&, const RecordMode&, RateState&, OtState&, NplState&,
                              PayTotals&, CpfState&, FundState&, StepFlags&, const QString&) override
    {
        r_.calls << q("Bonus");
    }
    void ProcessSpecialRunItems(EmployeeServices&, const EmployeeInputs&, const RecordMode&, RateState&, OtState&, NplState&,
                                PayTotals&, CpfState&, FundState&, StepFlags&, const QString&) override
    {
        r_.calls << q("Special");
    }
    void ComputeRateBases(EmployeeServices&, const EmployeeInputs&, RateState&, OtState&, NplState&, PayTotals&, CpfState&,
                          FundState&, const QString& mode, bool formulaPassDone) override
    {
        // With an empty mode the text has two spaces, "RateBases  done"; the expected lists rely
        // on that.
        r_.calls << q("RateBases ") + mode + (formulaPassDone ? q(" done") : q(""));
    }
    void PostLoanRepayments(EmployeeServices&, const EmployeeInputs&) override { r_.calls << q("Loans"); }
    void AssemblePayRecord(EmployeePay& pay, const QString& kind) override
    {
        // Takes the basic at the moment of the call, which shows that the header's figure was in
        // place before the record was assembled.
        r_.calls << q("Assemble ") + kind + q(" ") + pay.totals.RunBasic.toString(2);
    }

private:
    Recorder& r_;
};

class RecordingPasses : public RecomputePasses {
public:
    explicit RecordingPasses(Recorder& r) : r_(r) {}
    // The fixed 321.09 is easy to recognise, so the test can see where the result of the formula
    // pass ends up.
    Money AllowanceAmountWithFormula(EmployeeServices&, const EmployeeInputs&, const OtState&) override
    {
        r_.calls << q("Formulas");
        return m("321.09");
    }
    void ZeroNegativeNett(EmployeeServices&, const EmployeeInputs&, PayTotals&) override { r_.calls << q("ZeroNett"); }

private:
    Recorder& r_;
};

class RecurringStepsTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        employee::registerTables();
        payengine::registerTables();
        createTables({"EMP_ALW", "P_DTRXAW", "P_HTRX", "P_DTRXND", "P_DTRXNH", "P_DTRXAS"});
    }
    RunSetup setup_;
    test::TestRuns runs_;
};

// Posts through the step object instead of the poster, so it covers how the period, run, window
// dates, employee code and termination date get from the pay to the poster.
TEST_P(RecurringStepsTest, PostsTheEmployeeOfTheRunsEmployeeRow)
{
    db::Query::run(db(), q("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, ID, AMT, IS_PAY_MONTHLY) VALUES "
                           "('E7', 'TRANS', 1, 120.45, 'T'), ('E7', 'MID', 2, 50.00, 'F'), ('E8', 'TRANS', 3, 99.99, 'T')"));
    Recorder rec;
    RecordingItems items(rec);
    PayRecurringItemSteps steps(items);
    EmployeePay pay(db(), setup_);
    pay.load().key.Period = q("202405");
    pay.load().key.RunCode = q("E");
    pay.load().window.RunStartDate = QDate(2024, 5, 1);
    pay.load().window.RunMidDate = QDate(2024, 5, 15);
    // The key has no employee code yet. The step reads it from this row and leaves it in the key,
    // which is checked after the first call.
    pay.employeeRow.set(q("EMP_NO"), q("E7"));

    EXPECT_TRUE(steps.PostRecurringAllowances(pay, pay.load().key, pay.window, true));
    EXPECT_EQ(pay.key.EmpCode, q("E7"));
    // The check-only call reported TRANS as due but must not have written it.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_DTRXAW")).asInt(), 0);

    EXPECT_FALSE(steps.PostRecurringAllowances(pay, pay.load().key, pay.window, false));
    db::Query r(db(), q("SELECT EMPCODE, ALLW_DED_CODE, [NO], AMOUNT FROM P_DTRXAW ORDER BY RID"));
    r.open();
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.text(q("EMPCODE")), q("E7"));
    EXPECT_EQ(r.text(q("ALLW_DED_CODE")), q("TRANS"));
    EXPECT_EQ(r.integer(q("NO")), 1);
    EXPECT_EQ(r.money(q("AMOUNT")), m("120.45"));
    // One row in all: MID has flag "F" and is not due in run "E", and the items of E8 belong to
    // another employee.
    EXPECT_FALSE(r.next());
    r.close();

    // A leaver before the run window gets nothing; the next employee of
    // the same steps object is posted through the same statements.
    pay.employeeRow.set(q("EMP_NO"), q("E8"));
    // 30 April is before the window's start on 1 May and TRANS is not national service pay, so
    // there is nothing to post.
    pay.employeeRow.set(q("TERMINATION_DATE"), QDate(2024, 4, 30));
    EXPECT_FALSE(steps.PostRecurringAllowances(pay, pay.load().key, pay.window, true));
    // The row object is used again, so the date has to be cleared or E8 would still count as a
    // leaver in the next call.
    pay.employeeRow.set(q("TERMINATION_DATE"), QDate());
    steps.PostRecurringAllowances(pay, pay.load().key, pay.window, false);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE = 'E8'")).asMoney(), m("99.99"));
    // Posting recurring items calls none of the item steps; those belong to the second pass.
    EXPECT_TRUE(rec.calls.isEmpty());
}

// The header is found by period, cycle and employee. E7 has two for the same period, so run "E"
// must start from 2345.67 and run "B" from 999.99.
TEST_P(RecurringStepsTest, SecondPassStartsFromTheHeadersBasic)
{
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC) VALUES ('202405', 'E', 'E7', 2345.67), "
                           "('202405', 'B', 'E7', 999.99)"));
    struct Case {
        const char* runCode;
        bool kestran;
        QStringList calls;
    };
    // The order matters: the formulas come first, the rate bases are worked out after the amounts
    // and are told that the formula pass is done, and the record is assembled last from the
    // finished figures.
    const QStringList periodRun{q("Formulas"), q("AllowanceAmount"), q("RateBases  done"), q("RateBases OTNPL done"),
                                q("Assemble NO 2345.67")};
    // Run "B" leaves out the amount pass and the OTNPL rate bases. The customer switch adds one
    // step, after the record is assembled.
    const Case cases[] = {
        {"E", false, periodRun},
        {"E", true, periodRun + QStringList{q("ZeroNett")}},
        {"B", false, {q("Formulas"), q("RateBases  done"), q("Assemble NO 999.99")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runCode);
        Recorder rec;
        RecordingItems items(rec);
        RecordingPasses passes(rec);
        PayRecurringItemSteps steps(items, nullptr, &passes);
        // The customer's codes are the run's, asked when its pay is made.
        setup_.customer = common::CustomerProfile({.customId6 = c.kestran ? q("KESTRAN") : QString()});
        EmployeePay pay(db(), setup_);
        pay.load().key.Period = q("202405");
        pay.load().key.RunCode = q(c.runCode);
        pay.load().key.EmpCode = q("E7");
        // Values other than zero, all different, stand for what the first pass left behind. If the
        // second pass did not clear one of them, it would be counted twice.
        pay.funds.UnionWage = m("10");
        pay.totals.NonCpfPositiveItems = m("11");
        pay.cpf.CpfAdditionalWage = m("12");
        pay.funds.SindaWageAddition = m("13");
        pay.funds.FundWageAddition = m("14");
        pay.cpf.CpfWageForRecompute = m("15");
        pay.cpf.CpfYearRecompute = true;
        runs_.attach(pay, q("202405"), q(c.runCode));

        steps.RecomputeVariableItems(pay);
        EXPECT_EQ(rec.calls, c.calls);
        const Money basic = pay.totals.RunBasic;
        // Comparing with a QLatin1String compares the text; two bare char pointers would compare
        // addresses.
        EXPECT_EQ(basic, c.runCode == QLatin1String("E") ? m("2345.67") : m("999.99"));
        EXPECT_EQ(pay.totals.AllowancePassResult, m("321.09"));
        // These three wages restart at the basic and not at zero, so for run "E" each holds
        // 2345.67 before the item steps add to it.
        EXPECT_EQ(pay.funds.MsoWage, basic);
        EXPECT_EQ(pay.cpf.CpfTotalWage, basic);
        EXPECT_EQ(pay.cpf.CpfOrdinaryWage, basic);
        for (Money v : {pay.funds.UnionWage, pay.totals.NonCpfPositiveItems, pay.cpf.CpfAdditionalWage, pay.funds.SindaWageAddition,
                        pay.funds.FundWageAddition, pay.cpf.CpfWageForRecompute})
            EXPECT_TRUE(v.isZero());
        EXPECT_FALSE(pay.cpf.CpfYearRecompute);
        EXPECT_TRUE(pay.flags.FormulaPassDone);
    }
}

// Without a header row the basic becomes zero; the 500 set beforehand must not survive. Without a
// passes object the formula step is skipped, so the first call is the amount pass and the earlier
// result of 7 stays as it was.
TEST_P(RecurringStepsTest, SecondPassWithoutAHeaderOrFormulaPass)
{
    Recorder rec;
    RecordingItems items(rec);
    PayRecurringItemSteps steps(items);
    EmployeePay pay(db(), setup_);
    pay.load().key.Period = q("202405");
    pay.load().key.RunCode = q("3");
    pay.load().key.EmpCode = q("E9");
    pay.totals.RunBasic = m("500");
    pay.totals.AllowancePassResult = m("7");
    runs_.attach(pay, q("202405"), q("3"));
    steps.RecomputeVariableItems(pay);
    EXPECT_EQ(rec.calls.first(), q("AllowanceAmount"));
    // The basic was already zero when the record was assembled, not just after the pass had ended.
    EXPECT_EQ(rec.calls.last(), q("Assemble NO 0.00"));
    EXPECT_TRUE(pay.totals.RunBasic.isZero());
    EXPECT_EQ(pay.totals.AllowancePassResult, m("7"));
}

VELTO_DB_TEST_SUITE(RecurringStepsTest);

} // namespace recurring_steps_test
