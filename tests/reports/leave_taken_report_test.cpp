// The leave taken, leave checking, in-lieu and leave deduction reports over
// a small company, on both engines: the in-range days of an application
// that spans the range, cancelled days under PROCESS_CANCEL, the pay-record
// days beside the leave records, the deductible codes, the forfeited
// in-lieu credits, and the criteria window driven offscreen in each mode.

#include "support/db_fixture.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/leave/forms/TFormCarDia.h"
#include "reports/leave/leave_taken_report.h"
#include "setup/tables.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

using reports::LeaveReportContext;
using reports::LeaveTakenOptions;
using reports::ReportCriteria;

// Checks the leave reports in two layers over hand-made rows: the lines the readers return, then
// the fields of the laid-out document. SetUp builds the tables, two employees and a default set of
// criteria for June 2024. Each test adds its records, adjusts c or ctx, and compares lines
// flattened to short strings. Changes to c last until the end of a test, so the order of steps
// within one matters. The last test sends the same reports through the criteria window, which
// supplies its own criteria instead of c.
QString q(const char* t) { return QString::fromLatin1(t); }

class LeaveTakenReportTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the later steps use its database. The registrations
        // precede createTables, which is given the tables by name only.
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        leave::registerTables();
        payengine::registerTables();
        createTables({"EMPLOYEE", "EMPSERV", "CODE", "LEAV_TRX", "EMPLEAVE", "EMPLIEU", "PGRP_TRX", "CUSTOM", "PAYPARA1", "LEAVESET", "EMP_LVTX", "EMPENT",
                      "P_DTRXND", "P_DTRXNH", "P_DTRXAS"});
        ctx.userId = q("HR1");
        // Fixes the month of the entitlement figures and the period of the deduction report,
        // whatever the real date is.
        ctx.loginPeriod = q("202406");
        ctx.companyName = q("ACME");
        c.mode = q("LEAVE");
        // The ranges are wide enough for the codes and employees used here, so a record missing
        // from a result was dropped by another rule. Tests that need a narrower range set it
        // themselves.
        c.codes = {q("A"), q("ZZZZ")};
        c.employees = {q("E1"), q("E9")};
        c.departments = {q("D1"), q("D1")};
        c.dateFrom = QDate(2024, 6, 1);
        c.dateTo = QDate(2024, 6, 30);
        c.printByText = q("BY DATE RANGE");
        c.group1Text = c.group2Text = q("NA");
        // "NA" in both groups means no grouping, the one value that the two may share.
        c.group1Value = c.group2Value = q("NA");
        c.nameOrder = q("EMP_NO");
        c.newPageEmployee = false;
        c.subTotal = true;
        employee("E1");
        employee("E2");
        for (const char* code : {"ANNU", "NPL", "ABSENT", "NPLHOUR", "LIEU1", "XLIEU"})
            db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('LEA', :C, :D)"),
                           {{q("C"), q(code)}, {q("D"), q(code) + q(" leave")}});
    }
    void employee(const char* no)
    {
        db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE) VALUES (:E, :N, 'MTH', :H)"),
                       {{q("E"), q(no)}, {q("N"), q("Name ") + q(no)}, {q("H"), QDate(2015, 1, 5)}});
        // Uses the user of ctx.userId and the one department inside the range of c, so both
        // employees are open to the reports.
        db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID, DEPARTMENT) VALUES (:E, 'HR1', 'D1')"), {{q("E"), q(no)}});
    }
    // An application and its day rows (each a day, or hours for NPLHOUR).
    void application(int id, const char* emp, const char* code, QDate from, QDate to, const char* approved,
                     const QList<QDate>& days, const char* cycle = "E")
    {
        // NPLHOUR is counted in hours, 4 for each day row with DAY at 0; other codes get one day
        // with HOUR at 0. Two dates thus give a header of 2 days, or of 8 hours for NPLHOUR.
        const bool hours = QLatin1String(code) == QLatin1String("NPLHOUR");
        db::Query::run(db(), q("INSERT INTO EMPLEAVE (ID, EMPCODE, LEAVE_CODE, START_DATE, END_DATE, DAY, HOUR, APRROVED) "
                               "VALUES (:I, :E, :C, :F, :T, :D, :H, :A)"),
                       {{q("I"), id}, {q("E"), q(emp)}, {q("C"), q(code)}, {q("F"), from}, {q("T"), to},
                        {q("D"), hours ? 0.0 : double(days.size())}, {q("H"), hours ? 4.0 * days.size() : 0.0},
                        {q("A"), q(approved)}});
        // PERIOD and PAYPERIOD come from each day's own month, so an application from May into
        // June has rows in 202405 and 202406. The cycle argument sets CYCLE only; PAYCYCLE stays
        // 'E'.
        for (QDate d : days)
            db::Query::run(db(), q("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, DAY, HOUR, APPROVED, PERIOD, CYCLE, "
                                   "PAYPERIOD, PAYCYCLE) VALUES (:C, :E, :D, :I, :DY, :H, :A, :P, :CY, :PP, 'E')"),
                           {{q("C"), q(code)}, {q("E"), q(emp)}, {q("D"), d}, {q("I"), id}, {q("DY"), hours ? 0.0 : 1.0},
                            {q("H"), hours ? 4.0 : 0.0}, {q("A"), q(approved)}, {q("P"), d.toString(q("yyyyMM"))},
                            {q("CY"), q(cycle)}, {q("PP"), d.toString(q("yyyyMM"))}});
    }
    // Flattens each line to employee, code, printed days/hours and the days that count towards the
    // totals. A dash means that the line prints but adds nothing.
    QStringList taken(const LeaveTakenOptions& o = {})
    {
        QStringList out;
        for (const reports::LeaveTakenLine& l : reports::ReadLeaveTaken(db(), ctx, c, o, prompt_))
            out << l.empNo + q(" ") + l.leaveCode + q(" ") + l.day1.toString(2) + q("/") + l.hour1.toString(2) + q(" ")
                       + (l.day2 ? l.day2->toString(2) : q("-"));
        return out;
    }
    LeaveReportContext ctx;
    ReportCriteria c;
    ui::ScriptedPrompt prompt_;
};

