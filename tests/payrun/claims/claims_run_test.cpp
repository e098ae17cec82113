// Approved claims taken into pay: the claim items of a monthly run, the
// claims run, the ECLAIM assignment with its overtime hours, and the
// posting helpers the transfer writes through.

#include "pay_company.h"
#include "support/db_fixture.h"
#include "support/pay_run_period.h"

#include "dbupgrade/tables.h"
#include "leave/tables.h"
#include "payengine/claims_passes.h"
#include "payengine/employee_pay.h"
#include "payrun/pay_run.h"
#include "payengine/program_steps.h"
#include "payengine/run_setup.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;

QString cq(const char* text) { return QString::fromLatin1(text); }

// The tests share one employee, C1, and one month, April 2026, which the helpers have built in.
// What a test varies is the claims, the run code and session_. Results are read back as short
// strings, so that one comparison covers order, amounts and transfer marks together.
class ClaimsRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        leave::registerTables();
        // Needs the registrations above it, and has to come before the company and the rows
        // inserted below.
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        // MEDC and TPT are paid out in the tests, RECOV is taken off. The overtime codes are added
        // by the tests that need them.
        for (const char* row : {"('2026', 'MEDC', 'Medical claim', 'N')", "('2026', 'TPT', 'Transport claim', 'N')",
                                "('2026', 'RECOV', 'Claim recovery', 'N')"})
            db::Query::run(db(), cq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ") + cq(row));
        FixtureEmployee e;
        e.code = cq("C1");
        e.salary = m("3000");
        e.hired = QDate(2020, 1, 6);
        company_->addEmployee(e);
        // Switches the payment of claims on for the company. One test turns it off again to show
        // that approved claims then stay untouched.
        company_->setCompanyParameter(cq("LINK_CLAIM"), cq("T"));
    }

    // The flag decides both the column and the sign. A reimbursed claim has its amount as the
    // employer's and adds to pay; otherwise it is the employee's amount and is deducted, so RECOV
    // 20.00 comes out as -20.00. Claim date and approval date are both 3 April, which is inside
    // both cut-off dates of eClaimPeriods().
    void addClaim(const char* code, const char* amount, bool reimbursed, const char* period, const char* cycle,
                  bool approved = true)
    {
        db::Query::run(db(), cq("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, ALLW_DED_CODE, CLAIM_APPROVED, "
                                "APPROVED_DATE, IS_ALLOWANCE, EMPLOYER_AMOUNT, EMPLOYEE_AMOUNT, PERIOD_TO_TRANSFER, CYCLE) "
                                "VALUES ('C1', 'OUTP', :D, :CODE, :APP, :D, :ALW, :ER, :EE, :P, :C)"),
                       {{cq("D"), QDate(2026, 4, 3)}, {cq("CODE"), cq(code)}, {cq("APP"), approved},
                        {cq("ALW"), reimbursed}, {cq("ER"), reimbursed ? m(amount) : Money()},
                        {cq("EE"), reimbursed ? Money() : m(amount)}, {cq("P"), cq(period)}, {cq("C"), cq(cycle)}});
    }

    // A full run for C1 under the current session_, so changes to the customer or the maintenance
    // flag take effect with the next call. Calling it again with the same run code is a rerun and
    // asks no question.
    PayRunResult run(const char* runCode, const char* kind = "")
    {
        PayRunOptions o;
        o.period = cq("202604");
        o.runCode = cq(runCode);
        o.kind = cq(kind);
        o.runYear = 2026;
        o.processDescription = cq(" - [Process :  ]");
        o.employeeCodes = {cq("C1")};
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        return runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    }

    // Gives the item rows as "CODE:amount", sorted by code and then NO. Two rows of one code would
    // appear as two entries, so a comparison of the whole list also catches doubled items.
    QStringList items(const char* cycle = "E")
    {
        QStringList out;
        db::Query d(db(), cq("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202604' AND CYCLE=:C AND EMPCODE='C1' "
                             "ORDER BY ALLW_DED_CODE, NO"));
        d.bind(cq("C"), cq(cycle));
        for (d.open(); !d.eof(); d.next())
            out << d.text(cq("ALLW_DED_CODE")) + cq(":") + d.money(cq("AMOUNT")).toString(2);
        return out;
    }

    // "CODE:period/cycle:transferred" of every claim, in entry order.
    QStringList claims()
    {
        QStringList out;
        // RID gives the order of entry, so the expected lists follow the order of the addClaim()
        // calls.
        db::Query q(db(), cq("SELECT ALLW_DED_CODE, PERIOD_TO_TRANSFER, CYCLE, TRANSFER_TO_PAYROLL FROM MEDICAL ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            out << q.text(cq("ALLW_DED_CODE")) + cq(":") + q.text(cq("PERIOD_TO_TRANSFER")) + cq("/") + q.text(cq("CYCLE"))
                       + (q.boolean(cq("TRANSFER_TO_PAYROLL")) ? cq(":T") : cq(":F"));
        return out;
    }

    // The messages in the order they were written. Joined, they also serve as the explanation when
    // a run processes nobody.
    QStringList errorLog()
    {
        QStringList out;
        db::Query q(db(), cq("SELECT MSG FROM ERRORLOG ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            out << q.text(cq("MSG"));
        return out;
    }

    // The ECLAIM cut-off rows of April: claims dated and approved by the
    // 25th, or by the 12th in a mid-month run.
    void eClaimPeriods()
    {
        // Turning the setting on is only half of it: without the period rows below, a run fails
        // the employee, as AMissingECLAIMPeriodFailsTheEmployee shows. Both groups get the same
        // three dates.
        company_->setCustom(cq("ECLAIM"), cq("ECLAIM"), cq("YES"));
        for (const char* group : {"ECLAIM", "EAPP"})
            db::Query::run(db(), cq("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, MID_DATE, END_DATE) "
                                    "VALUES (:G, '202604', :S, :M, :E)"),
                           {{cq("G"), cq(group)}, {cq("S"), QDate(2026, 4, 1)}, {cq("M"), QDate(2026, 4, 12)},
                            {cq("E"), QDate(2026, 4, 25)}});
    }

    // Recalculates C1's April record of the run code, as the pay-record
    // editor, the time-clock transfer and the allowance import do.
    bool recalculate(const char* runCode = "E")
    {
        PayRunOptions o;
        o.period = cq("202604");
        o.runCode = cq(runCode);
        o.runYear = 2026;
        o.processDescription = cq(" - [Process :  ]");
        o.employeeCodes = {cq("C1")};
        o.askBeforeRerun = false;
        ProgramPayRunSteps steps(db(), prompt_);
        PayRecordRecalculation r(db(), session_, o, steps.steps(), prompt_);
        // The transaction is opened and committed here, around the recalculation. The commit does
        // not depend on the result, which is handed back afterwards for the test to check.
        db::Transaction t(db());
        const bool done = r.RecalculateEmployee(cq("C1"));
        t.commit();
        return done;
    }

    // The claim date is fixed at 2 April, so only the approval date decides about the cut-off. The
    // amount always goes into the employer's column; the allowance flag alone decides whether it
    // is paid or taken off.
    void addInstalment(const char* code, const char* amount, bool allowance, QDate approved, const char* period = "",
                       bool isApproved = true)
    {
        db::Query::run(db(), cq("INSERT INTO INSTALLMENT (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, ALLW_DED_CODE, CLAIM_APPROVED, "
                                "APPROVED_DATE, IS_ALLOWANCE, EMPLOYER_AMOUNT, PERIOD_TO_TRANSFER, CYCLE) "
                                "VALUES ('C1', 'DENT', :D, :CODE, :APP, :AD, :ALW, :ER, :P, '')"),
                       {{cq("D"), QDate(2026, 4, 2)}, {cq("CODE"), cq(code)}, {cq("APP"), isApproved}, {cq("AD"), approved},
                        {cq("ALW"), allowance}, {cq("ER"), m(amount)}, {cq("P"), cq(period)}});
    }

    // "CODE:period/cycle:transferred" of every instalment, in entry order.
    QStringList instalments()
    {
        // Same format as claims(), read from the table of instalments.
        QStringList out;
        db::Query q(db(), cq("SELECT ALLW_DED_CODE, PERIOD_TO_TRANSFER, CYCLE, TRANSFER_TO_PAYROLL FROM INSTALLMENT ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            out << q.text(cq("ALLW_DED_CODE")) + cq(":") + q.text(cq("PERIOD_TO_TRANSFER")) + cq("/") + q.text(cq("CYCLE"))
                       + (q.boolean(cq("TRANSFER_TO_PAYROLL")) ? cq(":T") : cq(":F"));
        return out;
    }

    // The hours pass through Money only to get two decimals in the text. One value is read, which
    // suits tests with a single overtime row in the cycle.
    QString otHours(const char* cycle = "E")
    {
        return Money::fromDouble(db::Query::scalar(db(), cq("SELECT OTHRS FROM P_DTRXOT WHERE PERIOD='202604' AND CYCLE=:C "
                                                            "AND EMPCODE='C1'"),
                                                   {{cq("C"), cq(cycle)}})
                                     .asDouble())
            .toString(2);
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    // Initialised by a lambda called on the spot, because the session's fields are assigned one by
    // one. Each test starts from this plain session, with no special customer.
    PayRunSession session_ = [] {
        PayRunSession s;
        s.userId = cq("PAYROLL");
        s.sessionYear = s.leaveYear = cq("2026");
        return s;
    }();
};

// The customer who pays claims in instalments: the approved instalments
// within the ECLAIM cut-off dates come with the claims into their pay
// items, rounded to the cent (an instalment that is not an allowance is
// taken off), and are marked taken; a rerun pays them once.
TEST_P(ClaimsRunTest, ApprovedInstalmentsArePaidWithTheClaims)
{
    eClaimPeriods();
    // The customer id is what lets instalments into the run. The last part of the test changes it
    // and gets the claims alone.
    session_.customer = common::CustomerProfile({.customerId = cq("BRUMVEX")});
    addClaim("MEDC", "80.00", true, "", "");
    // Rounding to the cent takes the half up, so 120.455 becomes 120.46. With the claim of 80.00
    // it makes one MEDC item of 200.46.
    addInstalment("MEDC", "120.455", true, QDate(2026, 4, 10));            // 120.46
    // Entered as a positive amount; the deduction comes from the allowance flag being false.
    addInstalment("RECOV", "35.004", false, QDate(2026, 4, 20));           // -35.00
    addInstalment("TPT", "60.00", true, QDate(2026, 4, 28));               // approved after the cut-off
    addInstalment("TPT", "70.00", true, QDate(2026, 4, 10), "", false);    // not approved
    addInstalment("TPT", "90.00", true, QDate(2026, 3, 10), "202603");     // another period's
    // The second pass meets instalments already marked as taken by this very period and cycle.
    // They have to be paid again in the rebuilt record, and only once: 200.46, not 320.92.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(run("E").processed, 1) << errorLog().join('\n').toStdString();
        const QStringList paid = items();
        EXPECT_TRUE(paid.contains(cq("MEDC:200.46"))) << paid.join(' ').toStdString();
        EXPECT_TRUE(paid.contains(cq("RECOV:-35.00"))) << paid.join(' ').toStdString();
        EXPECT_FALSE(paid.join(' ').contains(cq("TPT"))) << paid.join(' ').toStdString();
        // The three TPT rows stay exactly as entered, including the one of March, which the run
        // neither moves to April nor marks.
        EXPECT_EQ(instalments(), (QStringList{"MEDC:202604/E:T", "RECOV:202604/E:T", "TPT:/:F", "TPT:/:F", "TPT:202603/:F"}));
    }
    // 3,000.00 of basic, 80.00 and 120.46 of medical claims.
    EXPECT_EQ(db::Query::scalar(db(), cq("SELECT GROSS_WAGE FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE='C1'"))
                  .asMoney()
                  .toString(2),
              cq("3200.46"));

    // Another customer's run pays no instalment.
    session_.customer = common::CustomerProfile({.customerId = cq("OTHER")});
    // Puts the instalments back to untaken. Otherwise the marks of the earlier passes would still
    // be there, and the check that this run leaves them alone would prove nothing.
    db::Query::run(db(), cq("UPDATE INSTALLMENT SET PERIOD_TO_TRANSFER='', CYCLE='', TRANSFER_TO_PAYROLL=:F"), {{cq("F"), false}});
    ASSERT_EQ(run("E").processed, 1);
    // MEDC falls from 200.46 to the claim's own 80.00.
    EXPECT_TRUE(items().contains(cq("MEDC:80.00"))) << items().join(' ').toStdString();
    EXPECT_EQ(instalments().mid(0, 2), (QStringList{"MEDC:/:F", "RECOV:/:F"}));
}

// Recalculating a record keeps what the user typed: the claim items and the
// claims' overtime hours as changed; a claim approved since comes into a new
// record only.
TEST_P(ClaimsRunTest, RecalculationKeepsTypedClaimItemsAndOvertime)
{
    eClaimPeriods();
    // Sets up overtime type 1, which the overtime claim below refers to.
    db::Query::run(db(), cq("INSERT INTO PPARA_OT ([YEAR], OTTYPE, OT_DESC, OT_RATE, OT_STATUS) VALUES ('2026', 1, 'OT1.5', 1.5, 'C')"));
    // The overtime row the claim's hours go into. It starts at 0, so the 3.00 after the run comes
    // from the claim alone.
    db::Query::run(db(), cq("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTFACTOR, OT_TYPE, OTHRS) "
                            "VALUES ('202604', 'E', 'C1', 1, 1.5, 'C', 0)"));
    addClaim("MEDC", "80.00", true, "", "");
    // Written out by hand because addClaim() has no overtime type or hours. Three hours is already
    // a whole number of quarters, so rounding plays no part here.
    db::Query::run(db(), cq("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, ALLW_DED_CODE, CLAIM_APPROVED, "
                            "APPROVED_DATE, OTTYPE, HRFREQ) VALUES ('C1', 'OT', :D, 'OTC', :T, :D, 1, 3)"),
                   {{cq("D"), QDate(2026, 4, 7)}, {cq("T"), true}});
    ASSERT_EQ(run("E").processed, 1) << errorLog().join('\n').toStdString();
    ASSERT_EQ(items(), QStringList{"MEDC:80.00"});
    ASSERT_EQ(otHours(), cq("3.00"));

    // The user pays 50.00 of the claim and 6 hours of overtime; a claim is
    // approved after the run.
    db::Query::run(db(), cq("UPDATE P_DTRXAW SET AMOUNT=50 WHERE PERIOD='202604' AND CYCLE='E' AND ALLW_DED_CODE='MEDC'"));
    // Twice the hours of the claim. A recalculation that fetched them from the claim again would
    // put back 3.00 or add up to 9.00.
    db::Query::run(db(), cq("UPDATE P_DTRXOT SET OTHRS=6 WHERE PERIOD='202604' AND CYCLE='E'"));
    // Its dates are within the cut-off, so a run would take it. That it stays out below is due to
    // the recalculation.
    addClaim("TPT", "30.00", true, "", "");
    ASSERT_TRUE(recalculate());
    EXPECT_EQ(items(), QStringList{"MEDC:50.00"});
    EXPECT_EQ(otHours(), cq("6.00"));
    // The first two keep the marks of the run; the new claim is still without period and cycle and
    // so remains open for a later run.
    EXPECT_EQ(claims(), (QStringList{"MEDC:202604/E:T", "OTC:202604/E:T", "TPT:/:F"}));
    // The total of the record follows the typed 50.00, not the claim's 80.00: items are kept, but
    // the sums are worked out again.
    EXPECT_EQ(db::Query::scalar(db(), cq("SELECT TOTAL_ALLOWANCE FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE='C1'"))
                  .asMoney()
                  .toString(2),
              cq("50.00"));

    // A run makes the record afresh with every claim.
    ASSERT_EQ(run("E").processed, 1);
    // Typed figures do not survive a run. MEDC is back at the claimed amount, and the claim that
    // was waiting is now paid.
    EXPECT_EQ(items(), (QStringList{"MEDC:80.00", "TPT:30.00"}));
    EXPECT_EQ(otHours(), cq("3.00"));
}

// The company's monthly ceiling of overtime hours holds in a recalculation
// as in the time-clock run: hours typed above it are cut and paid as OTALLW.
TEST_P(ClaimsRunTest, RecalculationHoldsTypedOvertimeToTheCeiling)
{
    // The item that receives the pay for hours above the ceiling.
    db::Query::run(db(), cq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'OTALLW', 'OT allowance', 'O')"));
    db::Query::run(db(), cq("INSERT INTO PPARA_OT ([YEAR], OTTYPE, OT_DESC, OT_RATE, OT_STATUS) VALUES ('2026', 1, 'OT1.5', 1.5, 'C')"));
    db::Query::run(db(), cq("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTFACTOR, OT_TYPE, OTHRS) "
                            "VALUES ('202604', 'E', 'C1', 1, 1.5, 'C', 0)"));
    // The ceiling in hours for the month. Of 80 typed hours 72 stay and 8 are converted.
    company_->setCompanyParameter(cq("OT_HRS_CEILING"), m("72"));
    // The recalculation needs an existing record, so an ordinary run comes first, with no overtime
    // yet.
    ASSERT_EQ(run("E").processed, 1) << errorLog().join('\n').toStdString();
    // 80 hours typed, at the rate of 1.5 times 3,000.00 x 12 / 2,080 hours.
    db::Query::run(db(), cq("UPDATE P_DTRXOT SET OTHRS=80, OTRATE=25.9615 WHERE PERIOD='202604' AND CYCLE='E'"));
    // Hours and rate were typed straight into the row, and the recalculation applies the ceiling
    // to them: 8 x 25.9615 = 207.692, which is paid as 207.69.
    ASSERT_TRUE(recalculate());
    EXPECT_EQ(otHours(), cq("72.00"));
    // 8 hours cut at 25.9615: 207.69.
    EXPECT_EQ(items(), QStringList{"OTALLW:207.69"});
    // Hours under the ceiling stay as typed.
    db::Query::run(db(), cq("UPDATE P_DTRXOT SET OTHRS=40 WHERE PERIOD='202604' AND CYCLE='E'"));
    // 40 is below 72, so nothing is cut. It also shows that the 72 of the previous recalculation
    // is not kept in place of the newly typed figure.
    ASSERT_TRUE(recalculate());
    EXPECT_EQ(otHours(), cq("40.00"));
}

// These claims already carry their period and cycle, so no ECLAIM assignment is needed. The run
// takes those that match its own: 80.00 + 45.50 = 125.50 in one MEDC item, and RECOV as a
// deduction.
TEST_P(ClaimsRunTest, ClaimsOfOneCodeMakeOneItemAndARerunDoesNotDoubleThem)
{
    addClaim("MEDC", "80.00", true, "202604", "E");
    addClaim("MEDC", "45.50", true, "202604", "E");
    addClaim("RECOV", "20.00", false, "202604", "E");
    addClaim("TPT", "99.00", true, "202604", "E", false); // not approved
    addClaim("TPT", "12.00", true, "202604", "M");        // another cycle's

    ASSERT_EQ(run("E").processed, 1) << errorLog().join('\n').toStdString();
    const QStringList paid = items();
    EXPECT_TRUE(paid.contains(cq("MEDC:125.50"))) << paid.join(' ').toStdString();
    EXPECT_TRUE(paid.contains(cq("RECOV:-20.00"))) << paid.join(' ').toStdString();
    EXPECT_FALSE(paid.join(' ').contains(cq("TPT"))) << paid.join(' ').toStdString();
    // Only claims that were paid get the mark. The unapproved one and the one of cycle M keep
    // period, cycle and F as entered.
    EXPECT_EQ(claims(), (QStringList{"MEDC:202604/E:T", "MEDC:202604/E:T", "RECOV:202604/E:T", "TPT:202604/E:F",
                                     "TPT:202604/M:F"}));

    ASSERT_EQ(run("E").processed, 1);
    // Compares the complete list with that of the first run, so a doubled amount as well as a
    // second row would fail.
    EXPECT_EQ(items(), paid);
}

// The maintenance user follows the walk over the claims in the run's log.
TEST_P(ClaimsRunTest, MaintenanceUserSeesEachClaimInTheLog)
{
    // Two claims of one code, one not approved and one of a second code, so that the log shows the
    // adding up, the skipping and the change of code.
    addClaim("MEDC", "80.00", true, "202604", "E");
    addClaim("MEDC", "45.50", true, "202604", "E");
    addClaim("TPT", "99.00", true, "202604", "E", false); // not approved
    addClaim("TRAVEL", "30.00", true, "202604", "E");
    session_.maintenanceUser = true;
    // The claims' lines, among the run's other notices.
    const auto claimLines = [this] {
        QStringList out;
        for (const QString& line : errorLog())
            if (line.contains(cq("MEDICAL RECORD")) || line.startsWith(cq("append RECORD")))
                out << line;
        return out.join('|').toStdString();
    };
    ASSERT_EQ(run("E").processed, 1) << errorLog().join('\n').toStdString();
    // Each claim is logged with its own amount, and the unapproved one only as skipped. The first
    // code in a PROCESS line stays MEDC, the one found at the start, even for the TRAVEL claim,
    // whose own code is at the end of the line. The appended sums follow after the walk: 125.50
    // and 30.00.
    EXPECT_EQ(claimLines(), QStringList({"PROCESS MEDICAL RECORD", "FOUND MEDICAL RECORD : MEDC",
                                       "PROCESS MEDICAL RECORD CODE :MEDC AMT : 80.00 CODE MEDC",
                                       "PROCESS MEDICAL RECORD CODE :MEDC AMT : 45.50 CODE MEDC", "MEDICAL RECORD SKIPPED!",
                                       "PROCESS MEDICAL RECORD CODE :MEDC AMT : 30.00 CODE TRAVEL",
                                       "append RECORD CODE :MEDC AMT : 125.50", "append RECORD CODE :TRAVEL AMT : 30.00"}).join('|').toStdString());
    // Another user's run logs none of it.
    session_.maintenanceUser = false;
    // Empties the log, so that the lines looked for could come only from the second run.
    db::Query::run(db(), cq("DELETE FROM ERRORLOG"));
    ASSERT_EQ(run("E").processed, 1);
    EXPECT_EQ(claimLines(), std::string());
}

// The claim is approved and meant for this period and cycle. With the link off it is neither paid
// nor marked, so it stays open.
TEST_P(ClaimsRunTest, LinkClaimOffPaysNoClaims)
{
    company_->setCompanyParameter(cq("LINK_CLAIM"), cq("F"));
    addClaim("MEDC", "80.00", true, "202604", "E");
    ASSERT_EQ(run("E").processed, 1);
    EXPECT_FALSE(items().join(' ').contains(cq("MEDC")));
    EXPECT_EQ(claims(), QStringList{"MEDC:202604/E:F"});
}

// A claims run has a cycle of its own, C, and takes only the claims of that cycle. The claim of
// cycle E is left unmarked for the monthly run.
TEST_P(ClaimsRunTest, ClaimsRunPaysTheClaimCycle)
{
    addClaim("MEDC", "80.00", true, "202604", "C");
    addClaim("MEDC", "45.50", true, "202604", "E");
    ASSERT_EQ(run("C", "MED").processed, 1) << errorLog().join('\n').toStdString();
    // The whole list is compared: the claims run puts nothing but the claim item into its cycle.
    EXPECT_EQ(items("C"), QStringList{"MEDC:80.00"});
    EXPECT_EQ(claims(), (QStringList{"MEDC:202604/C:T", "MEDC:202604/E:F"}));
}

// With the setting on, claims entered without period and cycle get those of the run that takes
// them, provided they are within the cut-off dates.
TEST_P(ClaimsRunTest, ECLAIMAssignsApprovedClaimsByTheCutOffDates)
{
    eClaimPeriods();
    addClaim("MEDC", "80.00", true, "", "");
    addClaim("TPT", "30.00", true, "", "");
    // Approved after the cut-off: waits for a later run.
    db::Query::run(db(), cq("UPDATE MEDICAL SET APPROVED_DATE=:D WHERE ALLW_DED_CODE='TPT'"), {{cq("D"), QDate(2026, 4, 28)}});
    ASSERT_EQ(run("E").processed, 1) << errorLog().join('\n').toStdString();
    EXPECT_TRUE(items().contains(cq("MEDC:80.00")));
    // MEDC, approved on the 3rd, now carries 202604 and E. TPT, approved on the 28th, is past the
    // 25th and keeps its empty fields, so a later run can still assign it.
    EXPECT_EQ(claims(), (QStringList{"MEDC:202604/E:T", "TPT:/:F"}));
}

TEST_P(ClaimsRunTest, ECLAIMOvertimeHoursAreRoundedUpToTheQuarterOnce)
{
    eClaimPeriods();
    db::Query::run(db(), cq("INSERT INTO PPARA_OT ([YEAR], OTTYPE, OT_DESC, OT_RATE, OT_STATUS) VALUES ('2026', 1, 'OT1.5', 1.5, 'C')"));
    // Two cycles of the same month. The 5 hours of cycle M must come through unchanged, since the
    // reset belongs to the cycle being run.
    db::Query::run(db(), cq("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTFACTOR, OT_TYPE, OTHRS) "
                            "VALUES ('202604', 'E', 'C1', 1, 1.5, 'C', 0), ('202604', 'M', 'C1', 1, 1.5, 'C', 5)"));
    // 3.1 hours is a little over three, so rounding up to the next quarter gives 3.25, where
    // rounding to the nearest would give 3.00.
    db::Query::run(db(), cq("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, ALLW_DED_CODE, CLAIM_APPROVED, "
                            "APPROVED_DATE, OTTYPE, HRFREQ) VALUES ('C1', 'OT', :D, 'OTC', :T, :D, 1, 3.1)"),
                   {{cq("D"), QDate(2026, 4, 7)}, {cq("T"), true}});
    auto hours = [this](const char* cycle) {
        return Money::fromDouble(db::Query::scalar(db(), cq("SELECT OTHRS FROM P_DTRXOT WHERE PERIOD='202604' AND CYCLE=:C "
                                                            "AND EMPCODE='C1'"), {{cq("C"), cq(cycle)}}).asDouble()).toString(2);
    };
    // The hours are reset before the claims add theirs: a rerun gives the
    // same 3.25, not 6.50.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The second pass runs over hours that already hold 3.25 and a claim that is already
        // marked.
        ASSERT_EQ(run("E").processed, 1) << errorLog().join('\n').toStdString();
        EXPECT_EQ(hours("E"), cq("3.25"));
        EXPECT_EQ(claims(), QStringList{"OTC:202604/E:T"});
        // The claim's pay code pays no amount of its own.
        EXPECT_FALSE(items().join(' ').contains(cq("OTC"))) << items().join(' ').toStdString();
    }
    // Read after both passes, so neither reset nor claim reached the other cycle.
    EXPECT_EQ(hours("M"), cq("5.00"));
}

// A default cycle that is not accepted stops the employee with a message of its own. The claim
// must then be as it was entered, with no period or cycle half assigned.
TEST_P(ClaimsRunTest, AnInvalidDefaultCycleFailsTheEmployeeAndChangesNoClaim)
{
    eClaimPeriods();
    company_->setCustom(cq("ECLAIM"), cq("DEFAULT_CYCLE"), cq("X"));
    addClaim("MEDC", "80.00", true, "", "");
    const PayRunResult r = run("E");
    EXPECT_EQ(r.failed, 1);
    // front() must not be called on an empty list, so this check has to end the test if there are
    // no failures.
    ASSERT_FALSE(r.failures.isEmpty());
    EXPECT_TRUE(r.failures.front().message.contains(cq("Invalid ECLAIM Default cycle : X"))) << r.failures.front().message.toStdString();
    EXPECT_EQ(claims(), QStringList{"MEDC:/:F"});
}

TEST_P(ClaimsRunTest, AMissingECLAIMPeriodFailsTheEmployee)
{
    // Set directly instead of through eClaimPeriods(), which would also insert the period rows
    // whose absence is tested here.
    company_->setCustom(cq("ECLAIM"), cq("ECLAIM"), cq("YES"));
    addClaim("MEDC", "80.00", true, "", "");
    const PayRunResult r = run("E");
    EXPECT_EQ(r.failed, 1);
    ASSERT_FALSE(r.failures.isEmpty());
    EXPECT_TRUE(r.failures.front().message.contains(cq("Unable to locate ECLAIM Period!"))) << r.failures.front().message.toStdString();
    // The claim is not assigned to the run that failed, so it remains open.
    EXPECT_EQ(claims(), QStringList{"MEDC:/:F"});
}

// The posting helpers on the employee's rows of a run.
TEST_P(ClaimsRunTest, PostingHelpersFindOrAppendTheirRows)
{
    const RunSetup setup = loadRunSetup(db(), cq("202604"), cq("E"));
    EmployeePay pay(db(), setup);
    // The key is written through load() and handed to the helpers as pay.key.
    pay.load().key.Period = cq("202604");
    pay.load().key.RunCode = cq("E");
    pay.load().key.EmpCode = cq("C1");

    // Setting zero where no row exists creates none: ZERO is missing from the list below.
    SetAllowanceRowAmount(pay.database(), *pay.ruleLog(), pay.key, RunChoices(), cq("ZERO"), Money());
    AddToAllowanceRow(pay.database(), pay.key, cq("ADDED"), m("10.00"));
    // The second call finds the row of the first and adds to it, giving one row of 20.00.
    AddToAllowanceRow(pay.database(), pay.key, cq("ADDED"), m("10.00"));
    // An amount without a pay code is dropped and leaves no row.
    AddToAllowanceRow(pay.database(), pay.key, QString(), m("10.00"));
    SetAllowanceRowAmount(pay.database(), *pay.ruleLog(), pay.key, RunChoices(), cq("SET"), m("12.345"));
    // Setting replaces where adding accumulates: the row ends at 7.10, with nothing left of the
    // 12.345.
    SetAllowanceRowAmount(pay.database(), *pay.ruleLog(), pay.key, RunChoices(), cq("SET"), m("7.10"));
    QStringList rows;
    db::Query q(db(), cq("SELECT ALLW_DED_CODE, NO, AMOUNT FROM P_DTRXAW WHERE EMPCODE='C1' ORDER BY ALLW_DED_CODE"));
    for (q.open(); !q.eof(); q.next())
        rows << q.text(cq("ALLW_DED_CODE")) + cq(":") + QString::number(q.integer(cq("NO"))) + cq(":")
                    + q.money(cq("AMOUNT")).toString(2);
    // The number tells the two helpers' rows apart: added amounts are kept under NO -88, set
    // amounts under NO 0.
    EXPECT_EQ(rows, (QStringList{"ADDED:-88:20.00", "SET:0:7.10"}));

    db::Query::run(db(), cq("INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE, FREQUENCY) VALUES "
                            "('202604', 'E', 'C1', '1.0D Day', 1), ('202604', 'E', 'C1', 'OTHER', 4)"));
    // 'C' leads to the row "1.0D Day": 1 + 2.5 = 3.5. The row OTHER is not touched.
    AddRestDayFrequency(pay.database(), pay.key, cq("C"), 2.5);
    AddRestDayFrequency(pay.database(), pay.key, cq("L"), 1); // no "1.0LDay#" row: nothing made
    auto restDays = [this] {
        QStringList out;
        db::Query r(db(), cq("SELECT RESTDAY_TYPE, FREQUENCY FROM P_DTRXRD ORDER BY RESTDAY_TYPE"));
        for (r.open(); !r.eof(); r.next())
            out << r.text(cq("RESTDAY_TYPE")) + cq("=") + QString::number(r.dbl(cq("FREQUENCY")));
        return out;
    };
    EXPECT_EQ(restDays(), (QStringList{"1.0D Day=3.5", "OTHER=4"}));
    // Clearing sets the frequencies to zero but keeps the rows, OTHER included, so later additions
    // still find them.
    ClearRestDayFrequencies(pay.database(), pay.key);
    EXPECT_EQ(restDays(), (QStringList{"1.0D Day=0", "OTHER=0"}));
}

// Day allowances and overtime hours dated before the salary change go to
// the earlier code and OT type; a second transfer rebuilds the same rows.
TEST_P(ClaimsRunTest, ClaimsBeforeTheSalaryChangeGoToTheEarlierCodeAndType)
{
    // Two types with the same rate but different status. The claims below all name type 1; type 5
    // is where the transfer puts the hours from before the change.
    db::Query::run(db(), cq("INSERT INTO PPARA_OT ([YEAR], OTTYPE, OT_DESC, OT_RATE, OT_STATUS) VALUES "
                            "('2026', 1, 'OT1.5', 1.5, 'C'), ('2026', 5, 'OT1.5 OLD', 1.5, 'L')"));
    // Both rows start with 9 hours that do not come from claims. The transfer has to reset them,
    // or the results would be 11.00 and 10.50 instead of 2.00 and 1.50.
    db::Query::run(db(), cq("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS) VALUES "
                            "('202604', 'E', 'C1', 1, 9), ('202604', 'E', 'C1', 5, 9)"));
    // The change of salary is on 10 April. Day allowances: 1 + 0.5 = 1.5 days before it and 2 days
    // after. Overtime: 1.5 hours before it and 2 hours after.
    const struct {
        QDate date;
        const char* dayAllowance;
        double days;
        int otType;
        double hours;
    } rows[] = {{QDate(2026, 4, 5), "%SITE", 1, 0, 0},   {QDate(2026, 4, 6), "%SITE", 0.5, 0, 0},
                {QDate(2026, 4, 20), "%SITE", 2, 0, 0},  {QDate(2026, 4, 6), "", 0, 1, 1.5},
                {QDate(2026, 4, 21), "", 0, 1, 2}};
    for (const auto& r : rows)
        db::Query::run(db(), cq("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, ALLW_DED_CODE, CLAIM_APPROVED, "
                                "PERIOD_TO_TRANSFER, CYCLE, DAYALLOW, DAYFREQ, OTTYPE, HRFREQ) "
                                "VALUES ('C1', 'SITE', :D, 'SITEC', :T, '202604', 'E', :A, :F, :O, :H)"),
                       {{cq("D"), r.date}, {cq("T"), true}, {cq("A"), cq(r.dayAllowance)}, {cq("F"), r.days},
                        {cq("O"), r.otType}, {cq("H"), r.hours}});
    const RunSetup setup = loadRunSetup(db(), cq("202604"), cq("E"));
    EmployeePay pay(db(), setup);
    test::TestRuns runs;
    runs.attach(pay, cq("202604"), cq("E"));
    pay.load().key.Period = cq("202604");
    pay.load().key.RunCode = cq("E");
    pay.load().key.EmpCode = cq("C1");
    // The date that divides the claims. The transfer compares it with each claim's own date, so it
    // must be set before the call.
    pay.load().career.SalaryEffectiveDate = QDate(2026, 4, 10);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Called directly, so the rows can be checked without the rest of a payroll run. In the
        // second pass the claims are already marked, and rows and sums must still come out the
        // same.
        TransferMedicalClaims(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, pay.flags);
        QStringList leaveDays;
        db::Query lv(db(), cq("SELECT ALLW_DED_CODE, TYPE, DAY FROM P_DTRXLV WHERE EMPCODE='C1' ORDER BY ALLW_DED_CODE"));
        for (lv.open(); !lv.eof(); lv.next())
            leaveDays << lv.text(cq("ALLW_DED_CODE")) + cq(" ") + lv.text(cq("TYPE")) + cq(" ")
                             + Money::fromDouble(lv.dbl(cq("DAY"))).toString(2);
        // The days before the change go to a code of their own, with _L added and type L; those
        // after it keep the code %SITE with type C.
        EXPECT_EQ(leaveDays, (QStringList{"%SITE C 2.00", "%SITE_L L 1.50"}));
        QStringList itemRows;
        db::Query aw(db(), cq("SELECT ALLW_DED_CODE, NO FROM P_DTRXAW WHERE EMPCODE='C1' ORDER BY ALLW_DED_CODE"));
        for (aw.open(); !aw.eof(); aw.next())
            itemRows << aw.text(cq("ALLW_DED_CODE")) + cq(" ") + QString::number(aw.integer(cq("NO")));
        // Each of the two codes also gets one item row, under NO -200, and the second pass adds no
        // more.
        EXPECT_EQ(itemRows, (QStringList{"%SITE -200", "%SITE_L -200"}));
        QStringList hours;
        db::Query ot(db(), cq("SELECT OTTYPE, OTHRS FROM P_DTRXOT WHERE EMPCODE='C1' ORDER BY OTTYPE"));
        for (ot.open(); !ot.eof(); ot.next())
            hours << QString::number(ot.integer(cq("OTTYPE"))) + cq("=") + Money::fromDouble(ot.dbl(cq("OTHRS"))).toString(2);
        // The earlier hours were moved to type 5, although the claim itself names type 1.
        EXPECT_EQ(hours, (QStringList{"1=2.00", "5=1.50"}));
    }
    // All five claims are marked as taken, those before the salary change as well as those after
    // it.
    EXPECT_EQ(db::Query::scalar(db(), cq("SELECT COUNT(*) FROM MEDICAL WHERE TRANSFER_TO_PAYROLL=:T"), {{cq("T"), true}}).asInt(), 5);
}

VELTO_DB_TEST_SUITE(ClaimsRunTest);

} // namespace
} // namespace velto::test
