// The supplementary run services on both engines: the bonus, special,
// festival-advance, encashment, advance and mid-month advance runs as their
// forms start them, with their checks, cycle rows, audit lines and clears.

#include "runforms_company.h"

#include "payrun/advance_run_service.h"
#include "payrun/bonus_run_service.h"
#include "payrun/special_run_service.h"
#include "payrun/supplementary_run_service.h"
#include "platform/error.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;

TEST(SupplementaryRunRules, RunCodesOfTheChoices)
{
    // An unset period (0) maps to E just like 2. RunBonus still refuses 0 with its blank-cycle
    // message, so this fallback does not make 0 a valid choice for a run.
    for (const auto& [period, code] : {std::pair{1, "M"}, std::pair{2, "E"}, std::pair{3, "B"}, std::pair{0, "E"}})
        EXPECT_EQ(BonusRunCode(period), rfq(code)) << period;
    // Each choice text has its own one-letter cycle. The two claims go to C and D, the cycles that
    // ClearSpecial leaves alone in the claim test below.
    for (const auto& [text, code] : {std::pair{"Mid Month", "M"}, std::pair{"End Month", "E"}, std::pair{"Separately", "S"},
                                     std::pair{"1st Claim", "C"}, std::pair{"2nd Claim", "D"}})
        EXPECT_EQ(SpecialRunCode(rfq(text)), rfq(code)) << text;
    // The inputs are the run kind, the two pay-period texts and the cycle logged on to. The claim
    // period matters to MED and the festival period to ADV; LEA and ENC take the login.
    struct Case {
        const char* kind;
        const char* claimPeriod;
        const char* festivalPeriod;
        const char* login;
        const char* runCode;
    };
    // MED follows its claim period when the login is E, but a login of 3 wins over Mid Month and
    // gives 3. ADV goes the other way: End Month with login 1 gives E. LEA ignores a claim period
    // of Mid Month and stays at its login E.
    for (const Case& c : {Case{"MED", "Mid Month", "", "E", "M"}, Case{"MED", "Separately", "", "E", "S"},
                          Case{"MED", "Mid Month", "", "3", "3"}, Case{"ADV", "", "End Month", "1", "E"},
                          Case{"ADV", "", "Separately", "E", "S"}, Case{"LEA", "Mid Month", "", "E", "E"},
                          Case{"ENC", "", "", "2", "2"}}) {
        SupplementaryChoices ch;
        ch.kind = rfq(c.kind);
        ch.claimPayPeriod = rfq(c.claimPeriod);
        ch.festivalPayPeriod = rfq(c.festivalPeriod);
        EXPECT_EQ(SupplementaryRunCode(ch, rfq(c.login)), rfq(c.runCode)) << c.kind << " " << c.login;
    }
    // The kind a run works under can differ from the form's. ENC stays ENC until the payment mode
    // is D, when it becomes DEDLV; LEA becomes LV even though mode D is still set from the step
    // before.
    SupplementaryChoices enc;
    enc.kind = rfq("ENC");
    EXPECT_EQ(SupplementaryRunKind(enc), rfq("ENC"));
    enc.paymentMode = rfq("D");
    EXPECT_EQ(SupplementaryRunKind(enc), rfq("DEDLV"));
    enc.kind = rfq("LEA");
    EXPECT_EQ(SupplementaryRunKind(enc), rfq("LV"));
    for (const auto& [group, column] : {std::pair{"CAT", "CATEGORY_CODE"}, std::pair{"OVL", "GRADE"},
                                        std::pair{"JOB", "JOB_GRADE_CODE"}, std::pair{"CLS", "CLASSIFICATION_CODE"}})
        EXPECT_EQ(BonusMapField(rfq(group)), rfq(column));
    // An unknown group has to throw and not return an empty column name. ADD_FAILURE is reached
    // only when BonusMapField returns normally; without it a missing refusal would pass unnoticed.
    try {
        BonusMapField(rfq("XYZ"));
        ADD_FAILURE() << "no refusal";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), rfq("Invalid Code!"));
    }
}

TEST(SupplementaryRunRules, FestivalRepaymentPeriodRunsFromTheNextMonth)
{
    struct Case {
        const char* period;
        const char* repay;
        const char* text;
    };
    // Repayment starts in the month after the pay period, and the count includes that month.
    // 202410 with 4 covers 202411, 202412, 202501 and 202502, so the end rolls over into the next
    // year; a count of 1 names the same month twice.
    for (const Case& c : {Case{"202412", "1", "From Period 202501 to 202501"}, Case{"202412", "3", "From Period 202501 to 202503"},
                          Case{"202406", "5", "From Period 202407 to 202411"}, Case{"202410", "4", "From Period 202411 to 202502"}})
        EXPECT_EQ(FestivalRepaymentPeriodText(rfq(c.period), rfq(c.repay)), rfq(c.text)) << c.period << " " << c.repay;
    // Both answers are checked, so a function that returned one fixed value would fail here.
    for (const char* kind : {"ENC", "ADV", "SVS"})
        EXPECT_TRUE(SupplementaryKindHasReport(rfq(kind)));
    for (const char* kind : {"MED", "LEA", "VIZ"})
        EXPECT_FALSE(SupplementaryKindHasReport(rfq(kind)));
}