TEST_P(LeaveTakenReportTest, TakenDaysWithinTheRange)
{
    // 29 May to 4 June: three days in May, two in June.
    application(1, "E1", "ANNU", QDate(2024, 5, 29), QDate(2024, 6, 4), "Y",
                {QDate(2024, 5, 29), QDate(2024, 5, 30), QDate(2024, 5, 31), QDate(2024, 6, 3), QDate(2024, 6, 4)});
    // Its only day before the range: the whole application prints.
    application(2, "E1", "ANNU", QDate(2024, 5, 31), QDate(2024, 6, 2), "Y", {QDate(2024, 5, 31)});
    // Rejected: printed, totals nothing.
    application(3, "E2", "ANNU", QDate(2024, 6, 10), QDate(2024, 6, 11), "N", {QDate(2024, 6, 10), QDate(2024, 6, 11)});
    // Wholly outside the range.
    application(4, "E2", "ANNU", QDate(2024, 7, 1), QDate(2024, 7, 1), "Y", {QDate(2024, 7, 1)});
    // Cancelled after approval.
    application(5, "E2", "ANNU", QDate(2024, 6, 20), QDate(2024, 6, 21), "Z", {QDate(2024, 6, 20), QDate(2024, 6, 21)});
    // The first application has five day rows, of which only 3 and 4 June are in range, hence
    // 2.00. The second overlaps the range by its header dates alone and prints its single May day.
    // The rejected and cancelled ones print 2.00 with a dash.
    EXPECT_EQ(taken(), (QStringList{q("E1 ANNU 2.00/0.00 2.00"), q("E1 ANNU 1.00/0.00 1.00"), q("E2 ANNU 2.00/0.00 -"),
                                    q("E2 ANNU 2.00/0.00 -")}));
    // PROCESS_CANCEL "YES": the cancelled days count against the totals.
    db::Query::run(db(), q("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('LEAVE', 'PROCESS_CANCEL', 'YES')"));
    // Read after the CUSTOM row is in place, since the option comes from that row.
    const LeaveTakenOptions cancelling = reports::ReadLeaveTakenOptions(db(), q("2024"));
    ASSERT_TRUE(cancelling.processCancel);
    // The cancelled application turns to -2.00 in both columns, while the rejected one keeps its
    // dash.
    EXPECT_EQ(taken(cancelling), (QStringList{q("E1 ANNU 2.00/0.00 2.00"), q("E1 ANNU 1.00/0.00 1.00"),
                                              q("E2 ANNU 2.00/0.00 -"), q("E2 ANNU -2.00/0.00 -2.00")}));
    const report::Document doc = report::layout(reports::PrepareLeaveTakenReport(db(), ctx, c, cancelling, prompt_));
    EXPECT_EQ(doc.textsOf(q("CDAY1")), (QStringList{q("2.00"), q("1.00"), q("2.00"), q("-2.00")}));
    // E1 adds 2.00 and 1.00 to 3.00. E2 has only the cancelled -2.00, as the rejected days add
    // nothing, so the grand total is 3.00 - 2.00 = 1.00.
    EXPECT_EQ(doc.textsOf(q("employeeTotalDays")), (QStringList{q("3.00"), q("-2.00")}));
    EXPECT_EQ(doc.textsOf(q("grandTotalDays")), QStringList{q("1.00")});
    EXPECT_EQ(doc.textsOf(q("title")), QStringList{q("Leave Taken Records Report")});
    EXPECT_EQ(doc.textsOf(q("caption1")), QStringList{q("From Date : 01/06/2024 To : 30/06/2024")});
    // No ledger rows: no entitlement line.
    EXPECT_TRUE(doc.textsOf(q("ENT_FULL")).isEmpty());
    // One customer prints whole applications and totals nothing.
    LeaveTakenOptions whole;
    whole.wholeApplication = true;
    // All five days of the first application print, the three in May included. These options leave
    // processCancel off, so the cancelled days are positive again.
    EXPECT_EQ(taken(whole), (QStringList{q("E1 ANNU 5.00/0.00 -"), q("E1 ANNU 1.00/0.00 -"), q("E2 ANNU 2.00/0.00 -"),
                                         q("E2 ANNU 2.00/0.00 -")}));
    // Only the approved ones.
    c.statusIndex = 0;
    // Index 0 keeps status 'Y' and drops both 'N' and 'Z'.
    EXPECT_EQ(taken(), (QStringList{q("E1 ANNU 2.00/0.00 2.00"), q("E1 ANNU 1.00/0.00 1.00")}));
}

