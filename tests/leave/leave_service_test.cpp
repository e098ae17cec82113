#include "support/qt_print.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "leave/leave_record_steps.h"
#include "leave/leave_service.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <memory>

using namespace velto::leave;
using velto::Money;
using velto::db::Query;
using velto::db::Value;

namespace {

Money saveDays(double d) { return Money::fromDouble(d); }

// The real steps, with one of them made to fail on request.
class FailingSteps : public LeaveCoreSteps {
public:
    using LeaveCoreSteps::LeaveCoreSteps;
    bool failLedger = false;
    void recomputeLedger(const QString& empNo, const QString& code, const QString& year) override
    {
        if (failLedger)
            throw velto::Error("ledger failed");
        LeaveCoreSteps::recomputeLedger(empNo, code, year);
    }
    void recomputeLedgerOfRows(const LeaveApplication& app) override
    {
        if (failLedger)
            throw velto::Error("ledger failed");
        LeaveCoreSteps::recomputeLedgerOfRows(app);
    }
};

class LeaveSave : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        velto::common::registerTables();
        velto::setup::registerTables();
        velto::employee::registerTables();
        velto::leave::registerTables();
        createTables({"EMPLOYEE", "EMPLOYMT", "EMP_CLD", "EMP_PROS", "STDATE", "PUBLIC", "CODE", "CUSTOM", "PAYPARA1",
                      "PGRP_HDR", "PGRP_TRX", "LEAVESET", "EMPENT", "EMP_LVTX", "EMPLEAVE", "LEAV_TRX", "TEMPLEAVE",
                      "EMPLIEU", "LIEUTRX1", "LEAVE_LOG", "MAP_LEAVE_CODE", "FAMILY", "USERAUDIT", "AUDITDET", "AUDITDTL"});
        ctx.db = &db();
        ctx.user.userId = "ADMIN";
        ctx.period.editPeriod = "202403";
        ctx.period.periodYear = "2024";
        ctx.period.periodMonth = 3;
        Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE) VALUES ('E1', 'Alice', 'MTH', :H)",
                   {{"H", QDate(2015, 1, 1)}});
        Query::run(db(), "INSERT INTO EMPLOYMT (EMP_NO) VALUES ('E1')");
        // Weekdays "F", weekends "O".
        Query cal(db(), "INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES ('E1', :D, :W)");
        for (QDate d(2024, 1, 1); d <= QDate(2024, 12, 31); d = d.addDays(1)) {
            cal.bind("D", d);
            cal.bind("W", d.dayOfWeek() >= 6 ? "O" : "F");
            cal.exec();
        }
        Query per(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) "
                        "VALUES ('MTH', 2024, :P, :S, :M, :E)");
        for (int m = 1; m <= 12; ++m) {
            const QDate s(2024, m, 1);
            per.bind("P", s.toString("yyyyMM"));
            per.bind("S", s);
            per.bind("M", QDate(2024, m, 15));
            per.bind("E", QDate(2024, m, s.daysInMonth()));
            per.exec();
        }
        Query::run(db(), "INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD) VALUES ('2024', :S, :E, 'F')",
                   {{"S", QDate(2024, 1, 1)}, {"E", QDate(2024, 12, 31)}});
        for (const char* c : {"ANNU", "SICK", "NPL", "LIEU"})
            code(c, "W");
        for (const char* c : {"ANNU", "SICK"}) {
            Query::run(db(), "INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL]) VALUES ('E1', '2024', :C, 14)",
                       {{"C", QString::fromLatin1(c)}});
            // The whole year's 14 days available from January.
            for (int m = 1; m <= 12; ++m)
                Query::run(db(), "INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXENTITLE, "
                                 "TXBALANCE) VALUES ('2024', 'E1', :C, '2024', :M, 14, 14, 14)",
                           {{"C", QString::fromLatin1(c)}, {"M", QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))}});
        }
        steps = std::make_unique<FailingSteps>(ctx, sp);
    }
    void code(const char* c, const char* method)
    {
        Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE, [DESC], METHOD) VALUES ('LEA', :C, :C, :M)",
                   {{"C", QString::fromLatin1(c)}, {"M", QString::fromLatin1(method)}});
    }
    void setting(const char* parameter, const char* value)
    {
        Query::run(db(), "INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('LEAVE', :P, :V)",
                   {{"P", QString::fromLatin1(parameter)}, {"V", QString::fromLatin1(value)}});
        ctx.settings = LeaveSettings::read(db());
    }
    LeaveService service() { return LeaveService(ctx, *steps, sp); }
    LeaveApplication entered(const char* code, QDate start, QDate end, double day, const char* approved = "Y")
    {
        LeaveApplication a = service().newApplication("E1");
        a.leaveCode = code;
        a.startDate = start;
        a.endDate = end;
        a.day = saveDays(day);
        a.approved = approved;
        return a;
    }
    // Saves a new application; returns it as stored.
    LeaveApplication saveNew(LeaveApplication a)
    {
        LeaveService s = service();
        EXPECT_EQ(s.save(a, s.startNew()), LeaveSaveResult::Saved) << sp.texts().join(" | ").toStdString();
        return s.load(a.autoInc);
    }
    QStringList dayRows(qint64 id)
    {
        Query q(db(), "SELECT [DATE], [DAY], APPROVED, LEAVE_CODE FROM LEAV_TRX WHERE ID = :I ORDER BY [DATE]");
        q.bind("I", id);
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << q.date("DATE").toString("dd/MM") + " " + q.money("DAY").toString(2) + " " + q.text("APPROVED") + " "
                       + q.text("LEAVE_CODE");
        return out;
    }
    qint64 count(const QString& sql) { return Query::scalar(db(), sql).asInt(); }
    // Everything a change may touch, as text, to compare before and after.
    QString snapshot()
    {
        QStringList out;
        for (const char* t : {"EMPLEAVE", "LEAV_TRX", "EMP_LVTX", "EMPLIEU", "LIEUTRX1", "LEAVE_LOG", "TEMPLEAVE"}) {
            Query q(db(), QStringLiteral("SELECT * FROM %1 ORDER BY RID").arg(QLatin1String(t)));
            for (q.open(); !q.eof(); q.next()) {
                QStringList row;
                for (int i = 0; i < q.columnCount(); ++i)
                    row << q.value(i).asString();
                out << QLatin1String(t) + ": " + row.join(u',');
            }
        }
        return out.join(u'\n');
    }

    LeaveContext ctx;
    velto::ui::ScriptedPrompt sp;
    std::unique_ptr<FailingSteps> steps;
};

} // namespace

