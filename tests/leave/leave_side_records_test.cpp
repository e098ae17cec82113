/*
 * Exercises the work done around a leave application: overlap checks, lieu balances, adjustments,
 * renumbering, the outside log, export dates, posting, audit and the time clock call. The tables
 * are tied by numbers: LEAV_TRX.ID and LIEUTRX1.TRXID hold the EMPLEAVE.ID of the application, and
 * LIEUTRX1.ID holds the EMPLIEU record it draws on. Tests store rows with the fixture's helpers,
 * call one function with the shared context, then read the tables, the changed application or the
 * scripted prompt. Several functions read the day rows as they stand at the call, so the order of
 * deleting, inserting and calling matters.
 */
#include "support/qt_print.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "leave/leave_adjustments.h"
#include "leave/leave_overlap.h"
#include "leave/leave_record_log.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <QRegularExpression>

using namespace velto::leave;
using velto::Money;
using velto::db::Query;

namespace {

// Day counts are Money in the tested code, so expected values are converted the same way before
// they are compared.
Money sideDays(double d) { return Money::fromDouble(d); }

// Stands in for the entitlement engine: it writes down each recalculation as
// "employee/code/period" and does no work, so a test can check both that a call came and that none
// did.
class RecordingEngine : public LeaveEntitlementHook {
public:
    // HIDDEN is the one number reported as not listed, which lets a test show that adjustments
    // skip such employees.
    bool listsEmployee(const QString& empNo) override { return empNo != "HIDDEN"; }
    void recalculateCode(const QString& empNo, const QString& code, const QString& period) override
    {
        calls << empNo + "/" + code + "/" + period;
    }
    QStringList calls;
};

class LeaveSideRecords : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        velto::common::registerTables();
        velto::leave::registerTables();
        velto::setup::registerTables();
        velto::employee::registerTables();
        createTables({"EMPLEAVE", "LEAV_TRX", "EMPLIEU", "LIEUTRX1", "LEAVE_LOG", "MAP_LEAVE_CODE", "CODE", "EMPLOYEE",
                      "FAMILY", "USERAUDIT", "AUDITDET", "AUDITDTL"});
        // The hire date is a boundary for the adjustment test, where a posting dated 31 December
        // 2019 must be ignored.
        Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE) VALUES ('E1', 'Alice', :H)",
                   {{"H", QDate(2020, 1, 1)}});
        ctx.db = &db();
        // This user id comes back in the delete stamp, in sendWho and in the log's LOGIN_ID.
        ctx.user.userId = "HR1";
    }
    // Stores an application for E1 and returns the ID that its day rows must carry. With id 0 the
    // ID is set equal to AUTOINC; another value makes the two differ, which the renumbering test
    // needs.
    qint64 application(const char* code, QDate start, QDate end, double day, const char* approved = "Y", qint64 id = 0,
                       const char* ampm = "")
    {
        Query::run(db(), "INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE, START_DATE, END_DATE, [DAY], APRROVED, AMPM) "
                         "VALUES ('E1', :C, :S, :E, :D, :A, :P)",
                   {{"C", QString::fromLatin1(code)}, {"S", start}, {"E", end}, {"D", day},
                    {"A", QString::fromLatin1(approved)}, {"P", QString::fromLatin1(ampm)}});
        // The highest AUTOINC is the row just inserted, because nothing else inserts between the
        // two statements.
        const qint64 auto_ = Query::scalar(db(), "SELECT MAX(AUTOINC) FROM EMPLEAVE").asInt();
        const qint64 useId = id ? id : auto_;
        Query::run(db(), "UPDATE EMPLEAVE SET ID = :I WHERE AUTOINC = :A", {{"I", useId}, {"A", auto_}});
        return useId;
    }
    // Stores one taken day. It does not check that an application with this id exists, so a test
    // can also build an orphan. AM_PM is fixed to AM, which is why each expected log line says AM.
    void dayRow(const char* code, QDate d, double day, qint64 id, const char* approved = "Y", double hour = 0)
    {
        Query::run(db(), "INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, AM_PM) "
                         "VALUES (:C, 'E1', :D, :I, :Y, :H, :A, 'AM')",
                   {{"C", QString::fromLatin1(code)}, {"D", d}, {"I", id}, {"Y", day}, {"H", hour},
                    {"A", QString::fromLatin1(approved)}});
    }
    // Builds an application in memory only. Its id 999 differs from the ids the tests store, so
    // existing rows count as someone else's unless a test sets the id or passes a.id to dayRow().
    LeaveApplication newApp(const char* code, QDate start, QDate end, double day)
    {
        LeaveApplication a;
        a.id = 999;
        a.empCode = "E1";
        a.leaveCode = code;
        a.startDate = start;
        a.endDate = end;
        a.day = sideDays(day);
        a.approved = "Y";
        return a;
    }
    qint64 count(const char* sql) { return Query::scalar(db(), QString::fromLatin1(sql)).asInt(); }

    // GoogleTest builds a new fixture object for each test, so a forfeit code, customer or audit
    // flag set here does not carry over to the next one.
    LeaveContext ctx;
    velto::ui::ScriptedPrompt sp;
};

} // namespace