TEST_P(LeaveTakenReportTest, EntitlementLineOfTheLoginMonth)
{
    // The leave year 2024 spans the calendar year, so login period 202406 falls in it and its
    // month is the '06' of the ledger rows.
    db::Query::run(db(), q("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CATEGORY) "
                           "VALUES ('2024', :S, :E, 'F', 'L')"),
                   {{q("S"), QDate(2024, 1, 1)}, {q("E"), QDate(2024, 12, 31)}});
    // E1 has the month's row and the year's row; E2 only the month's.
    for (const char* emp : {"E1", "E2"})
        db::Query::run(db(), q("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXBF, TXENTITLE, "
                               "TXTAKE, TXBALANCE) VALUES ('2024', :E, 'ANNU', '2024', '06', 7.1667, 2.5, 7.1667, 3.5, 6.1667)"),
                       {{q("E"), q(emp)}});
    // Only E1 gets this row, so E2 shows that a month's row alone prints no entitlement line.
    db::Query::run(db(), q("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AVAIL) "
                           "VALUES ('E1', '2024', 'ANNU', 14, 2.5, 0.5, 1)"));
    application(1, "E1", "ANNU", QDate(2024, 6, 3), QDate(2024, 6, 3), "Y", {QDate(2024, 6, 3)});
    application(2, "E2", "ANNU", QDate(2024, 6, 4), QDate(2024, 6, 4), "Y", {QDate(2024, 6, 4)});
    const report::Document doc = report::layout(reports::PrepareLeaveTakenReport(db(), ctx, c, {}, prompt_));
    // Both employees have a leave record in the report, yet one value prints: E1's, the only one
    // with both rows.
    EXPECT_EQ(doc.textsOf(q("ENT_FULL")), QStringList{q("14.00")});
    EXPECT_EQ(doc.textsOf(q("ENT_TOTAL")), QStringList{q("7.17")});
    // ENT_ADJUST matches the 1 in AVAIL and ENT_FORFEIT the 0.5 in CURRENT.
    EXPECT_EQ(doc.textsOf(q("ENT_ADJUST")), QStringList{q("1.00")});
    EXPECT_EQ(doc.textsOf(q("ENT_FORFEIT")), QStringList{q("0.50")});
    EXPECT_EQ(doc.textsOf(q("ENT_BF")), QStringList{q("2.50")});
    EXPECT_EQ(doc.textsOf(q("ENT_TAKEN")), QStringList{q("3.50")});
    // The ledger's 6.1667 is 7.1667 entitled plus 2.5 brought forward less 3.5 taken, printed to
    // two places.
    EXPECT_EQ(doc.textsOf(q("ENT_BALANCE")), QStringList{q("6.17")});
}