TEST_P(LeaveSave, NewApplicationTakesItsAutoincAndWritesItsDays)
{
    // Two before it so that AUTOINC and any provisional number differ.
    saveNew(entered("ANNU", QDate(2024, 2, 5), QDate(2024, 2, 5), 1));
    const LeaveApplication a = saveNew(entered("ANNU", QDate(2024, 3, 4), QDate(2024, 3, 6), 3));
    EXPECT_EQ(a.id, a.autoInc);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE WHERE ID <> AUTOINC"), 0);
    EXPECT_EQ(dayRows(a.id), QStringList({"04/03 1.00 Y ANNU", "05/03 1.00 Y ANNU", "06/03 1.00 Y ANNU"}));
    EXPECT_EQ(a.endDate, QDate(2024, 3, 6));
    EXPECT_EQ(a.year, "2024");
    EXPECT_EQ(a.month, "03");
    EXPECT_EQ(a.status, "A");
    EXPECT_EQ(a.sendWho, "ADMIN");
    EXPECT_EQ(a.period, "2024");
    // The ledger's take runs on through the year: February's day and March's three.
    EXPECT_EQ(Query::scalar(db(), "SELECT TXTAKE FROM EMP_LVTX WHERE EMPCODE = 'E1' AND LEAVE_CODE = 'ANNU' AND "
                                  "FIN_PERIOD = '2024' AND [MONTH] = '03'").asMoney(),
              saveDays(4));
    // Code, dates, days and approval of each new application.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT WHERE TABLE_NAME = 'EMPLEAVE' AND OPERATION = 'New'"), 10);
}

TEST_P(LeaveSave, ApprovingAnUnchangedPendingApplicationKeepsItsRows)
{
    const LeaveApplication pending = saveNew(entered("SICK", QDate(2024, 4, 8), QDate(2024, 4, 9), 2, ""));
    EXPECT_EQ(dayRows(pending.id), QStringList({"08/04 1.00 c SICK", "09/04 1.00 c SICK"}));
    EXPECT_EQ(pending.status, "P");
    auto rids = [&] {
        Query q(db(), "SELECT RID FROM LEAV_TRX ORDER BY RID");
        QList<qint64> out;
        for (q.open(); !q.eof(); q.next())
            out << q.integer("RID");
        return out;
    };
    const QList<qint64> before = rids();
    LeaveService s = service();
    LeaveApplication edited = pending;
    const LeaveEditStart start = s.startEdit(pending);
    edited.approved = "Y";
    ASSERT_EQ(s.save(edited, start), LeaveSaveResult::Saved);
    EXPECT_EQ(rids(), before);   // the same rows, not written again
    EXPECT_EQ(dayRows(pending.id), QStringList({"08/04 1.00 Y SICK", "09/04 1.00 Y SICK"}));
    EXPECT_EQ(s.load(pending.autoInc).status, "A");
}