TEST(SupplementaryRunRules, MidMonthAdvanceRoundsHalfAwayToDollars)
{
    struct Case {
        const char* salary;
        int percent;
        const char* amount;
    };
    // Half a dollar goes up: 1001 at 50 percent is 500.50 and gives 501. Rounding has to happen
    // once, from the exact product: 1000.99 at 50 percent is 500.495 and gives 500, whereas
    // rounding to cents first would make it 500.50 and then 501.
    for (const Case& c : {Case{"2345", 40, "938.00"}, Case{"1001", 50, "501.00"}, Case{"999.99", 40, "400.00"},
                          Case{"1000.99", 50, "500.00"}, Case{"1001.01", 50, "501.00"}, Case{"0", 40, "0.00"},
                          Case{"3333.33", 15, "500.00"}})
        EXPECT_EQ(MidMonthAdvanceAmount(m(c.salary), c.percent).toString(2), rfq(c.amount)) << c.salary << " " << c.percent;
}

class SupplementaryRunsTest : public RunFormsCompanyTest {
protected:
    // One complete set of choices that a run accepts. Tests copy it and alter single fields, so a
    // refusal or a changed result can be put down to that field.
    BonusRunChoices bonusChoices()
    {
        BonusRunChoices c;
        c.code = rfq("BONUS");
        c.year = 2024;
        c.month = 12;
        c.year2 = 2024;
        c.month2 = 12;
        c.factor = m("1");
        c.bonusPayment = 1;
        // 3 pays the bonus in its own cycle B. Tests set 2 to pay it in the end-month record, or 0
        // to provoke the blank-cycle refusal.
        c.bonusPeriod = 3;
        c.bonusCalcMth = 1;
        c.cldrPrdMth = 1;
        c.cutOff = 15;
        c.contributeFunds = false;
        return c;
    }
    // Joins all stored parameter rows into one string, in RID order with a bar between rows.
    // Comparing it with a single row therefore also proves that no second row was added.
    QString botableRow()
    {
        db::Query q(db(), rfq("SELECT CODE, [YEAR], [MONTH], FACTOR, BONUS_PAYMENT, BONUS_AMT, BONUS_PERIOD, BONUS_CALC_MTH, "
                              "CLDR_PRD_MTH, ROUNDING FROM BOTABLE ORDER BY RID"));
        QStringList rows;
        for (q.open(); !q.eof(); q.next())
            rows << QStringList{q.text(rfq("CODE")), q.text(rfq("YEAR")), q.text(rfq("MONTH")),
                                q.money(rfq("FACTOR")).toString(4), q.text(rfq("BONUS_PAYMENT")),
                                q.money(rfq("BONUS_AMT")).toString(2), q.text(rfq("BONUS_PERIOD")),
                                q.text(rfq("BONUS_CALC_MTH")), q.text(rfq("CLDR_PRD_MTH")), q.text(rfq("ROUNDING"))}
                        .join(QLatin1Char(' '));
        return rows.join(rfq(" | "));
    }
    // Runs the call and returns the message of the Error it throws, or an empty string when it
    // throws nothing, so one comparison covers both outcomes. An exception of another type is not
    // caught here and fails the test.
    template <class F>
    QString refusal(F&& f)
    {
        try {
            f();
        } catch (const Error& e) {
            return e.message();
        }
        return QString();
    }
};

VELTO_DB_TEST_SUITE(SupplementaryRunsTest);

TEST_P(SupplementaryRunsTest, BonusRunStoresParametersMarksItsCycleAndPays)
{
    addEmployee("E1", QDate(2019, 1, 2));
    addEmployee("E4", QDate(2024, 3, 10));
    RunStart r = start();
    const PayRunResult res = RunBonus(r, bonusChoices(), false);
    // Failed employees are counted in the result, so the window's lines are added to the message
    // to show what the run reported.
    ASSERT_EQ(res.failed, 0) << window_.lines().join(rfq("|")).toStdString();
    EXPECT_EQ(res.processed, 2);
    EXPECT_EQ(item("B", "E1", "BONUS"), m("3000.00"));
    // E4 was hired on 10 March, before the cut-off day of 15, and March counts: 3000 times 10/12
    // is 2500. E1 was there all year and gets the full 3000.
    EXPECT_EQ(item("B", "E4", "BONUS"), m("2500.00"));
    EXPECT_EQ(cycles(), QStringList{rfq("B C F")});
    // BONUS_AMT 0.00 and the closing ROUNDING 1 are not set by bonusChoices(), so this also pins
    // what is stored when a caller leaves those two alone.
    EXPECT_EQ(botableRow(), rfq("BONUS 2024 12 1.0000 1 0.00 3 1 1 1"));
    EXPECT_TRUE(auditOperations().contains(rfq("Initialize Bonus Log in")));
    // A second run of the same period updates the cycle row instead of adding one.
    BonusRunChoices again = bonusChoices();
    // The only change between the runs is the funds choice, so DEDUCT_FUND should go from F to T
    // while the item stays at 3000.00 and is not paid twice.
    again.contributeFunds = true;
    RunStart r2 = start();
    ASSERT_EQ(RunBonus(r2, again, false).failed, 0);
    EXPECT_EQ(cycles(), QStringList{rfq("B C T")});
    EXPECT_EQ(item("B", "E1", "BONUS"), m("3000.00"));
}

