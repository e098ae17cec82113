// The pay-record editor's single steps on both engines: F7 (recurring
// items and the basic of the salary rules), F8 and the claims button
// (approved claims, written for good only by the save), and the proration
// button with its question for daily- and hourly-rated staff.

#include "editor_company.h"

namespace velto::test {
namespace {

using namespace payrun;

class PayRecordStepsTest : public EditorCompanyTest {
protected:
    void addClaim(const char* emp, const char* amount)
    {
        db::Query::run(db(), eq("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, ALLW_DED_CODE, CLAIM_APPROVED, "
                                "APPROVED_DATE, IS_ALLOWANCE, EMPLOYER_AMOUNT, EMPLOYEE_AMOUNT, PERIOD_TO_TRANSFER, CYCLE) "
                                "VALUES (:E, 'OUTP', :D, 'MEDC', :T, :D, :T, :A, 0, '202604', 'E')"),
                       {{eq("E"), eq(emp)}, {eq("D"), QDate(2026, 4, 3)}, {eq("T"), true}, {eq("A"), m(amount)}});
    }
    QString claimMarks()
    {
        QStringList out;
        db::Query q(db(), eq("SELECT TRANSFER_TO_PAYROLL FROM MEDICAL ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            out << (q.boolean(eq("TRANSFER_TO_PAYROLL")) ? eq("T") : eq("F"));
        return out.join(eq(","));
    }
};

// F7 posts the recurring allowances as the employee master now has them
// and puts back the basic the salary rules give; the stored record stays
// as it was until the save.
TEST_P(PayRecordStepsTest, F7PostsRecurringItemsAndTheBasicOfTheRules)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("UPDATE EMP_ALW SET AMT = 150 WHERE EMP_NO = 'E1' AND ALLOW_CODE = 'TRANS'"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ed.SetBasic(m("2000.00"));
    ASSERT_TRUE(ed.PostRecurringItems());
    EXPECT_EQ(amountOf(ed, "TRANS"), eq("150.00"));
    EXPECT_EQ(amountOf(ed, "UNION"), eq("-10.00"));
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("3000.00"));
    EXPECT_TRUE(ed.hasUnsavedChanges());
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("100.00"));

    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3150.00"));
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("150.00"));
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3150.00"));
}

// What the editor's session keeps from one record to the next (set-up,
// statements, the working copies' last reads, column shapes across the
// recalculations it rolls back) never hides what another user committed
// in between: a second load computes with the employee's new salary and
// item, and starts from the stored record as the other user left it.
TEST_P(PayRecordStepsTest, SecondLoadSeesWhatAnotherUserCommittedSince)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ASSERT_TRUE(ed.PostRecurringItems());
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("3000.00"));
    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3100.00"));
    ed.Cancel();

    std::unique_ptr<db::Database> other = connect();
    db::Query::run(*other, eq("UPDATE EMP_PROS SET NEW_SALARY = 3300 WHERE EMP_CODE = 'E1'"));
    db::Query::run(*other, eq("UPDATE EMP_ALW SET AMT = 140 WHERE EMP_NO = 'E1' AND ALLOW_CODE = 'TRANS'"));
    db::Query::run(*other, eq("UPDATE P_DTRXAW SET AMOUNT = -12 WHERE EMPCODE = 'E1' AND ALLW_DED_CODE = 'UNION'"));

    ed.Load(eq("E1"));
    EXPECT_EQ(amountOf(ed, "UNION"), eq("-12.00"));
    ASSERT_TRUE(ed.PostRecurringItems());
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("3300.00"));
    EXPECT_EQ(amountOf(ed, "TRANS"), eq("140.00"));
    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3440.00"));
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3440.00"));
    EXPECT_EQ(stored("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE=:E"), ed.headerValue(eq("NETT_WAGE")).asMoney());
}

// The steps and F6 of one record take the employee's master rows as the
// last of them read them only while nobody else committed: another user's
// new salary between two steps of the same record, without a load in
// between, is what the next step and F6 compute with.
TEST_P(PayRecordStepsTest, AStepAfterAnotherUsersSalaryChangeComputesWithTheNewSalary)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ASSERT_TRUE(ed.PostRecurringItems());
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("3000.00"));
    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3100.00"));
    ASSERT_TRUE(ed.PostRecurringItems());
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("3000.00"));

    std::unique_ptr<db::Database> other = connect();
    db::Query::run(*other, eq("UPDATE EMP_PROS SET NEW_SALARY = 3300 WHERE EMP_CODE = 'E1'"));
    ASSERT_TRUE(ed.PostRecurringItems());
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("3300.00"));
    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3400.00"));

    db::Query::run(*other, eq("UPDATE EMP_PROS SET NEW_SALARY = 3450 WHERE EMP_CODE = 'E1'"));
    ASSERT_TRUE(ed.PostRecurringItems());
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("3450.00"));
    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3550.00"));
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3550.00"));
    EXPECT_EQ(stored("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE=:E"), ed.headerValue(eq("NETT_WAGE")).asMoney());
}