TEST_P(LeaveSideRecords, HalfDaysShareADayAndFullDaysClash)
{
    const QDate fifth(2024, 3, 5);
    const qint64 half = application("ANNU", fifth, fifth, 0.5);
    dayRow("ANNU", fifth, 0.5, half);
    auto noHolidays = [](QDate) { return false; };
    // The result is true when a clash was found. Here 0.5 taken and 0.5 asked for fill the day
    // exactly, so there is neither a clash nor a message, even though the leave codes differ.
    EXPECT_FALSE(CheckLeaveOverlap(ctx, newApp("SICK", fifth, fifth, 0.5), noHolidays, sp));
    EXPECT_TRUE(sp.texts().isEmpty());
    // Now 0.5 is taken and a full day is asked for, which no longer fits into one day.
    EXPECT_TRUE(CheckLeaveOverlap(ctx, newApp("SICK", fifth, fifth, 1), noHolidays, sp));
    EXPECT_EQ(sp.texts(), QStringList{"Employee No : E1 already taken leave on this day. [Date] 05/03/2024"});
    sp.clear();
    // Half a day spread over two days does not share the 5th.
    EXPECT_TRUE(CheckLeaveOverlap(ctx, newApp("SICK", fifth, fifth.addDays(1), 0.5), noHolidays, sp));
    sp.clear();
    // A day on a holiday is not looked at.
    EXPECT_FALSE(CheckLeaveOverlap(ctx, newApp("SICK", fifth, fifth, 1), [&](QDate d) { return d == fifth; }, sp));
}

TEST_P(LeaveSideRecords, OverlapCountsApprovedAndPendingRowsOnly)
{
    const QDate fifth(2024, 3, 5);
    const qint64 full = application("ANNU", fifth, fifth, 1);
    dayRow("ANNU", fifth, 1, full);
    // The range runs from the 4th to the 6th and only the 5th is taken. The empty holiday function
    // is accepted and means that no day is skipped.
    EXPECT_TRUE(CheckLeaveOverlap(ctx, newApp("ANNU", fifth.addDays(-1), fifth.addDays(1), 3), {}, sp));
    EXPECT_EQ(sp.texts().size(), 1);   // one message, for the 5th
    sp.clear();
    // A row marked 'c' still blocks the day, while the 'N' set further down frees it.
    Query::run(db(), "UPDATE LEAV_TRX SET APPROVED = 'c'");
    EXPECT_TRUE(CheckLeaveOverlap(ctx, newApp("ANNU", fifth, fifth, 1), {}, sp));
    sp.clear();
    Query::run(db(), "UPDATE LEAV_TRX SET APPROVED = 'N'");
    EXPECT_FALSE(CheckLeaveOverlap(ctx, newApp("ANNU", fifth, fifth, 1), {}, sp));
    // The application's own rows never clash.
    Query::run(db(), "UPDATE LEAV_TRX SET APPROVED = 'Y'");
    LeaveApplication own = newApp("ANNU", fifth, fifth, 1);
    own.id = full;
    EXPECT_FALSE(CheckLeaveOverlap(ctx, own, {}, sp));
}