TEST_P(LeaveSave, ShorteningAPendingApplicationDropsTheDaysItNoLongerCovers)
{
    const LeaveApplication pending = saveNew(entered("SICK", QDate(2024, 4, 15), QDate(2024, 4, 17), 3, ""));
    LeaveService s = service();
    LeaveApplication edited = pending;
    const LeaveEditStart start = s.startEdit(pending);
    edited.endDate = QDate(2024, 4, 16);
    edited.day = saveDays(2);
    ASSERT_EQ(s.save(edited, start), LeaveSaveResult::Saved);
    EXPECT_EQ(dayRows(pending.id), QStringList({"15/04 1.00 c SICK", "16/04 1.00 c SICK"}));
}

TEST_P(LeaveSave, AFailureInTheLedgerStepChangesNothing)
{
    const LeaveApplication stored = saveNew(entered("ANNU", QDate(2024, 5, 6), QDate(2024, 5, 8), 3));
    const QString before = snapshot();
    steps->failLedger = true;
    LeaveService s = service();
    LeaveApplication edited = stored;
    const LeaveEditStart start = s.startEdit(stored);
    edited.endDate = QDate(2024, 5, 7);
    edited.day = saveDays(2);
    EXPECT_THROW(s.save(edited, start), velto::Error);
    EXPECT_EQ(edited.day, saveDays(2));   // the user's values stay for another try
    EXPECT_EQ(snapshot(), before);
    // A new application that fails leaves no row either.
    LeaveApplication fresh = entered("ANNU", QDate(2024, 6, 3), QDate(2024, 6, 3), 1);
    EXPECT_THROW(s.save(fresh, s.startNew()), velto::Error);
    EXPECT_EQ(snapshot(), before);
}

TEST_P(LeaveSave, TallyMessageShowsBothTotals)
{
    Query::run(db(), "INSERT INTO EMPLEAVE (ID, EMPCODE, LEAVE_CODE, START_DATE, END_DATE, [DAY], APRROVED) VALUES "
                     "(7, 'E1', 'ANNU', :S, :E, 3, 'Y')",
               {{"S", QDate(2024, 7, 1)}, {"E", QDate(2024, 7, 3)}});
    for (auto [d, v] : {std::pair{1, 1.0}, std::pair{2, 1.0}, std::pair{3, 0.5}})
        Query::run(db(), "INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED) VALUES ('ANNU', 'E1', :D, 7, :V, 'Y')",
                   {{"D", QDate(2024, 7, d)}, {"V", v}});
    Query q(db(), "SELECT * FROM EMPLEAVE WHERE ID = 7");
    q.open();
    steps->checkDayRowTally(LeaveApplication::fromQuery(q));
    ASSERT_EQ(sp.texts().size(), 1);
    EXPECT_TRUE(sp.texts().first().endsWith(" LEAV_TRX days :  2.50   EMPLEAVE days :  3.00 ")) << sp.texts().first().toStdString();
}