TEST_P(SupplementaryRunsTest, BonusRefusalsLeaveWhatTheyMust)
{
    addEmployee("E1", QDate(2019, 1, 2));
    BonusRunChoices blank = bonusChoices();
    // BonusRunCode would turn 0 into E, but the run refuses it before storing anything, as the
    // empty BOTABLE shows.
    blank.bonusPeriod = 0;
    RunStart r = start();
    EXPECT_EQ(refusal([&] { RunBonus(r, blank, false); }), rfq("Invalid blank processed cycle!"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BOTABLE"), 0);

    BonusRunChoices wrong = bonusChoices();
    // With a valid period and an unknown code the run gets past the blank-cycle check and stops at
    // the next one, by which time BOTABLE has its row.
    wrong.code = rfq("NOSUCH");
    EXPECT_EQ(refusal([&] { RunBonus(r, wrong, false); }), rfq("Sorry,Invalid Code selected !"));
    // The parameters were stored before the code check; nothing else was written.
    EXPECT_EQ(botableRow(), rfq("NOSUCH 2024 12 1.0000 1 0.00 3 1 1 1"));
    EXPECT_TRUE(auditOperations().isEmpty());
    EXPECT_TRUE(cycles().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX"), 0);
}

TEST_P(SupplementaryRunsTest, BonusClearSeparatelyAndFromTheEndMonthRecord)
{
    addEmployee("E1", QDate(2019, 1, 2));
    RunStart r = start();
    ASSERT_EQ(RunBonus(r, bonusChoices(), false).failed, 0);
    // An empty return means the clear had no message for the user.
    EXPECT_EQ(ClearBonus(r, bonusChoices()), QString());
    // A bonus paid separately has a record of its own, so the P_HTRX row and the cycle row both
    // go. The end-month clear further down must not do this, because that record belongs to the
    // regular pay.
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE CYCLE='B'"), 0);
    EXPECT_TRUE(cycles().isEmpty());
    EXPECT_TRUE(auditOperations().contains(rfq("Clear Bonus Record Allowance code : BONUS Log in")));

    // Paid in the end-month record: the clear takes the item out and keeps the record.
    BonusRunChoices end = bonusChoices();
    end.bonusPeriod = 2;
    ASSERT_EQ(RunBonus(r, end, false).failed, 0);
    // Asserted first so that the nullopt after the clear proves a removal and not an item that was
    // never there.
    ASSERT_EQ(item("E", "E1", "BONUS"), m("3000.00"));
    EXPECT_EQ(ClearBonus(r, end), QString());
    EXPECT_EQ(item("E", "E1", "BONUS"), std::nullopt);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE CYCLE='E'"), 1);
}

TEST_P(SupplementaryRunsTest, BonusFactorPagesGenerateOnceAndKeepTheirValues)
{
    addEmployee("E1", QDate(2019, 1, 2));
    addEmployee("E2", QDate(2019, 1, 2));
    // BONUS_FACTOR on the employee is the standing factor the pages can copy. The two values
    // differ so that a mix-up between employees would show.
    db::Query::run(db(), rfq("UPDATE EMPLOYEE SET EMP_NAME='ANN', BONUS_FACTOR=1.5 WHERE EMP_NO='E1'"));
    db::Query::run(db(), rfq("UPDATE EMPLOYEE SET EMP_NAME='BEN', BONUS_FACTOR=0.75 WHERE EMP_NO='E2'"));
    for (const char* code : {"A", "B"})
        db::Query::run(db(), rfq("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('CAT', :C, :C)"), {{rfq("C"), rfq(code)}});
    // The page argument used below is "1" for groups, "2" for individual employees and "3" for the
    // update page. The generate functions return the number of rows they add, not the number they
    // touch.
    EXPECT_EQ(GenerateGroupFactorRows(db(), rfq("U1"), rfq("CAT")), 2);
    BonusFactorRow a = ReadBonusFactorRows(db(), rfq("U1"), rfq("1")).first();
    a.factor = m("2");
    SaveBonusFactorRow(db(), rfq("U1"), rfq("1"), a, false);
    // Generating again adds nothing and must not reset the 2 just saved for category A.
    EXPECT_EQ(GenerateGroupFactorRows(db(), rfq("U1"), rfq("CAT")), 0);
    const QList<BonusFactorRow> groups = ReadBonusFactorRows(db(), rfq("U1"), rfq("1"));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].category, rfq("A"));
    EXPECT_EQ(groups[0].factor, m("2"));

    // The update page always takes the standing factors; the individual page only when asked.
    const QStringList both = {rfq("E1"), rfq("E2")};
    // The last argument asks for the standing factors. It is false for both pages, yet page 3 gets
    // 1.5 and 0.75 while page 2 starts at zero.
    EXPECT_EQ(GenerateEmployeeFactorRows(db(), rfq("U1"), rfq("3"), both, false), 2);
    EXPECT_EQ(GenerateEmployeeFactorRows(db(), rfq("U1"), rfq("2"), both, false), 2);
    QList<BonusFactorRow> update = ReadBonusFactorRows(db(), rfq("U1"), rfq("3"));
    ASSERT_EQ(update.size(), 2);
    EXPECT_EQ(update[0].empName, rfq("ANN"));
    EXPECT_EQ(update[0].factor, m("1.5"));
    EXPECT_EQ(update[1].factor, m("0.75"));
    EXPECT_EQ(ReadBonusFactorRows(db(), rfq("U1"), rfq("2"))[0].factor, Money());
    // Asking for the standing factors now refills the existing rows. The return is 0 because no
    // row is new, although E2's factor goes from zero to 0.75.
    EXPECT_EQ(GenerateEmployeeFactorRows(db(), rfq("U1"), rfq("2"), both, true), 0);
    EXPECT_EQ(ReadBonusFactorRows(db(), rfq("U1"), rfq("2"))[1].factor, m("0.75"));

    // A factor beside a fixed amount is refused and nothing changes.
    BonusFactorRow e1 = ReadBonusFactorRows(db(), rfq("U1"), rfq("2"))[0];
    // e1 was read after the refill, so its stored factor is 1.5. The check has to come before the
    // write: after the refusal the row must still read 1.5, not 3.
    e1.factor = m("3");
    e1.fixAmount = m("100");
    EXPECT_EQ(refusal([&] { SaveBonusFactorRow(db(), rfq("U1"), rfq("2"), e1, true); }),
              rfq("Either Bonus factor or Fixed amount are not zero!"));
    EXPECT_EQ(ReadBonusFactorRows(db(), rfq("U1"), rfq("2"))[0].factor, m("1.5"));
    e1.fixAmount = Money();
    // On the individual page the last argument decides whether the employee's standing factor
    // changes. Saved with false, EMPLOYEE stays at 1.5; the same row saved with true takes it to
    // 3.
    SaveBonusFactorRow(db(), rfq("U1"), rfq("2"), e1, false);
    EXPECT_EQ(db::Query::scalar(db(), rfq("SELECT BONUS_FACTOR FROM EMPLOYEE WHERE EMP_NO='E1'")).asMoney(), m("1.5"));
    SaveBonusFactorRow(db(), rfq("U1"), rfq("2"), e1, true);
    EXPECT_EQ(db::Query::scalar(db(), rfq("SELECT BONUS_FACTOR FROM EMPLOYEE WHERE EMP_NO='E1'")).asMoney(), m("3"));
    update[1].factor = m("1.25");
    // The update page writes to EMPLOYEE even with false, so E2's 0.75 becomes 1.25.
    SaveBonusFactorRow(db(), rfq("U1"), rfq("3"), update[1], false);
    EXPECT_EQ(db::Query::scalar(db(), rfq("SELECT BONUS_FACTOR FROM EMPLOYEE WHERE EMP_NO='E2'")).asMoney(), m("1.25"));

    // Another user's rows are his own; a clear takes the page's rows only.
    EXPECT_EQ(GenerateEmployeeFactorRows(db(), rfq("U2"), rfq("2"), both, false), 2);
    ClearBonusFactorRows(db(), rfq("U1"), rfq("2"));
    EXPECT_TRUE(ReadBonusFactorRows(db(), rfq("U1"), rfq("2")).isEmpty());
    EXPECT_EQ(ReadBonusFactorRows(db(), rfq("U1"), rfq("3")).size(), 2);
    EXPECT_EQ(ReadBonusFactorRows(db(), rfq("U2"), rfq("2")).size(), 2);
}

TEST_P(SupplementaryRunsTest, SpecialRunLeavesTheBonusParametersAsTheyWere)
{
    addEmployee("E1", QDate(2019, 1, 2));
    // Puts a row in BOTABLE that a special run could overwrite. Comparing the text before and
    // after shows that the run keeps its own choices out of it.
    SaveBonusParameters(db(), bonusChoices());
    const QString before = botableRow();
    SpecialRunChoices c;
    c.code = rfq("SPX");
    // Method 3 pays the amount as it stands: 150 becomes an item of 150.00, whatever the salary of
    // 3000.
    c.paymentMethod = 3;
    c.amount = m("150");
    c.contributeFunds = false;
    RunStart r = start();
    const PayRunResult res = RunSpecial(r, c);
    ASSERT_EQ(res.failed, 0) << window_.lines().join(rfq("|")).toStdString();
    EXPECT_EQ(item("S", "E1", "SPX"), m("150.00"));
    EXPECT_EQ(botableRow(), before);
    // payPeriod was left at its default, which leads to cycle S. The two spaces mean an empty
    // FLAG, where a bonus run writes C.
    EXPECT_EQ(cycles(), QStringList{rfq("S  F")});
    EXPECT_TRUE(auditOperations().contains(rfq("Initialize Special Record Log in")));
}

TEST_P(SupplementaryRunsTest, SpecialCodeChecks)
{
    addEmployee("E1", QDate(2019, 1, 2));
    RunStart r = start();
    struct Case {
        const char* code;
        int method;
        const char* amount;
        bool refused;
    };
    // The code is checked unless method 3 comes with a zero amount: NOSUCH with 25 is refused,
    // with 0 it runs. A blank code is refused just as an unknown one is.
    for (const Case& c : {Case{"NOSUCH", 1, "10", true}, Case{"NOSUCH", 3, "25", true}, Case{"", 2, "5", true},
                          Case{"NOSUCH", 3, "0", false}}) {
        SpecialRunChoices ch;
        ch.code = rfq(c.code);
        ch.paymentMethod = c.method;
        ch.amount = m(c.amount);
        const QString message = refusal([&] { RunSpecial(r, ch); });
        EXPECT_EQ(message, c.refused ? rfq("Sorry,Invalid Code selected !") : QString()) << c.code << " " << c.method;
    }
    // Only the run without a code was started.
    EXPECT_EQ(auditOperations(), QStringList{rfq("Initialize Special Record Log in")});
}

TEST_P(SupplementaryRunsTest, SpecialClearOfAClaimCycleSaysNothingWasCleared)
{
    addEmployee("E1", QDate(2019, 1, 2));
    SpecialRunChoices c;
    c.code = rfq("SPX");
    c.paymentMethod = 3;
    c.amount = m("80");
    c.payPeriod = rfq("1st Claim");
    RunStart r = start();
    ASSERT_EQ(RunSpecial(r, c).failed, 0);
    ASSERT_EQ(item("C", "E1", "SPX"), m("80.00"));
    const QStringList auditBefore = auditOperations();
    // The answer depends on the period chosen and not on what is stored: cycle C holds an 80.00
    // item and D holds none, yet both come back as not cleared, with a notice naming the claim.
    for (const char* period : {"1st Claim", "2nd Claim"}) {
        c.payPeriod = rfq(period);
        const SpecialClearOutcome out = ClearSpecial(r, c);
        EXPECT_FALSE(out.cleared);
        EXPECT_EQ(out.notice, NothingClearedNotice(rfq("the ") + rfq(period)));
    }
    EXPECT_EQ(auditOperations(), auditBefore);
    EXPECT_EQ(item("C", "E1", "SPX"), m("80.00"));

    // "Separately" clears the "S" records and warns about the end-month CPF.
    c.payPeriod = rfq("Separately");
    ASSERT_EQ(RunSpecial(r, c).failed, 0);
    // The clear below runs with an end-month cycle row in place, the state in which the CPF notice
    // is expected.
    EnsureCycleRow(db(), rfq("202412"), rfq("E"), rfq("APPEND"));
    const SpecialClearOutcome out = ClearSpecial(r, c);
    // Here a notice comes with a clear that did its work, so a caller has to read the cleared flag
    // and not take a notice for a failure.
    EXPECT_TRUE(out.cleared);
    EXPECT_EQ(out.notice, rfq("Please double check the CPF contribution is correct as you have cleared the Special Runs!"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE CYCLE='S'"), 0);
    EXPECT_TRUE(auditOperations().contains(rfq("Clear Special Record Allowance code : SPX Log in")));
}

TEST_P(SupplementaryRunsTest, SpecialFundsChoiceFollowsTheCycleRows)
{
    // With no cycle row for the period the choice starts as contributing.
    EXPECT_TRUE(SpecialFundsChoiceFor(db(), rfq("202412")).contribute);
    // Once a special run has marked S without funds, that choice is offered again, and the user
    // may still change it.
    MarkRunCycle(db(), rfq("202412"), rfq("S"), false);
    SpecialFundsChoice f = SpecialFundsChoiceFor(db(), rfq("202412"));
    EXPECT_FALSE(f.contribute);
    EXPECT_FALSE(f.locked);
    // An end-month row outweighs the S row: the choice goes back to contributing and is locked,
    // although S still says false.
    EnsureCycleRow(db(), rfq("202412"), rfq("E"), rfq("APPEND"));
    f = SpecialFundsChoiceFor(db(), rfq("202412"));
    EXPECT_TRUE(f.contribute);
    EXPECT_TRUE(f.locked);
}

TEST_P(SupplementaryRunsTest, FestivalAdvanceParameterChecks)
{
    // A festival-advance set that passes each check, so that a case fails only through what it
    // changes.
    SupplementaryParameters good;
    good.advanceCode = rfq("ADV");
    good.deductionCode = rfq("ADVREP");
    good.festival = rfq("C");
    good.cycle = rfq("E");
    good.repayMonths = rfq("3");
    good.baseType = rfq("B");
    struct Case {
        const char* what;
        // Each change is applied to a fresh copy of good, so a fault never carries over into the
        // next case.
        std::function<void(SupplementaryParameters&)> change;
        const char* message;
    };
    // The repayment limit is tried on both sides: 5 months pass, 6 and 0 do not, and blank text is
    // refused and not read as a default. The two-fault case fixes the order, festival before
    // repayment.
    const QList<Case> cases = {
        {"fit", [](SupplementaryParameters&) {}, ""},
        {"repay 5", [](SupplementaryParameters& p) { p.repayMonths = rfq("5"); }, ""},
        {"repay 6", [](SupplementaryParameters& p) { p.repayMonths = rfq("6"); }, "Invalid repayment frequency !"},
        {"repay 0", [](SupplementaryParameters& p) { p.repayMonths = rfq("0"); }, "Invalid repayment frequency !"},
        {"repay blank", [](SupplementaryParameters& p) { p.repayMonths.clear(); }, "Invalid repayment frequency !"},
        {"advance code", [](SupplementaryParameters& p) { p.advanceCode = rfq("NOSUCH"); }, "Invalid Allowance code !"},
        {"deduction code", [](SupplementaryParameters& p) { p.deductionCode.clear(); }, "Invalid Deduction code !"},
        {"festival", [](SupplementaryParameters& p) { p.festival = rfq("Z"); }, "Invalid Festival Advance code !"},
        {"cycle", [](SupplementaryParameters& p) { p.cycle = rfq("M"); }, "Invalid deduction cycle !"},
        {"basis", [](SupplementaryParameters& p) { p.baseType = rfq("Q"); }, "Invalid Advance Calculation By Indicator!"},
        // The first failing check speaks.
        {"two faults", [](SupplementaryParameters& p) { p.festival = rfq("Z"); p.repayMonths = rfq("9"); },
         "Invalid Festival Advance code !"},
    };
    for (const Case& c : cases) {
        SupplementaryParameters p = good;
        c.change(p);
        // An empty string means no problem was found. The kind argument selects which checks
        // apply, here those of the festival advance.
        EXPECT_EQ(SupplementaryParametersProblem(db(), rfq("2024"), rfq("ADV"), p), rfq(c.message)) << c.what;
    }
    SupplementaryParameters viz;
    viz.vizCode = rfq("VIZ");
    viz.vizMonth = rfq("7");
    EXPECT_EQ(SupplementaryParametersProblem(db(), rfq("2024"), rfq("VIZ"), viz), QString());
    // Month 7 passes and 8 does not. The month stays at 8 when the code is spoiled next, so the
    // message about the code shows that it is checked first.
    viz.vizMonth = rfq("8");
    EXPECT_EQ(SupplementaryParametersProblem(db(), rfq("2024"), rfq("VIZ"), viz), rfq("Invalid VIZ month !"));
    viz.vizCode = rfq("NOSUCH");
    EXPECT_EQ(SupplementaryParametersProblem(db(), rfq("2024"), rfq("VIZ"), viz), rfq("Invalid Allowance code !"));
    // A service award needs its own code and nothing else here: the blank festival, cycle and
    // repayment fields do not hold it up.
    SupplementaryParameters svs;
    EXPECT_EQ(SupplementaryParametersProblem(db(), rfq("2024"), rfq("SVS"), svs), rfq("Invalid Allowance code !"));
    svs.serviceAwardCode = rfq("SVS");
    EXPECT_EQ(SupplementaryParametersProblem(db(), rfq("2024"), rfq("SVS"), svs), QString());
}

TEST_P(SupplementaryRunsTest, FestivalAdvancePaysTheFestivalsEmployeesAndMarksItsCycle)
{
    addEmployee("E1", QDate(2019, 1, 2));
    addEmployee("E2", QDate(2019, 1, 2));
    // E1 and E2 differ only in their festival. The run is for C, so E2 with X must end up without
    // a record in any cycle.
    db::Query::run(db(), rfq("INSERT INTO EMPLOYMT (EMP_NO, FESTIVAL_ADVANCE) VALUES ('E1', 'C')"));
    db::Query::run(db(), rfq("INSERT INTO EMPLOYMT (EMP_NO, FESTIVAL_ADVANCE) VALUES ('E2', 'X')"));
    SupplementaryParameters p;
    p.advanceCode = rfq("ADV");
    p.deductionCode = rfq("ADVREP");
    p.festival = rfq("C");
    p.cycle = rfq("E");
    p.repayMonths = rfq("6");
    p.baseType = rfq("B");
    p.payMode = rfq("F");
    p.payAmount = m("1000");
    SupplementaryChoices c;
    c.kind = rfq("ADV");
    c.rounding = 1;
    c.contributeFunds = false;
    RunStart r = start();
    // The run checks the parameters itself, so a caller that has not done so still gets the
    // refusal, and gets it before any record or cycle row is written.
    EXPECT_EQ(refusal([&] { RunSupplementary(r, c, p); }), rfq("Invalid repayment frequency !"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX"), 0);
    EXPECT_TRUE(cycles().isEmpty());

    p.repayMonths = rfq("2");
    const PayRunResult res = RunSupplementary(r, c, p);
    ASSERT_EQ(res.failed, 0) << window_.lines().join(rfq("|")).toStdString();
    // p.cycle is the deduction cycle and does not decide where the advance is paid: it is E here,
    // yet the item is in S. Payment mode F with 1000 pays exactly that.
    EXPECT_EQ(item("S", "E1", "ADV"), m("1000.00"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE='E2'"), 0);
    EXPECT_EQ(cycles(), QStringList{rfq("S C F")});
    // The parameters the run used are the company's now.
    const SupplementaryParameters stored = ReadSupplementaryParameters(db());
    EXPECT_EQ(stored.repayMonths, rfq("2"));
    EXPECT_EQ(stored.payAmount, m("1000"));
}

TEST_P(SupplementaryRunsTest, EncashmentDaysAreNegativeForADeductionHoweverTyped)
{
    SupplementaryParameters p;
    p.annualCode = rfq("&ANL");
    p.encashMethod = rfq("C");
    struct Case {
        const char* mode;
        const char* typed;
        const char* days;
        const char* marker;
    };
    // The payment mode alone decides the sign: D with 3 or -3 gives -3.0000, and E with -5 gives
    // 5.0000. Blank text counts as zero days. The marker is the encashment method C in mode E and
    // the service-point choice in mode D.
    for (const Case& c : {Case{"E", "5", "5.0000", "C"}, Case{"E", "-5", "5.0000", "C"}, Case{"D", "3", "-3.0000", "ServicePoint"},
                          Case{"D", "-3", "-3.0000", "ServicePoint"}, Case{"E", "", "0.0000", "C"}}) {
        SupplementaryChoices ch;
        ch.kind = rfq("ENC");
        ch.paymentMode = rfq(c.mode);
        ch.servicePointChoice = rfq("ServicePoint");
        ch.cutOffPeriod = rfq("202406");
        p.dayEncash = rfq(c.typed);
        // Builds the options without starting a run, so no employee is needed.
        const PayRunOptions o = SupplementaryRunOptionsFor(RunLogonOf(*session_), ch, p);
        EXPECT_EQ(o.encashment.days.toString(4), rfq(c.days)) << c.mode << " " << c.typed;
        EXPECT_EQ(o.encashment.terminationMarker, rfq(c.marker));
        EXPECT_EQ(o.encashment.period, rfq("202406"));
        // The description keeps the form's kind ENC in mode D too, although SupplementaryRunKind
        // gives DEDLV there.
        EXPECT_EQ(o.processDescription, rfq(" - [Process : ENC ]"));
    }
    // The defaults depend on the kind. From an empty set, ENC gets the annual leave code and cycle
    // S, while VIZ gets base type B and keeps a blank cycle.
    EXPECT_EQ(WithOpeningDefaults({}, rfq("ENC")).annualCode, rfq("&ANL"));
    EXPECT_EQ(WithOpeningDefaults({}, rfq("ENC")).cycle, rfq("S"));
    EXPECT_EQ(WithOpeningDefaults({}, rfq("VIZ")).cycle, QString());
    EXPECT_EQ(WithOpeningDefaults({}, rfq("VIZ")).baseType, rfq("B"));
}

TEST_P(SupplementaryRunsTest, AdvanceRunRefusedInRegularCyclesAndClearedInItsOwn)
{
    addEmployee("E1", QDate(2019, 1, 2));
    addEmployee("E2", QDate(2019, 1, 2));
    AdvanceSetup setup;
    setup.advanceCode = rfq("ADV");
    setup.amount = m("400");
    setup.deductionCodes[0] = rfq("ADVREP");
    // A regular end-of-month record the clear must not touch.
    EnsureCycleRow(db(), rfq("202412"), rfq("E"), rfq("APPEND"));
    db::Query::run(db(), rfq("INSERT INTO P_HTRX (EMPCODE, PERIOD, CYCLE) VALUES ('E1', '202412', 'E')"));
    // Run and clear must both refuse in these cycles. A clear that went ahead in E would take the
    // regular record inserted above.
    for (const char* cycle : {"E", "M"}) {
        session_->EditCycle = rfq(cycle);
        RunStart r = start();
        EXPECT_EQ(refusal([&] { RunAdvance(r, setup, {}); }),
                  rfq("Advance payment is not applicable for Mid/end Cycle processing!"));
        EXPECT_EQ(refusal([&] { ClearAdvance(r); }),
                  rfq("Advance payment is not applicable for Mid/end Cycle processing!"));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE CYCLE='E'"), 1);
    EXPECT_TRUE(auditOperations().isEmpty());

    session_->EditCycle = rfq("1");
    // Weekly runs pay the weekly-paid.
    db::Query::run(db(), rfq("UPDATE EMPLOYEE SET PAY_TYPE='SNW', PAY_GROUP='WEEKLY'"));
    RunStart r = start();
    AdvanceSelection sel;
    // The pay type update covers both employees, so the exclusion list is the only thing that
    // keeps E2 out.
    sel.excluded = QStringList{rfq("E2")};
    const PayRunResult res = RunAdvance(r, setup, sel);
    ASSERT_EQ(res.failed, 0) << window_.lines().join(rfq("|")).toStdString();
    EXPECT_EQ(item("1", "E1", "ADV"), m("400.00")) << res.processed << " " << res.skipped << " " << window_.lines().join(rfq("|")).toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE CYCLE='1' AND EMPCODE='E2'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CYCLE WHERE PERIOD='202412' AND CYCLE='1' AND DEDUCT_FUND='T'"), 1);
    // The setup handed to the run is stored and can be read back afterwards.
    EXPECT_EQ(ReadAdvanceSetup(db()).amount, m("400"));
    // r was started with cycle 1, so the clear takes that cycle's record and leaves E1's regular
    // one in E.
    ClearAdvance(r);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE CYCLE='1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE CYCLE='E'"), 1);
    // contains() matches whole entries and their case. The advance run writes "record" in lower
    // case, unlike the special run, and its clear line ends at the colon without a code.
    EXPECT_TRUE(auditOperations().contains(rfq("Initialize Special record Log in")));
    EXPECT_TRUE(auditOperations().contains(rfq("Clear Special Record Allowance code :")));
}

class MidMonthAdvanceTest : public SupplementaryRunsTest {
protected:
    // Adds an employee paid twice a month. The 50 in MID_MTH_PERCENT is there to be reset, and it
    // differs from the CPF and FWL percentages so that an advance worked out from this field would
    // show.
    void semiMonthly(const char* code, const char* salary, const char* levy)
    {
        addEmployee(code, QDate(2019, 1, 2), salary);
        db::Query::run(db(), rfq("UPDATE EMPLOYEE SET IS_SEMI_MTH='T', MID_MTH_PERCENT=50, FUND_LEVY=:L WHERE EMP_NO=:E"),
                       {{rfq("L"), rfq(levy)}, {rfq("E"), rfq(code)}});
    }
    // One line for each mid-month row, with the three flags run together at the end: "AXT" is
    // IS_PCB A, IS_RECURRING X and IS_PAY_MONTHLY T. ADVX is in the list for the step that changes
    // the allowance code.
    QStringList pairs()
    {
        db::Query q(db(), rfq("SELECT EMP_NO, ALLOW_CODE, AMT, IS_PCB, IS_RECURRING, IS_PAY_MONTHLY FROM EMP_ALW "
                              "WHERE ALLOW_CODE IN ('ADVS', 'ADVD', 'ADVX') ORDER BY EMP_NO, ALLOW_CODE"));
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << QStringList{q.text(rfq("EMP_NO")), q.text(rfq("ALLOW_CODE")), q.money(rfq("AMT")).toString(2),
                               q.text(rfq("IS_PCB")) + q.text(rfq("IS_RECURRING")) + q.text(rfq("IS_PAY_MONTHLY"))}
                       .join(QLatin1Char(' '));
        return out;
    }
};

// A derived fixture is a suite of its own to GoogleTest, so the line for SupplementaryRunsTest
// does not cover this one.
VELTO_DB_TEST_SUITE(MidMonthAdvanceTest);

TEST_P(MidMonthAdvanceTest, PairsByLevyClassOnceEachTime)
{
    db::Query::run(db(), rfq("INSERT INTO FW_LEVY ([YEAR], CLASS, CATEGORY) VALUES ('2024', 'WP1', 'FWL')"));
    db::Query::run(db(), rfq("INSERT INTO FW_LEVY ([YEAR], CLASS, CATEGORY) VALUES ('2024', 'NONE', 'FWL')"));
    semiMonthly("E1", "2345", "CLASS1");  // no levy row: the CPF percentage
    semiMonthly("E2", "1001", "NONE");    // Employment Pass, although NONE has a FWL row
    semiMonthly("E3", "1800", "WP1");     // a FWL worker
    addEmployee("E4", QDate(2019, 1, 2)); // paid monthly: left alone
    MidMonthAdvanceChoices c;
    // The levy class picks one of the three percentages: E1 gets 40 percent of 2345, which is 938;
    // E2 gets 50 percent of 1001, which is 500.50 and rounds to 501; E3 gets 30 percent of 1800,
    // which is 540.
    c.fwlPercent = 30;
    c.cpfPercent = 40;
    c.employmentPassPercent = 50;
    c.deductionCode = rfq("ADVD");
    ui::CountingProgress progress;
    // The return counts employees, not rows: three employees have six rows, an advance and a
    // deduction of the same size with opposite signs. allowanceCode is left at its default, and
    // the advances appear under ADVS.
    EXPECT_EQ(ProcessMidMonthAdvance(RunLogonOf(*session_), c, progress), 3);
    const QStringList expected = {rfq("E1 ADVD -938.00 AXT"), rfq("E1 ADVS 938.00 AXF"), rfq("E2 ADVD -501.00 AXT"),
                                  rfq("E2 ADVS 501.00 AXF"),  rfq("E3 ADVD -540.00 AXT"), rfq("E3 ADVS 540.00 AXF")};
    EXPECT_EQ(pairs(), expected);
    // The employees' own percentage is set to zero by the run. The repeat below still finds the
    // same three, so they are not selected by that field.
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLOYEE WHERE MID_MTH_PERCENT <> 0"), 0);
    // Again: still one pair each.
    EXPECT_EQ(ProcessMidMonthAdvance(RunLogonOf(*session_), c, progress), 3);
    EXPECT_EQ(pairs(), expected);
    // Another allowance code leaves the old pair's advance in place.
    c.allowanceCode = rfq("ADVX");
    ProcessMidMonthAdvance(RunLogonOf(*session_), c, progress);
    // Rows are replaced by code, so a changed allowance code adds three ADVX rows beside the three
    // ADVS rows that are already there.
    EXPECT_EQ(pairs().filter(rfq("ADVS")).size(), 3);
    EXPECT_EQ(pairs().filter(rfq("ADVX")).size(), 3);
}

TEST_P(MidMonthAdvanceTest, BlankCodeAndLeaversChangeNothing)
{
    semiMonthly("E1", "2345", "CLASS1");
    semiMonthly("E2", "2000", "CLASS1");
    semiMonthly("E3", "2000", "CLASS1");
    // E2 left before the pay year; E3 leaves within it.
    db::Query::run(db(), rfq("UPDATE EMPLOYEE SET LAST_PAYMENT_DATE=:D WHERE EMP_NO='E2'"), {{rfq("D"), QDate(2023, 12, 31)}});
    // June lies before the session's December period but inside the pay year, and the year is what
    // counts: E3 still gets an advance.
    db::Query::run(db(), rfq("UPDATE EMPLOYEE SET LAST_PAYMENT_DATE=:D WHERE EMP_NO='E3'"), {{rfq("D"), QDate(2024, 6, 30)}});
    ui::CountingProgress progress;
    // One blank code is enough for a refusal, and a code of just a space counts as blank.
    for (const auto& [alw, ded] : {std::pair{"ADVS", ""}, std::pair{"", "ADVD"}, std::pair{" ", " "}}) {
        MidMonthAdvanceChoices c;
        c.allowanceCode = rfq(alw);
        c.deductionCode = rfq(ded);
        EXPECT_EQ(refusal([&] { ProcessMidMonthAdvance(RunLogonOf(*session_), c, progress); }), rfq("Invalid Blank Code!"));
    }
    // The refusals come before any pair is written.
    EXPECT_TRUE(pairs().isEmpty());
    MidMonthAdvanceChoices c;
    c.deductionCode = rfq("ADVD");
    EXPECT_EQ(ProcessMidMonthAdvance(RunLogonOf(*session_), c, progress), 2);
    // filter() looks for the text anywhere in the line; the space after E2 ties it to the employee
    // number.
    EXPECT_EQ(pairs().filter(rfq("E2 ")).size(), 0);
    // cpfPercent is left at its default here, and 2000 at 40 percent gives the 800.00.
    EXPECT_EQ(pairs().filter(rfq("E3 ADVS 800.00")).size(), 1);
}

} // namespace
} // namespace velto::test