TEST_P(LeaveSideRecords, OrphanDayRowIsOfferedForDeletion)
{
    const QDate d(2024, 4, 2);
    dayRow("SICK", d, 0.5, 4711);   // no application covers it
    // The answer is scripted before the call that asks. The question carries the new application's
    // code ANNU, although the orphan row itself is SICK.
    sp.answerNo("System detect employee : E1 Leave Code ANNU Date : 02/04/2024 not match in the leave Application record");
    // An orphan is not a clash whatever the answer: No keeps the row, Yes below deletes it, and
    // both calls return false.
    EXPECT_FALSE(CheckLeaveOverlap(ctx, newApp("ANNU", d, d, 1), {}, sp));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX"), 1);
    sp.answerYes();
    EXPECT_FALSE(CheckLeaveOverlap(ctx, newApp("ANNU", d, d, 1), {}, sp));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX"), 0);
    // An answer left over would mean that one of the two calls never asked its question.
    EXPECT_EQ(sp.pendingAnswers(), 0);
}

TEST_P(LeaveSideRecords, ADeletedDayRowIsStampedFirst)
{
    // A trigger keeps what the row carried when it went.
    db().execScript("CREATE TABLE STAMPS (MSG TEXT)");
    // PostgreSQL triggers call a separate function, while the other engine takes the INSERT in the
    // trigger body, so each needs its own script.
    if (isPg()) {
        // RETURN OLD is required: in PostgreSQL a BEFORE DELETE trigger that returns NULL cancels
        // the delete, and the row count below would then not be 0.
        db().execScript("CREATE FUNCTION keep_stamp() RETURNS trigger AS $$ BEGIN INSERT INTO stamps VALUES (OLD.log_msg); "
                        "RETURN OLD; END $$ LANGUAGE plpgsql");
        db().execScript("CREATE TRIGGER keep_stamp BEFORE DELETE ON LEAV_TRX FOR EACH ROW EXECUTE FUNCTION keep_stamp()");
    } else {
        db().execScript("CREATE TRIGGER keep_stamp BEFORE DELETE ON LEAV_TRX BEGIN INSERT INTO STAMPS VALUES (OLD.LOG_MSG); END");
    }
    // dayRow() leaves LOG_MSG unset, so a stamp found by the trigger can only have been written by
    // DeleteDayRow before its delete.
    dayRow("ANNU", QDate(2024, 4, 2), 1, 31);
    DeleteDayRow(ctx, Query::scalar(db(), "SELECT RID FROM LEAV_TRX").asInt());
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX"), 0);
    const QString stamp = Query::scalar(db(), "SELECT MSG FROM STAMPS").asString();
    // The time depends on when the test runs, so only its shape is checked: 14 digits that start
    // with 20.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^UID:HR1 DT: 20\\d{12}$")).match(stamp).hasMatch()) << stamp.toStdString();
}

TEST_P(LeaveSideRecords, TwoHalfDaysMarkedAlikeWarn)
{
    const QDate d(2024, 4, 2);
    application("ANNU", d, d, 0.5, "Y", 0, "AM");
    LeaveApplication a = newApp("ANNU", d, d, 0.5);
    a.ampm = "PM";
    // CheckAMPM returns nothing that is used here; its finding shows only on the prompt. PM beside
    // the stored AM half is fine, a second AM half gives the warning.
    CheckAMPM(ctx, a, sp);
    EXPECT_TRUE(sp.texts().isEmpty());
    a.ampm = "AM";
    CheckAMPM(ctx, a, sp);
    EXPECT_EQ(sp.texts(), QStringList{"Employee# E1 Leave Code : ANNU There are two records indicated with similar AMPM Value!"});
}