TEST_P(LeaveSave, HalfDaysOfTwoCodesShareADay)
{
    const QDate d(2024, 8, 5);
    LeaveApplication am = entered("ANNU", d, d, 0.5);
    am.ampm = "AM";
    saveNew(am);
    LeaveApplication pm = entered("SICK", d, d, 0.5);
    pm.ampm = "PM";
    saveNew(pm);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX"), 2);
    LeaveApplication full = entered("SICK", d, d, 1);
    LeaveService s = service();
    sp.clear();
    EXPECT_EQ(s.save(full, s.startNew()), LeaveSaveResult::Stopped);
    EXPECT_EQ(sp.texts(), QStringList{"Employee No : E1 already taken leave on this day. [Date] 05/08/2024"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 2);   // the refused one left nothing
}

TEST_P(LeaveSave, OrphanRowDeletedByARefusedSaveComesBack)
{
    const QDate orphan(2024, 9, 2), taken(2024, 9, 3);
    saveNew(entered("ANNU", taken, taken, 1));
    Query::run(db(), "INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED) VALUES ('SICK', 'E1', :D, 555, 1, 'Y')",
               {{"D", orphan}});
    sp.answerYes("not match in the leave Application record");
    LeaveService s = service();
    LeaveApplication a = entered("ANNU", orphan, taken, 2);
    EXPECT_EQ(s.save(a, s.startNew()), LeaveSaveResult::Stopped);   // the 3rd clashes
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX WHERE ID = 555"), 1);
}

TEST_P(LeaveSave, ExcessAnnualLeaveIsSplitIntoNoPayLeave)
{
    Query::run(db(), "UPDATE EMP_LVTX SET TXENTITLE = 6, TXBALANCE = 6 WHERE LEAVE_CODE = 'ANNU' AND [MONTH] = '03'");
    Query::run(db(), "UPDATE EMP_LVTX SET TXENTITLE = 0, TXBALANCE = 0 WHERE LEAVE_CODE = 'SICK' AND [MONTH] = '03'");
    sp.answerYes("Perform auto leave conversion to NPL leave?");
    LeaveService s = service();
    LeaveApplication a = entered("ANNU", QDate(2024, 3, 4), QDate(2024, 3, 15), 10);
    ASSERT_EQ(s.save(a, s.startNew()), LeaveSaveResult::Saved);
    Query q(db(), "SELECT LEAVE_CODE, START_DATE, END_DATE, [DAY], APRROVED, ID, AUTOINC FROM EMPLEAVE ORDER BY START_DATE");
    QStringList apps;
    for (q.open(); !q.eof(); q.next()) {
        apps << q.text("LEAVE_CODE") + " " + q.date("START_DATE").toString("dd/MM") + "-" + q.date("END_DATE").toString("dd/MM")
                    + " " + q.money("DAY").toString(2) + " " + q.text("APRROVED");
        EXPECT_EQ(q.integer("ID"), q.integer("AUTOINC"));
    }
    EXPECT_EQ(apps, QStringList({"ANNU 04/03-11/03 6.00 Y", "NPL 12/03-15/03 4.00 Y"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX WHERE LEAVE_CODE = 'ANNU'"), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX WHERE LEAVE_CODE = 'NPL'"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TEMPLEAVE"), 0);

    // Sick leave past its balance is refused when the split is declined.
    sp.answerNo("Perform auto leave conversion to NPL leave?");
    LeaveApplication sick = entered("SICK", QDate(2024, 3, 18), QDate(2024, 3, 19), 2);
    try {
        s.save(sick, s.startNew());
        FAIL();
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), "Sick Leave taken exceeded the balance.Please apply for NPL or HOSP leave.");
    }
}

TEST_P(LeaveSave, ForfeitCodeDaysComeOffAnnualLeave)
{
    code("CO", "C");
    setting("FORFEIT", "CO");
    const LeaveApplication a = saveNew(entered("CO", QDate(2024, 3, 3), QDate(2024, 3, 4), 2));
    Query row(db(), "SELECT LEAVE_CODE, LEAVE_DATE, LVDAY, REMARKS FROM EMPLIEU");
    row.open();
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.text("LEAVE_CODE"), "ANNU");
    EXPECT_EQ(row.date("LEAVE_DATE"), QDate(2024, 3, 3));
    EXPECT_EQ(row.money("LVDAY"), -saveDays(2));
    EXPECT_EQ(row.text("REMARKS"), "COMPANY LEAVE ADJUSTMENT");
    row.close();
    // Moving the application moves the adjustment; removing it removes it.
    LeaveService s = service();
    LeaveApplication moved = a;
    const LeaveEditStart start = s.startEdit(a);
    moved.startDate = QDate(2024, 3, 5);
    moved.endDate = QDate(2024, 3, 6);
    ASSERT_EQ(s.save(moved, start), LeaveSaveResult::Saved);
    EXPECT_EQ(Query::scalar(db(), "SELECT LEAVE_DATE FROM EMPLIEU").asDate(), QDate(2024, 3, 5));
    sp.answerYes("Are you sure to delete leave record ?");
    EXPECT_TRUE(s.remove(s.load(moved.autoInc), "E1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLIEU"), 0);
}

TEST_P(LeaveSave, RemovingALieuApplicationReturnsItsDays)
{
    Query::run(db(), "INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, LVHOUR, TAKEN, BALANCE, APPROVAL) "
                     "VALUES ('E1', 'LIEU', :D, 2, 0, 0, 2, 'Y')",
               {{"D", QDate(2024, 1, 6)}});
    const LeaveApplication a = saveNew(entered("LIEU", QDate(2024, 2, 12), QDate(2024, 2, 12), 1));
    EXPECT_EQ(Query::scalar(db(), "SELECT TAKEN FROM EMPLIEU").asMoney(), saveDays(1));
    EXPECT_EQ(Query::scalar(db(), "SELECT TRXID FROM LIEUTRX1").asInt(), a.id);
    // Asking for more than is left is refused.
    LeaveService s = service();
    LeaveApplication more = entered("LIEU", QDate(2024, 2, 14), QDate(2024, 2, 15), 2);
    try {
        s.save(more, s.startNew());
        FAIL();
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), "Leave in lieu days exceeds the Maximum day 1.00");
    }
    sp.answerNo("Are you sure to delete leave record ?");
    EXPECT_FALSE(s.remove(a, "E1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 1);
    sp.answerYes("Are you sure to delete leave record ?");
    EXPECT_TRUE(s.remove(a, "E1"));
    EXPECT_EQ(Query::scalar(db(), "SELECT TAKEN FROM EMPLIEU").asMoney(), Money());
    EXPECT_EQ(Query::scalar(db(), "SELECT BALANCE FROM EMPLIEU").asMoney(), saveDays(2));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LIEUTRX1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 0);
}