// The check takes the criteria alone and reports a refusal by throwing InputError with the text
// for the user.
TEST_P(LeaveTakenReportTest, CriteriaRefusedBeforeAnythingIsRead)
{
    struct Case {
        const char* g1Text;
        const char* g1Value;
        const char* g2Text;
        const char* g2Value;
        QDate to;
        // Null marks criteria that must be accepted.
        const char* message;
    };
    // Equal groups are refused for a real column but accepted for "NA". The end date of 31 May
    // fails because dateFrom is still 1 June from SetUp.
    const Case cases[] = {
        {"Section", "SECTION_CODE", "Section", "SECTION_CODE", QDate(2024, 6, 30), "1st and 2nd Group Order must be unique!"},
        {"", "", "NA", "NA", QDate(2024, 6, 30), "Invalid 1st Group Order Selection !"},
        {"NA", "NA", "", "", QDate(2024, 6, 30), "Invalid 2st Group Order Selection !"},
        {"NA", "NA", "NA", "NA", QDate(2024, 5, 31), "Invalid Date Range"},
        {"NA", "NA", "NA", "NA", QDate(2024, 6, 30), nullptr},
    };
    for (const Case& k : cases) {
        c.group1Text = q(k.g1Text);
        c.group1Value = q(k.g1Value);
        c.group2Text = q(k.g2Text);
        c.group2Value = q(k.g2Value);
        c.dateTo = k.to;
        // Declared inside the loop, so a message from one case cannot pass for that of the next.
        QString said;
        try {
            reports::CheckLeaveTakenCriteria(c);
        } catch (const InputError& e) {
            said = e.message();
        }
        // Without an exception said is still empty and equals the empty string expected for a null
        // message.
        EXPECT_EQ(said, k.message ? q(k.message) : QString()) << k.g1Text << "/" << k.g2Text;
    }
}