TEST_P(LeaveSideRecords, LieuBalancesByCodeAndByStartDate)
{
    // Adds one lieu record and returns its ID, so that a LIEUTRX1 row can point to it. A null
    // expiry date means that the record does not expire.
    auto lieu = [&](QDate earned, QDate expires, double day, double taken, const char* approval) {
        Query::run(db(), "INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, EXPIRED_DATE, LVDAY, LVHOUR, TAKEN, APPROVAL) "
                         "VALUES ('E1', 'LIEU', :L, :X, :D, 0, :T, :A)",
                   {{"L", earned}, {"X", expires}, {"D", day}, {"T", taken}, {"A", QString::fromLatin1(approval)}});
        return Query::scalar(db(), "SELECT MAX(ID) FROM EMPLIEU").asInt();
    };
    LeaveApplication a = newApp("LIEU", QDate(2024, 5, 10), QDate(2024, 5, 10), 0);
    a.remarks = "why";
    lieu(QDate(2024, 3, 1), QDate(2024, 6, 1), 1, 0, "Y");
    lieu(QDate(2024, 1, 1), QDate(2024, 4, 1), 1, 0, "Y");   // expired before the start
    // The leave starts on 10 May. The record valid to 1 June counts, the one that ended on 1 April
    // does not, so the balance is 1 and not 2. The result is also written into the application's
    // day.
    EXPECT_EQ(LieuBalanceForCode(ctx, a, "W", false, true), sideDays(1));
    EXPECT_EQ(a.day, sideDays(1));
    EXPECT_TRUE(a.remarks.isEmpty());

    // 2 earned, 1 consumed by this application through an approved row.
    Query::run(db(), "DELETE FROM EMPLIEU");
    const qint64 rec = lieu(QDate(2024, 3, 1), QDate(), 2, 1, "Y");
    // The day row and the LIEUTRX1 row below together show that the 1 day taken was used by this
    // very application.
    dayRow("LIEU", QDate(2024, 4, 1), 1, a.id);
    Query::run(db(), "INSERT INTO LIEUTRX1 (EMP_NO, LEAVE_CODE, TRX_DATE, TRXID, ID, TRXDAY) VALUES ('E1', 'LIEU', :D, :T, :I, 1)",
               {{"D", QDate(2024, 4, 1)}, {"T", a.id}, {"I", rec}});
    a.remarks = "kept";
    // Days this application already used are given back: 2 earned - 1 taken + 1 of its own = 2.
    // The start date variant below does not add them back and gives 2 - 1 = 1.
    EXPECT_EQ(LieuBalanceForCode(ctx, a, "H", true, true), sideDays(2));
    EXPECT_EQ(a.hour, sideDays(2));   // an hour code writes HOUR
    EXPECT_EQ(a.remarks, "kept");
    EXPECT_EQ(LieuBalanceForStartDate(ctx, a, true), sideDays(1));
    EXPECT_EQ(a.day, sideDays(1));
    // Not approved: counted on the start date only.
    lieu(QDate(2024, 3, 1), QDate(), 1, 0, "N");
    // The new unapproved record of 1 day leaves this balance at 2, while the start date balance
    // rises from 1 to 2.
    EXPECT_EQ(LieuBalanceForCode(ctx, a, "W", true, false), sideDays(2));
    EXPECT_EQ(LieuBalanceForStartDate(ctx, a, true), sideDays(2));
}

TEST_P(LeaveSideRecords, YoungestChildIsTheDependantDefault)
{
    for (auto [ic, born] : {std::pair{"C2015", QDate(2015, 1, 1)}, std::pair{"C2019", QDate(2019, 1, 1)}})
        Query::run(db(), "INSERT INTO FAMILY (EMP_CODE, IC_PASSPORT_NUM, NAME, RELATIONSHIP, BIRTH_DATE) VALUES "
                         "('E1', :I, :I, 'DAUGHTER', :B)",
                   {{"I", QString::fromLatin1(ic)}, {"B", born}});
    // For this code the dependant is the child with the latest birth date, identified by
    // IC_PASSPORT_NUM. ANNU below must leave mate empty.
    LeaveApplication a = newApp("CHILDLVE", QDate(2024, 5, 1), QDate(2024, 5, 1), 1);
    ApplyDependantDefault(ctx, a);
    EXPECT_EQ(a.mate, "C2019");
    LeaveApplication b = newApp("ANNU", QDate(2024, 5, 1), QDate(2024, 5, 1), 1);
    ApplyDependantDefault(ctx, b);
    EXPECT_TRUE(b.mate.isEmpty());
}