TEST_P(LeaveSave, OutsideLogFollowsAnEdit)
{
    ctx.customer = velto::common::CustomerProfile({.customId3 = "ZJK"});
    const LeaveApplication a = saveNew(entered("ANNU", QDate(2024, 10, 7), QDate(2024, 10, 9), 3));
    Query::run(db(), "UPDATE LEAV_TRX SET EXPORTDATE = :X WHERE [DATE] = :D", {{"X", QDate(2024, 10, 10)}, {"D", QDate(2024, 10, 7)}});
    Query::run(db(), "DELETE FROM LEAVE_LOG");
    LeaveService s = service();
    LeaveApplication edited = a;
    const LeaveEditStart start = s.startEdit(a);
    edited.endDate = QDate(2024, 10, 8);
    edited.day = saveDays(2);
    ASSERT_EQ(s.save(edited, start), LeaveSaveResult::Saved);
    Query q(db(), "SELECT DURATION FROM LEAVE_LOG ORDER BY RID");
    QStringList durations;
    for (q.open(); !q.eof(); q.next())
        durations << q.money("DURATION").toString(2);
    EXPECT_EQ(durations, QStringList({"-1.00", "-1.00", "-1.00", "1.00", "1.00"}));
    EXPECT_EQ(Query::scalar(db(), "SELECT EXPORTDATE FROM LEAV_TRX WHERE [DATE] = :D", {{"D", QDate(2024, 10, 7)}}).asDate(),
              QDate(2024, 10, 10));
    EXPECT_EQ(dayRows(a.id), QStringList({"07/10 1.00 Y ANNU", "08/10 1.00 Y ANNU"}));
}

TEST_P(LeaveSave, TimeClockHearsOfEachDayAfterTheCommit)
{
    setting("STOREPROC", "TIMECLOCK");
    LeaveService s = service();
    LeaveApplication a = entered("ANNU", QDate(2024, 11, 8), QDate(2024, 11, 11), 2);   // Friday to Monday
    if (!isPg()) {
        EXPECT_THROW(s.save(a, s.startNew()), velto::db::DbError);
        EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 1);   // committed before the call
        return;
    }
    db().execScript("CREATE TABLE TCLOG (DD TEXT, EMP TEXT)");
    db().execScript("CREATE PROCEDURE eTimeClock(company TEXT, dd TEXT, mm TEXT, yy TEXT, emp_no TEXT) LANGUAGE SQL AS "
                    "$$ INSERT INTO tclog VALUES (dd || '/' || mm || '/' || yy, emp_no) $$");
    ASSERT_EQ(s.save(a, s.startNew()), LeaveSaveResult::Saved);
    Query q(db(), "SELECT DD FROM TCLOG");
    QStringList calls;
    for (q.open(); !q.eof(); q.next())
        calls << q.text("DD");
    EXPECT_EQ(calls, QStringList({"8/11/2024", "9/11/2024", "10/11/2024", "11/11/2024"}));
}