TEST_P(LeaveTakenReportTest, CheckingSetsLeaveDaysAgainstPayRecords)
{
    // NPL: 3 days, one on 28 June outside a range ending 27 June; one day
    // of the application falls in the mid-month cycle.
    application(1, "E1", "NPL", QDate(2024, 6, 10), QDate(2024, 6, 28), "Y",
                {QDate(2024, 6, 10), QDate(2024, 6, 11), QDate(2024, 6, 28)}, "M");
    application(2, "E2", "NPLHOUR", QDate(2024, 6, 12), QDate(2024, 6, 12), "Y", {QDate(2024, 6, 12)});
    application(3, "E2", "ANNU", QDate(2024, 6, 13), QDate(2024, 6, 13), "Y", {QDate(2024, 6, 13)});
    // The day and hour tables name their type column differently, so the caller passes it. The
    // names are joined into the SQL because placeholders can only stand for values.
    const auto pay = [&](const char* table, const char* typeColumn, const char* emp, const char* cycle, const char* type,
                         double frequency) {
        db::Query::run(db(), q("INSERT INTO ") + q(table) + q(" (EMPCODE, PERIOD, CYCLE, ") + q(typeColumn)
                                 + q(", FREQUENCY) VALUES (:E, '202406', :C, :T, :F)"),
                       {{q("E"), q(emp)}, {q("C"), q(cycle)}, {q("T"), q(type)}, {q("F"), frequency}});
    };
    // E1's pay is spread over both cycles and both adds up: 1 + 0.5 for "NPL Day-C", with the 0.25
    // of "NPL Day-L" kept apart.
    pay("P_DTRXND", "NPL_DAY_TYPE", "E1", "M", "NPL Day-C", 1);
    pay("P_DTRXND", "NPL_DAY_TYPE", "E1", "E", "NPL Day-C", 0.5);
    pay("P_DTRXND", "NPL_DAY_TYPE", "E1", "E", "NPL Day-L", 0.25);
    pay("P_DTRXNH", "NPL_HOUR_TYPE", "E2", "E", "NPL Hr-C", 3);
    // Index 1 turns the same reader and the same report into the checking variant.
    c.formatIndex = 1;
    c.dateTo = QDate(2024, 6, 27);
    QStringList got;
    // In this format day1 and hour1 hold the "-C" and "-L" pay frequencies, even for an hourly
    // code, and checkedDays holds the leave side.
    for (const reports::LeaveTakenLine& l : reports::ReadLeaveTaken(db(), ctx, c, {}, prompt_))
        got << l.empNo + q(" ") + l.leaveCode + q(" ") + l.checkedDays.toString(2) + q(" ") + l.day1.toString(2) + q("/")
                   + l.hour1.toString(2);
    // Without ticked codes only NPL, NPLHOUR and ABSENT are listed.
    EXPECT_EQ(got, (QStringList{q("E1 NPL 2.00 1.50/0.25"), q("E2 NPLHOUR 4.00 3.00/0.00")}));
    const report::Document doc = report::layout(reports::PrepareLeaveTakenReport(db(), ctx, c, {}, prompt_));
    EXPECT_EQ(doc.textsOf(q("title")), QStringList{q("Leave Taken checking Report")});
    EXPECT_EQ(doc.textsOf(q("payDays")), (QStringList{q("1.75"), q("3.00")}));
    // Leave less pay: 2.00 - (1.50 + 0.25) = 0.25 for E1, and 4.00 - 3.00 = 1.00 hours for E2.
    EXPECT_EQ(doc.textsOf(q("variance")), (QStringList{q("0.25"), q("1.00")}));
}

TEST_P(LeaveTakenReportTest, InLieuCreditsForfeitFromTheirExpiryDay)
{
    // Pins today to 15 June, so that the expiry dates fall on either side of a known day.
    ctx.now = QDateTime(QDate(2024, 6, 15), QTime(9, 0));
    // Each credit is for 2 days, with TAKEN worked out as 2 less the balance so that the row
    // agrees with itself.
    const auto credit = [&](const char* code, QDate expiry, double balance) {
        db::Query::run(db(), q("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, LVHOUR, APPROVAL, EXPIRED_DATE, "
                               "TAKEN, BALANCE) VALUES ('E1', :C, :L, 2, 0, 'Y', :X, :T, :B)"),
                       {{q("C"), q(code)}, {q("L"), QDate(2024, 3, 1)}, {q("X"), expiry}, {q("T"), 2 - balance},
                        {q("B"), balance}});
    };
    credit("LIEU1", QDate(2024, 6, 15), 1.5);   // expires today
    credit("LIEU1", QDate(2024, 6, 16), 1);     // tomorrow
    credit("XLIEU", QDate(2024, 6, 1), 2);      // not an in-lieu code
    c.mode = q("ADJUST");
    // The credits are dated 1 March, before the default start of 1 June; the earlier start takes
    // them in.
    c.dateFrom = QDate(2024, 1, 1);
    QStringList got;
    for (const reports::LeaveAdjustmentLine& l : reports::ReadLeaveAdjustments(db(), ctx, c))
        got << l.leaveCode + q(" ") + l.expiredDate.toString(Qt::ISODate) + q(" ") + l.forfeit.toString(2) + q(" ")
                   + l.actualBalance.toString(2) + q(" ") + l.approvalDesc;
    // Expiry counts from the day itself: the credit of the 15th loses its 1.50, that of the 16th
    // keeps its 1.00. XLIEU expired on 1 June but keeps its 2.00, as a code that merely contains
    // LIEU does not forfeit.
    EXPECT_EQ(got, (QStringList{q("LIEU1 2024-06-15 1.50 0.00 Yes"), q("LIEU1 2024-06-16 0.00 1.00 Yes"),
                                q("XLIEU 2024-06-01 0.00 2.00 Yes")}));
    const report::Document doc = report::layout(reports::PrepareLeaveAdjustmentReport(db(), ctx, c));
    EXPECT_EQ(doc.textsOf(q("grandTotalFORFEIT")), QStringList{q("1.50")});
    EXPECT_EQ(doc.textsOf(q("grandTotalACTUAL_BALANCE")), QStringList{q("3.00")});
    // Forfeited and usable balances add up to the stored one: 1.50 + 3.00 = 4.50.
    EXPECT_EQ(doc.textsOf(q("grandTotalBALANCE")), QStringList{q("4.50")});
}