// F8 brings the period's approved claims into the working copy only; the
// claims are marked transferred by the save, never by a cancelled edit.
// A company that does not link claims gets nothing.
TEST_P(PayRecordStepsTest, F8TransfersClaimsThatOnlyTheSaveMarksPaid)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'MEDC', 'Medical claim', 'N')"));
    addClaim("E1", "80.00");
    addClaim("E1", "45.50");
    PayRecordEditor& off = openEditor();
    off.Load(eq("E1"));
    EXPECT_FALSE(off.TransferClaims());
    EXPECT_EQ(amountOf(off, "MEDC"), eq("none"));
    EXPECT_FALSE(off.hasUnsavedChanges());

    co().setCompanyParameter(eq("LINK_CLAIM"), eq("T"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ASSERT_TRUE(ed.TransferClaims());
    EXPECT_EQ(amountOf(ed, "MEDC"), eq("125.50"));
    EXPECT_EQ(claimMarks(), eq("F,F"));
    ed.Cancel();
    EXPECT_EQ(amountOf(ed, "MEDC"), eq("none"));

    ASSERT_TRUE(ed.TransferClaims());
    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3225.50"));
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='MEDC'").toString(2), eq("125.50"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE='E1' AND ALLW_DED_CODE='MEDC'")), 1);
    EXPECT_EQ(claimMarks(), eq("T,T"));
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3225.50"));

    // The claims button on a record that already has them pays them once.
    ed.Load(eq("E1"));
    ASSERT_TRUE(ed.TransferClaimsAndLoans());
    EXPECT_EQ(amountOf(ed, "MEDC"), eq("125.50"));
}

// The proration button asks daily- and hourly-rated staff's users before it
// sets pay days and basic from the rules; No keeps what was typed while
// the allowances still follow the employee master; Yes gives the days of
// the calendar at the day rate. Monthly staff get the
// basic of the rules without a question.
TEST_P(PayRecordStepsTest, ProrationAsksDailyStaffAndSetsTheMonthlyBasic)
{
    const QList<FixtureEmployee> staff = co().standardEmployees(4);
    runApril(staff, {eq("E1"), eq("E2")});

    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E2"));
    ed.SetPayDay(10);
    ASSERT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("1200.00"));
    prompt_.answerNo(eq("Do you wish to re-calculate paid day and Wages for daily/hourly rated staff ?"));
    ASSERT_TRUE(ed.ProrateAndTransfer());
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("1200.00"));
    EXPECT_EQ(ed.headerValue(eq("PAYDAY")).asDouble(), 10.0);
    prompt_.answerYes(eq("Do you wish to re-calculate paid day and Wages"));
    ASSERT_TRUE(ed.ProrateAndTransfer());
    // April 2026's 22 working days at 120.00 a day.
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("2640.00"));
    EXPECT_EQ(ed.headerValue(eq("PAYDAY")).asDouble(), 22.0);
    EXPECT_EQ(amountOf(ed, "MEAL"), eq("50.00"));
    // The daily-rated record of the run holds no days until they are given.
    EXPECT_EQ(stored("SELECT BASIC FROM P_HTRX WHERE EMPCODE=:E", "E2").toString(2), eq("0.00"));

    ed.Load(eq("E1"));
    ed.SetBasic(m("2500.00"));
    ASSERT_TRUE(ed.ProrateAndTransfer());
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("3000.00"));
    EXPECT_EQ(amountOf(ed, "TRANS"), eq("200.00"));
}

// No step runs in the bonus and special runs' place or on a view-only
// record; the encashment button follows the company's leaver encashment.
TEST_P(PayRecordStepsTest, StepsRefusedOnViewOnlyRecordsAndButtonsFollowTheRun)
{
    runApril({e1()}, {eq("E1")});
    EditorOptions view = options();
    view.viewOnly = true;
    PayRecordEditor& ro = openEditor(view);
    ro.Load(eq("E1"));
    EXPECT_THROW(ro.PostRecurringItems(), EditorRefused);
    EXPECT_THROW(ro.ProrateAndTransfer(), EditorRefused);

    PayRecordEditor& ed = openEditor();
    EXPECT_TRUE(ed.showsProration());
    EXPECT_FALSE(ed.showsEncashment());
    co().setCompanyParameter(eq("CODE10"), eq("T"));
    EXPECT_TRUE(ed.showsEncashment());
    ed.Load(eq("E1"));
    // E1 is not a leaver of the run's window.
    EXPECT_FALSE(ed.EncashLeaverLeave());
    EXPECT_FALSE(ed.hasUnsavedChanges());
}