TEST_P(LeaveSideRecords, ForfeitCodeBecomesNegativeAnnualLeave)
{
    // Only postings under this code are turned into lieu records; the last call with ANNU as the
    // posted code relies on that.
    ctx.settings.forfeit = "CO";
    RecordingEngine engine;
    QStringList ledger;
    auto recompute = [&](const QString& code) { ledger << code; };
    const QDate march3(2024, 3, 3), march5(2024, 3, 5);
    // Posted under CO but stored under ANNU: one approved EMPLIEU row of -2 days. Afterwards both
    // the engine and the recompute callback must be told about ANNU, the code whose balance
    // changed.
    CompanyLeaveAdjust(ctx, AdjustAction::Update, "E1", -sideDays(2), march3, "202403", "ANNU", "CO", &engine, recompute);
    Query row(db(), "SELECT LEAVE_CODE, LEAVE_DATE, LVDAY, BALANCE, REMARKS, APPROVAL FROM EMPLIEU");
    row.open();
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.text("LEAVE_CODE"), "ANNU");
    EXPECT_EQ(row.date("LEAVE_DATE"), march3);
    EXPECT_EQ(row.money("LVDAY"), -sideDays(2));
    EXPECT_EQ(row.money("BALANCE"), -sideDays(2));
    EXPECT_EQ(row.text("REMARKS"), "COMPANY LEAVE ADJUSTMENT");
    EXPECT_EQ(row.text("APPROVAL"), "Y");
    row.close();
    EXPECT_EQ(engine.calls, QStringList{"E1/ANNU/202403"});
    EXPECT_EQ(ledger, QStringList{"ANNU"});

    // Moved to the 5th: the 3rd's row goes, the 5th's comes.
    CompanyLeaveAdjust(ctx, AdjustAction::Delete, "E1", Money(), march3, "202403", "ANNU", "CO", &engine, recompute);
    CompanyLeaveAdjust(ctx, AdjustAction::Update, "E1", -sideDays(2), march5, "202403", "ANNU", "CO", &engine, recompute);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLIEU"), 1);
    EXPECT_EQ(Query::scalar(db(), "SELECT LEAVE_DATE FROM EMPLIEU").asDate(), march5);
    // Two updates add up; reaching 0 removes the row.
    PostLeaveAdjust(ctx, AdjustAction::Update, "E1", "ANNU", "x", march5, -sideDays(0.5));
    // The amounts add up on the same date and code: -2 - 0.5 = -2.5. The next posting of +2.5
    // brings the row to 0, and a zero row is removed rather than kept.
    EXPECT_EQ(Query::scalar(db(), "SELECT LVDAY FROM EMPLIEU").asMoney(), -sideDays(2.5));
    PostLeaveAdjust(ctx, AdjustAction::Update, "E1", "ANNU", "x", march5, sideDays(2.5));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLIEU"), 0);
    // Other codes, hidden employees and dates before hire change nothing.
    engine.calls.clear();
    CompanyLeaveAdjust(ctx, AdjustAction::Update, "E1", -sideDays(1), march3, "202403", "ANNU", "ANNU", &engine, recompute);
    CompanyLeaveAdjust(ctx, AdjustAction::Update, "HIDDEN", -sideDays(1), march3, "202403", "ANNU", "CO", &engine, recompute);
    // One day before the hire date of 1 January 2020.
    PostLeaveAdjust(ctx, AdjustAction::Update, "E1", "ANNU", "x", QDate(2019, 12, 31), sideDays(1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLIEU"), 0);
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST_P(LeaveSideRecords, AlignmentRenumbersDayRowsAndLieuLinks)
{
    const QDate d(2024, 5, 6);
    // The ID 20240506 is forced to differ from AUTOINC, so there is something to align.
    const qint64 old = application("LIEU", d, d.addDays(1), 2, "Y", 20240506);
    dayRow("LIEU", d, 1, old);
    dayRow("LIEU", d.addDays(1), 1, old);
    Query::run(db(), "INSERT INTO LIEUTRX1 (EMP_NO, LEAVE_CODE, TRX_DATE, TRXID, ID, TRXDAY) VALUES ('E1', 'LIEU', :D, :T, 1, 1)",
               {{"D", d}, {"T", old}});
    Query q(db(), "SELECT * FROM EMPLEAVE WHERE ID = :I");
    q.bind("I", old);
    q.open();
    // fromQuery reads the row the query stands on, so the query has to be open at this point.
    const LeaveApplication app = LeaveApplication::fromQuery(q);
    q.close();
    // The application takes its AUTOINC as ID, and both day rows and the lieu link must follow. If
    // one were left behind, it would point to an application ID that no longer exists.
    const qint64 now = AlignLeaveID(ctx, app, sp);
    EXPECT_EQ(now, app.autoInc);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE WHERE ID = AUTOINC"), 1);
    EXPECT_EQ(Query::scalar(db(), "SELECT COUNT(*) FROM LEAV_TRX WHERE ID = :I", {{"I", now}}).asInt(), 2);
    EXPECT_EQ(Query::scalar(db(), "SELECT TRXID FROM LIEUTRX1").asInt(), now);
    // No day rows: the message, and the ID stays.
    const qint64 bare = application("ANNU", d, d, 1, "Y", 777);
    q.bind("I", bare);
    q.open();
    const LeaveApplication lone = LeaveApplication::fromQuery(q);
    // The return value is the ID in force afterwards, so a failed alignment hands back the old
    // 777.
    EXPECT_EQ(AlignLeaveID(ctx, lone, sp), 777);
    EXPECT_EQ(sp.texts(), QStringList{"ERROR CODE : S1000 set AUTOID FAILS!"});
}

TEST_P(LeaveSideRecords, OutsideLogTakesDaysBackAndGivesThemAgain)
{
    const QDate d(2024, 7, 1);
    Query::run(db(), "INSERT INTO MAP_LEAVE_CODE (LEAVE_CODE, MAP_CODE) VALUES ('ANNU', 'AL')");
    LeaveApplication a = newApp("ANNU", d, d.addDays(2), 3);
    // Both numbers are 31, the value expected in TRANS_ID.
    a.id = a.autoInc = 31;
    for (int i = 0; i < 3; ++i)
        dayRow("ANNU", d.addDays(i), 1, 31);
    // With true the current day rows are logged as negative durations. This has to run before they
    // are deleted, because the log is built from what LEAV_TRX holds at the call.
    UpdateLeaveLog(ctx, a, true);
    Query::run(db(), "DELETE FROM LEAV_TRX");
    dayRow("ANNU", d, 1, 31);
    // A row with 0 days and 4 hours must be logged as 4.00 with unit H. SICK has no entry in
    // MAP_LEAVE_CODE, so it keeps its own code, while ANNU is written as AL.
    dayRow("SICK", d.addDays(1), 0, 31, "Y", 4);
    UpdateLeaveLog(ctx, a, false);
    // RID order is the order of writing, so the three lines taken back must come before the two
    // given again.
    Query q(db(), "SELECT * FROM LEAVE_LOG ORDER BY RID");
    QStringList lines;
    for (q.open(); !q.eof(); q.next())
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(q.text("LEAVE_CODE"), q.date("LEAVE_DATE").toString("dd/MM"), q.money("DURATION").toString(2),
                          q.text("LEAVE_UNIT"), q.text("AMPM"), QString::number(q.integer("TRANS_ID")), q.text("IP_ADD"),
                          q.text("LOGIN_ID"));
    EXPECT_EQ(lines, QStringList({"AL 01/07 -1.00 D AM 31 Lumivale8 HR1", "AL 02/07 -1.00 D AM 31 Lumivale8 HR1",
                                  "AL 03/07 -1.00 D AM 31 Lumivale8 HR1", "AL 01/07 1.00 D AM 31 Lumivale8 HR1",
                                  "SICK 02/07 4.00 H AM 31 Lumivale8 HR1"}));
}

TEST_P(LeaveSideRecords, ExportDatesSurviveTheRowsBeingWrittenAgain)
{
    const QDate d(2024, 7, 1);
    LeaveApplication a = newApp("ANNU", d, d.addDays(1), 2);
    a.id = 31;
    dayRow("ANNU", d, 1, 31);
    dayRow("ANNU", d.addDays(1), 1, 31);
    Query::run(db(), "UPDATE LEAV_TRX SET EXPORTDATE = :X WHERE [DATE] = :D", {{"X", QDate(2024, 7, 5)}, {"D", d}});
    // Saves the export dates while the old rows still exist. The order is fixed: store, rewrite
    // the day rows, then restore.
    StoreTempData(ctx, a);
    Query::run(db(), "DELETE FROM LEAV_TRX");
    dayRow("ANNU", d, 1, 31);
    dayRow("ANNU", d.addDays(2), 1, 31);
    // Saved dates are matched by day: 1 July gets 5 July back, while 3 July was not there before
    // and stays null.
    UpdateLeaveTrxExportDates(ctx);
    EXPECT_EQ(Query::scalar(db(), "SELECT EXPORTDATE FROM LEAV_TRX WHERE [DATE] = :D", {{"D", d}}).asDate(), QDate(2024, 7, 5));
    EXPECT_TRUE(Query::scalar(db(), "SELECT EXPORTDATE FROM LEAV_TRX WHERE [DATE] = :D", {{"D", d.addDays(2)}}).isNull());
}

TEST_P(LeaveSideRecords, PostingCompletesTheRowAndAuditsChangedFields)
{
    LeaveApplication a = newApp("ANNU", QDate(2024, 8, 5), QDate(2024, 8, 6), 2);
    a.applier = "CLERK";
    a.approved.clear();
    // An empty approval becomes status P. The year comes from the start date, and the sender from
    // the context's user; an applier that is already set is not replaced.
    CompleteLeavePosting(ctx, a, "W");
    EXPECT_EQ(a.status, "P");
    EXPECT_EQ(a.sendWho, "HR1");
    EXPECT_EQ(a.applier, "CLERK");   // kept
    EXPECT_EQ(a.year, "2024");
    EXPECT_EQ(a.modifiedDate, QDate::currentDate());
    struct StatusCase { const char* approved; const char* status; };
    // Each approval letter maps to one status letter, and R and W share W. The copies start with
    // status P, so the empty result for A shows that an old status is cleared and not left
    // standing.
    for (const StatusCase& c : {StatusCase{"Y", "A"}, StatusCase{"N", "R"}, StatusCase{"Z", "C"}, StatusCase{"R", "W"},
                                StatusCase{"W", "W"}, StatusCase{"A", ""}}) {
        LeaveApplication s = a;
        s.approved = c.approved;
        CompleteLeavePosting(ctx, s, "W");
        EXPECT_EQ(s.status, c.status) << c.approved;
    }
    ctx.customer = velto::common::CustomerProfile({.customerId = "DORVIK"});
    // For this customer the unit H is refused with an exception, while the same application passes
    // with W.
    EXPECT_THROW(CompleteLeavePosting(ctx, a, "H"), velto::Error);
    EXPECT_NO_THROW(CompleteLeavePosting(ctx, a, "W"));

    // An insert is compared with an empty application, so only fields that hold a value produce a
    // line, in the order checked below.
    AuditLeaveRecordChange(ctx, LeavePostKind::Insert, LeaveApplication(), a);
    Query names(db(), "SELECT FIELD_NAME FROM USERAUDIT WHERE OPERATION = 'New' ORDER BY RID");
    QStringList fields;
    for (names.open(); !names.eof(); names.next())
        fields << names.text("FIELD_NAME");
    EXPECT_EQ(fields, QStringList({"LEAVE_CODE", "START_DATE", "END_DATE", "DAY"}));   // empty reason: no line
    EXPECT_EQ(Query::scalar(db(), "SELECT EMP_NAME FROM USERAUDIT WHERE FIELD_NAME = 'LEAVE_CODE'").asString(), "Alice");

    LeaveApplication edited = a;
    edited.remarks = "family";
    edited.mate = "S999";
    // Two fields differ, remarks and mate, so exactly two CHANGE lines appear. The mate is
    // recorded under the field name DEP_ID.
    AuditLeaveRecordChange(ctx, LeavePostKind::Edit, a, edited);
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT WHERE OPERATION = 'CHANGE'"), 2);
    EXPECT_EQ(Query::scalar(db(), "SELECT NEW_VALUE FROM USERAUDIT WHERE FIELD_NAME = 'DEP_ID'").asString(), "S999");
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET"), 0);   // no audit flag

    // AUDITDET is written only once this flag is T; the count was still 0 after the insert and the
    // edit.
    ctx.user.auditFlag = "T";
    AuditLeaveRecordChange(ctx, LeavePostKind::Delete, edited, edited);
    EXPECT_EQ(Query::scalar(db(), "SELECT OLD_VALUE FROM USERAUDIT WHERE OPERATION = 'Delete' AND FIELD_NAME = 'REMARKS'")
                  .asString(),
              "family");
    // A delete records values on the old side only. The condition matches neither empty text nor
    // NULL, so either one is accepted as no new value.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT WHERE OPERATION = 'Delete' AND NEW_VALUE <> ''"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET"), 1);
}

TEST_P(LeaveSideRecords, TimeClockIsCalledForEveryCalendarDay)
{
    if (!isPg()) {
        try {
            // This engine has no such procedure, so the call must fail with a database error that
            // names it. Reaching FAIL() means that no error was raised.
            NotifyTimeClock(ctx, "E1", QDate(2024, 3, 4), QDate(2024, 3, 4));
            FAIL() << "no procedure on this engine";
        } catch (const velto::db::DbError& e) {
            EXPECT_TRUE(e.message().contains("eTimeClock"));
        }
        return;
    }
    db().execScript("CREATE TABLE TCLOG (COMPANY TEXT, DD TEXT, MM TEXT, YY TEXT, EMP TEXT)");
    db().execScript("CREATE PROCEDURE eTimeClock(company TEXT, dd TEXT, mm TEXT, yy TEXT, emp_no TEXT) LANGUAGE SQL AS "
                    "$$ INSERT INTO tclog VALUES (company, dd, mm, yy, emp_no) $$");
    // Both ends are included and the weekend is not skipped: 4 to 10 March gives 7 calls. Day and
    // month arrive without leading zeros, as in 4/3/2024.
    NotifyTimeClock(ctx, "E1", QDate(2024, 3, 4), QDate(2024, 3, 10));   // Monday to Sunday
    Query q(db(), "SELECT DD, MM, YY, EMP FROM TCLOG");
    QStringList calls;
    for (q.open(); !q.eof(); q.next())
        calls << q.text("DD") + "/" + q.text("MM") + "/" + q.text("YY") + " " + q.text("EMP");
    EXPECT_EQ(calls, QStringList({"4/3/2024 E1", "5/3/2024 E1", "6/3/2024 E1", "7/3/2024 E1", "8/3/2024 E1",
                                  "9/3/2024 E1", "10/3/2024 E1"}));
    NotifyTimeClock(ctx, "E1", QDate(2024, 3, 4), QDate(2024, 3, 3));   // an empty range calls nothing
    EXPECT_EQ(count("SELECT COUNT(*) FROM TCLOG"), 7);
}

VELTO_DB_TEST_SUITE(LeaveSideRecords);