TEST_P(LeaveTakenReportTest, DeductionListAlwaysHoldsTheNoPayCodes)
{
    // No code carries an ALLOW_CODE yet, so these three are the fixed part of the list, in a fixed
    // order.
    EXPECT_EQ(reports::DeductibleLeaveCodes(db()), (QStringList{q("NPL"), q("NPLHOUR"), q("ABSENT")}));
    db::Query::run(db(), q("UPDATE CODE SET ALLOW_CODE = 'NPLDED' WHERE CODE = 'ANNU'"));
    db::Query::run(db(), q("UPDATE CODE SET ALLOW_CODE = '' WHERE CODE = 'LIEU1'"));
    // ANNU joins through its ALLOW_CODE and stands before the fixed codes.
    EXPECT_EQ(reports::DeductibleLeaveCodes(db()), (QStringList{q("ANNU"), q("NPL"), q("NPLHOUR"), q("ABSENT")}));
    // Takes ANNU off the list again, so the readings below treat its day as not deductible.
    db::Query::run(db(), q("UPDATE CODE SET ALLOW_CODE = NULL WHERE CODE = 'ANNU'"));

    application(1, "E1", "NPL", QDate(2024, 6, 3), QDate(2024, 6, 4), "Y", {QDate(2024, 6, 3), QDate(2024, 6, 4)});
    application(2, "E1", "ANNU", QDate(2024, 6, 5), QDate(2024, 6, 5), "Y", {QDate(2024, 6, 5)});
    application(3, "E2", "ABSENT", QDate(2024, 5, 30), QDate(2024, 5, 30), "Y", {QDate(2024, 5, 30)});
    application(4, "E2", "NPLHOUR", QDate(2024, 6, 7), QDate(2024, 6, 7), "N", {QDate(2024, 6, 7)});
    c.mode = q("PROCLV");
    // Reads c by reference, so each call sees the criteria as they stand at that moment.
    const auto lines = [&] {
        QStringList out;
        for (const reports::LeaveDeductionLine& l : reports::ReadLeaveDeductions(db(), ctx, c))
            out << l.empNo + q(" ") + l.leaveCode + q(" ") + l.payPeriod + q(" ") + l.date.toString(Qt::ISODate) + q(" ")
                       + l.day.toString(2) + q("/") + l.hour.toString(2);
        return out;
    };
    // The login period: approved no-pay days only.
    c.statusIndex = 0;
    // The May absence lies outside 202406, the ANNU day is not deductible and the NPLHOUR day is
    // not approved, which leaves the two NPL days.
    EXPECT_EQ(lines(), (QStringList{q("E1 NPL 202406 2024-06-03 1.00/0.00"), q("E1 NPL 202406 2024-06-04 1.00/0.00")}));
    // A date range; the code range applies too.
    c.statusIndex = 1;
    c.dateFrom = QDate(2024, 5, 1);
    // The start of 1 May brings in the absence of 30 May, under its own pay period 202405.
    EXPECT_EQ(lines(), (QStringList{q("E1 NPL 202406 2024-06-03 1.00/0.00"), q("E1 NPL 202406 2024-06-04 1.00/0.00"),
                                    q("E2 ABSENT 202405 2024-05-30 1.00/0.00")}));
    // ABSENT sorts before B and drops out, while NPL stays.
    c.codes = {q("B"), q("ZZZZ")};
    EXPECT_EQ(lines(), (QStringList{q("E1 NPL 202406 2024-06-03 1.00/0.00"), q("E1 NPL 202406 2024-06-04 1.00/0.00")}));
    // Ticked codes replace the deductible list.
    c.selectedCodes = {q("ANNU")};
    // ANNU prints although it lies below the code range starting at B, so ticked codes override
    // that range too.
    EXPECT_EQ(lines(), (QStringList{q("E1 ANNU 202406 2024-06-05 1.00/0.00")}));
    // Back to the deductible list. The range from B still applies, so only the two NPL days make
    // up the subtotal of 2.00.
    c.selectedCodes.clear();
    const report::Document doc = report::layout(reports::PrepareLeaveDeductionReport(db(), ctx, c));
    EXPECT_EQ(doc.textsOf(q("subTotalDAY")), QStringList{q("2.00")});
    EXPECT_EQ(doc.textsOf(q("caption1")), QStringList{q("Date Ranges : 01/05/2024 To 30/06/2024")});
}