// The days-worked customer's monthly staff: the days worked are the pay
// days and that share of the month's salary, never more than the period's
// full working days.
TEST_P(PayRecordStepsTest, DaysWorkedGiveThePayDaysAndTheirShareOfTheSalary)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& plain = openEditor();
    plain.Load(eq("E1"));
    EXPECT_FALSE(plain.opensDaysWorked());

    session_.customer = common::CustomerProfile({.customerId = eq("KVELU")});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ASSERT_TRUE(ed.opensDaysWorked());
    try {
        ed.SetDaysWorked(23);
        ADD_FAILURE() << "23 days accepted";
    } catch (const EditorRefused& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()).toStdString(), "Days Worked must not exceed the Full Working Days!");
    }
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("3000.00"));
    // 3,000.00 x 10.5 / 22 = 1,431.8181...
    ed.SetDaysWorked(10.5);
    EXPECT_EQ(ed.headerValue(eq("PAYDAY")).asDouble(), 10.5);
    EXPECT_EQ(ed.headerValue(eq("SICKLV_BAL")).asDouble(), 10.5);
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("1431.82"));
    ed.SetDaysWorked(11);
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("1500.00"));
    // None typed: the pay days and basic stay.
    ed.SetDaysWorked(0);
    EXPECT_EQ(ed.headerValue(eq("PAYDAY")).asDouble(), 11.0);
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq("1500.00"));
}

// The encashment step takes a leaver of the run's window by the company's
// encashment code: "T" every such leaver, "Z" only one confirmed by the
// run's end, any other none. A record whose employee had left before the
// window (a termination date set after the run) takes no claims, loans,
// proration or encashment, while the recurring step still runs.
TEST_P(PayRecordStepsTest, TheStepsALeaversRecordTakes)
{
    FixtureEmployee leaver = e1();
    leaver.terminated = QDate(2026, 4, 20);
    runApril({leaver}, {eq("E1")});
    const struct {
        const char* code10;
        QDate confirmed;
        bool encashes;
    } cases[] = {
        {"", QDate(2025, 1, 1), false},
        {"T", QDate(2026, 5, 15), true},
        {"Z", QDate(2026, 5, 15), false},
        {"Z", QDate(2026, 4, 30), true},
        {"Z", QDate(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("CODE10 ") + c.code10 + " confirmed " + c.confirmed.toString(Qt::ISODate).toStdString());
        co().setCompanyParameter(eq("CODE10"), QString::fromLatin1(c.code10));
        db::Query::run(db(), eq("UPDATE EMPLOYEE SET CONFIRM_ON_DATE = :D WHERE EMP_NO = 'E1'"),
                       {{eq("D"), c.confirmed.isValid() ? db::Value(c.confirmed) : db::Value()}});
        PayRecordEditor& ed = openEditor();
        ed.Load(eq("E1"));
        EXPECT_EQ(ed.EncashLeaverLeave(), c.encashes);
    }

    co().setCompanyParameter(eq("CODE10"), eq("T"));
    db::Query::run(db(), eq("UPDATE EMPLOYEE SET TERMINATION_DATE = :D, CONFIRM_ON_DATE = NULL WHERE EMP_NO = 'E1'"),
                   {{eq("D"), QDate(2026, 3, 20)}});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    EXPECT_FALSE(ed.TransferClaimsAndLoans());
    EXPECT_FALSE(ed.ProrateAndTransfer());
    EXPECT_FALSE(ed.EncashLeaverLeave());
    EXPECT_FALSE(ed.hasUnsavedChanges());
    EXPECT_TRUE(ed.PostRecurringItems());
}

// The special run has the proration button only for the customer who
// prorates there, and it brings the recurring items alone: the basic and
// pay days stay.
TEST_P(PayRecordStepsTest, SpecialRunProrationOfTheCustomerWhoProratesThere)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'SPEC', 'Special', 'A')"));
    PayRunOptions o;
    o.period = eq("202604");
    o.runCode = eq("S");
    o.runYear = 2026;
    o.kind = eq("SPECIAL");
    o.employeeCodes = {eq("E1")};
    o.askBeforeRerun = false;
    o.special.itemCode = eq("SPEC");
    o.special.bonusPayment = 3;
    o.special.bonusAmount = m("150");
    ui::CountingProgress progress;
    ProgramPayRunSteps steps(db(), prompt_);
    ASSERT_EQ(runPayroll(db(), session_, o, steps.steps(), prompt_, progress).processed, 1);
    EditorOptions special = options();
    special.runCode = eq("S");
    EXPECT_FALSE(openEditor(special).showsProration());

    session_.customer = common::CustomerProfile({.customerId = eq("PRORATE_SP_RUN")});
    PayRecordEditor& ed = openEditor(special);
    ASSERT_TRUE(ed.showsProration());
    ed.Load(eq("E1"));
    const Money basic = ed.headerValue(eq("BASIC")).asMoney();
    const double days = ed.headerValue(eq("PAYDAY")).asDouble();
    EXPECT_EQ(amountOf(ed, "TRANS"), eq("none"));
    // Transport becomes an item of the special run.
    db::Query::run(db(), eq("UPDATE EMP_ALW SET AMT = 150, IS_PAY_MONTHLY = 'S' WHERE EMP_NO = 'E1' AND ALLOW_CODE = 'TRANS'"));
    ASSERT_TRUE(ed.ProrateAndTransfer());
    EXPECT_EQ(amountOf(ed, "TRANS"), eq("150.00"));
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney(), basic);
    EXPECT_EQ(ed.headerValue(eq("PAYDAY")).asDouble(), days);
    EXPECT_EQ(amountOf(ed, "SPEC"), eq("150.00"));
}

} // namespace

VELTO_DB_TEST_SUITE(PayRecordStepsTest);

} // namespace velto::test