TEST_P(LeaveSave, CodeWithoutMethodIsStoredAndRemovedWithoutDayRows)
{
    code("REMARK", "");
    ctx.user.accessLock = "E2";
    const LeaveApplication a = saveNew(entered("REMARK", QDate(2024, 12, 2), QDate(2024, 12, 2), 1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX"), 0);
    LeaveService s = service();
    sp.answerNo("Are you sure to delete leave record ?");
    EXPECT_FALSE(s.remove(a, "E1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 1);
    ctx.user.accessLock = "E1";   // locked: refused before anything is asked
    EXPECT_THROW(s.remove(a, "E1"), velto::Error);
    EXPECT_EQ(sp.pendingAnswers(), 0);
    ctx.user.accessLock = "E2";
    sp.answerYes();
    EXPECT_TRUE(s.remove(a, "E1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 0);
}

TEST_P(LeaveSave, EntryChecksRefuseBeforeWriting)
{
    LeaveService s = service();
    struct Case { const char* code; QDate start; double day; const char* message; };
    const Case cases[] = {
        {"ANNU", QDate(2024, 3, 4), 0, "Zero Day field not allowed!"},
        {"XXXX", QDate(2024, 3, 4), 1, "Invalid Leave Code or Leave Group Code!"},
        {"NPL", QDate(2014, 3, 4), 1, "Sorry, Cannot apply leave before hire date !"},
    };
    for (const Case& c : cases) {
        LeaveApplication a = entered(c.code, c.start, c.start, c.day);
        try {
            s.save(a, s.startNew());
            ADD_FAILURE() << c.message;
        } catch (const velto::Error& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
    Query::run(db(), "DELETE FROM EMPENT WHERE LEAVE_CODE = 'SICK'");
    LeaveApplication sick = entered("SICK", QDate(2024, 3, 4), QDate(2024, 3, 4), 1);
    EXPECT_THROW(s.save(sick, s.startNew()), velto::Error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 0);
    ctx.user.accessLock = "E1";
    EXPECT_THROW(s.newApplication("E1"), velto::Error);
}

TEST_P(LeaveSave, AnOlderCompanyWithoutTheOptionalColumnsKeepsItsLeave)
{
    // The tables as an older company has them: no status, modification
    // date, times, export flag or approval-channel columns; day rows
    // without status, half-day mark or deletion stamp.
    auto without = [&](const char* table, QStringList dropped) {
        const velto::db::TableDef* full = velto::db::Catalogue::instance().find(QLatin1String(table));
        QList<velto::db::ColumnDef> kept;
        for (const velto::db::ColumnDef& c : full->columns())
            if (!dropped.contains(c.name))
                kept.append(c);
        db().dropTable(QLatin1String(table));
        db().createTable(velto::db::TableDef(QLatin1String(table), kept, full->indexes()));
    };
    without("EMPLEAVE", {"STATUS", "MODIFIED_DATE", "TIMEIN", "TIMEOUT", "EXPORTED", "HR_RECOMMEND", "TYPE", "STAGE"});
    without("LEAV_TRX", {"STATUS", "AM_PM", "LOG_MSG"});
    ASSERT_FALSE(db().columnExists("EMPLEAVE", "STATUS"));

    LeaveApplication half = entered("ANNU", QDate(2024, 3, 11), QDate(2024, 3, 11), 0.5);
    half.ampm = "AM";
    const LeaveApplication a = saveNew(half);
    EXPECT_EQ(a.id, a.autoInc);
    EXPECT_EQ(dayRows(a.id), QStringList({"11/03 0.50 Y ANNU"}));
    const LeaveApplication p = saveNew(entered("SICK", QDate(2024, 3, 12), QDate(2024, 3, 13), 2, ""));
    EXPECT_EQ(dayRows(p.id), QStringList({"12/03 1.00 c SICK", "13/03 1.00 c SICK"}));
    EXPECT_EQ(Query::scalar(db(), "SELECT TXTAKE FROM EMP_LVTX WHERE LEAVE_CODE = 'ANNU' AND [MONTH] = '03'").asMoney(),
              saveDays(0.5));
    LeaveService s = service();
    sp.answerYes("Are you sure to delete leave record ?");
    EXPECT_TRUE(s.remove(p, "E1"));
    EXPECT_TRUE(dayRows(p.id).isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 1);
}

VELTO_DB_TEST_SUITE(LeaveSave);