TEST_P(LeaveTakenReportTest, TheCriteriaWindowRunsEachMode)
{
    application(1, "E1", "NPL", QDate(2024, 6, 3), QDate(2024, 6, 4), "Y", {QDate(2024, 6, 3), QDate(2024, 6, 4)});
    // Gives no EXPIRED_DATE, so the in-lieu report also meets a credit without an expiry.
    db::Query::run(db(), q("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, LVHOUR, APPROVAL, TAKEN, BALANCE) "
                           "VALUES ('E1', 'LIEU1', :L, 1, 0, 'Y', 0, 1)"),
                   {{q("L"), QDate(2024, 2, 1)}});
    db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'D1', 'Finance')"));
    // One round of the window: the mode it opens in, its caption, and one report field with the
    // texts expected there.
    struct Case {
        const char* mode;
        const char* caption;
        const char* field;
        QStringList texts;
    };
    // The same two NPL days print as one application line of 2.00 in LEAVE and as two day lines in
    // PROCLV.
    const Case cases[] = {
        {"LEAVE", "Detail Leave Report dialog", "CDAY1", {q("2.00")}},
        {"ADJUST", "D", "LVDAY", {q("1.00")}},
        {"PROCLV", "D", "DAY", {q("1.00"), q("1.00")}},
    };
    for (const Case& k : cases) {
        reports::TFormCarDia dialog(db(), ctx, prompt_, q(k.mode));
        // Without a value no report was shown, which is not the same as a report with no lines.
        std::optional<report::Document> shown;
        dialog.setViewer([&](const report::Document& d) { shown = d; });
        LeaveTakenOptions o;
        // Set before the click, which is what starts it. The criteria come from the window's own
        // controls and defaults, not from c. The function refers to locals of this round, so it
        // must not run after the round ends.
        dialog.setRun(q(k.mode), [&](const ReportCriteria& crit) {
            const QString m = q(k.mode);
            const report::PreparedReport p = m == QLatin1String("LEAVE")    ? reports::PrepareLeaveTakenReport(db(), ctx, crit, o, prompt_)
                                             : m == QLatin1String("ADJUST") ? reports::PrepareLeaveAdjustmentReport(db(), ctx, crit)
                                                                            : reports::PrepareLeaveDeductionReport(db(), ctx, crit);
            // Shows through the window's viewer, which the test has replaced, so the document ends
            // up in shown.
            report::show(report::layout(p), dialog.viewer(), &dialog);
        });
        EXPECT_EQ(dialog.windowTitle(), q(k.caption));
        if (QLatin1String(k.mode) == QLatin1String("PROCLV")) {
            // LEAV_TRX has no PAY_PERIOD column: the choice reads "PERIOD".
            auto* status = dialog.findChild<QComboBox*>(q("wwDBComboBoxStatus"));
            EXPECT_EQ(status->itemText(0), q("PERIOD"));
            EXPECT_EQ(status->currentIndex(), 0);
        }
        // A click from code runs its handlers before it returns, so the result can be checked on
        // the next line.
        dialog.findChild<QPushButton*>(q("BitBtn2"))->click();
        // Stops here when nothing was shown, before shown is dereferenced, and prints what the
        // prompts said.
        ASSERT_TRUE(shown.has_value()) << k.mode << " " << prompt_.texts().join(q("|")).toStdString();
        EXPECT_EQ(shown->textsOf(q(k.field)), k.texts) << k.mode;
    }
}

// Parameterised tests run only once their suite is instantiated, so the cases above depend on this
// line.
VELTO_DB_TEST_SUITE(LeaveTakenReportTest);

} // namespace
} // namespace velto::test
