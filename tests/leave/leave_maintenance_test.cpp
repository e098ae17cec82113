#include "leave/leave_batch_run.h"
#include "leave/leave_mobile_approvals.h"
#include "leave/leave_period_conversion.h"
#include "leave/leave_repair.h"
#include "leave_maintenance_fixture.h"
#include "platform/error.h"
#include "platform/report/report.h"
#include "platform/ui/progress.h"
#include "support/group_rows.h"

#include <QSet>

namespace velto::test {
namespace {

using leave::LeaveBatchOptions;
using leave::LeaveBatchRun;

// ---- batch leave -----------------------------------------------------------------------

TEST_P(LeaveMaintenanceTest, BatchAddSkipsTheEmployeeAlreadyOnLeaveAndLogsTheDay)
{
    dayRow(QStringLiteral("E2"), QStringLiteral("ANNU"), QDate(2024, 3, 5), 1, 99);
    const auto r = runBatch(batch(QDate(2024, 3, 4), 2));
    EXPECT_EQ(apps(), QStringList({"E1 COMP 04/03-05/03 2.00/0.00 Y", "E3 COMP 04/03-05/03 2.00/0.00 Y"}));
    ASSERT_EQ(r.errorLog.size(), 1);
    EXPECT_EQ(r.errorLog[0], "Employee No : E2 already taken leave on this day. [Date] 05/03/2024 Day 1.00");
    EXPECT_EQ(r.added.size(), 2);
    // The day rows carry the application's number, the reason is stored and
    // the ledger counts the two days from March on.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEAV_TRX L, EMPLEAVE A WHERE L.ID = A.AUTOINC AND L.EMPCODE = A.EMPCODE "
                                   "AND L.APPROVED = 'Y'")),
              4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT REMARKS FROM EMPLEAVE WHERE EMPCODE = 'E1'")).asString(), "Company trip");
    EXPECT_EQ(money(QStringLiteral("SELECT TXTAKE FROM EMP_LVTX WHERE EMPCODE = 'E3' AND LEAVE_CODE = 'COMP' AND [MONTH] = '03'")),
              days(2));
    EXPECT_EQ(money(QStringLiteral("SELECT TXTAKE FROM EMP_LVTX WHERE EMPCODE = 'E3' AND LEAVE_CODE = 'COMP' AND [MONTH] = '02'")),
              Money());
}

TEST_P(LeaveMaintenanceTest, BatchAddWithAnEndDateStoresTheCountedDays)
{
    LeaveBatchOptions o = batch(QDate(2024, 3, 4), 0);
    o.end = QDate(2024, 3, 8);   // Monday to Friday
    runBatch(o, {"E1"});
    EXPECT_EQ(apps(), QStringList({"E1 COMP 04/03-08/03 5.00/0.00 Y"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEAV_TRX WHERE EMPCODE = 'E1'")), 5);
}

TEST_P(LeaveMaintenanceTest, BatchAddOfAnHourCodeStoresHoursOnTheStartDay)
{
    LeaveBatchOptions o = batch(QDate(2024, 3, 6), 3.5, QStringLiteral("HRS"));
    runBatch(o, {"E1"});
    EXPECT_EQ(apps(), QStringList({"E1 HRS 06/03-06/03 0.00/3.50 Y"}));
    // With an end date the hours are the working days at the pay group's 7.5.
    o.start = QDate(2024, 3, 11);
    o.end = QDate(2024, 3, 12);
    runBatch(o, {"E2"});
    EXPECT_EQ(money(QStringLiteral("SELECT [HOUR] FROM EMPLEAVE WHERE EMPCODE = 'E2'")), days(15));
}

TEST_P(LeaveMaintenanceTest, BatchRefusesABadRangeOrCodeBeforeWriting)
{
    LeaveBatchOptions o = batch(QDate(2024, 3, 4), 1);
    o.end = QDate(2024, 3, 1);
    EXPECT_THROW(
        {
            try {
                runBatch(o);
            } catch (const Error& e) {
                EXPECT_EQ(e.message(), "Invalid Date Range! End Date must be greater than or equal to Start Date!");
                throw;
            }
        },
        Error);
    o.end = QDate();
    o.leaveCode = QStringLiteral("XXX");
    try {
        runBatch(o);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Unable to locate leave code XXX");
    }
    EXPECT_TRUE(apps().isEmpty());
}

TEST_P(LeaveMaintenanceTest, BatchAddAsksAboutUnconfirmedEmployeesAndNoSkipsOnlyThatOne)
{
    exec(QStringLiteral("UPDATE EMPLOYEE SET CONFIRM_DUE_DATE = :D WHERE EMP_NO = 'E1'"), {{QStringLiteral("D"), QDate(2024, 6, 30)}});
    for (const char* e : {"E1", "E2"})
        ledger(QLatin1String(e), QStringLiteral("ANNU"));
    prompt_.answerNo(QStringLiteral("Employee is unconfirmed yet,the confirmation due date 30/06/2024,Select Yes to Continue."));
    runBatch(batch(QDate(2024, 3, 4), 1, QStringLiteral("ANNU")), {"E1", "E2"});
    EXPECT_EQ(apps(), QStringList({"E2 ANNU 04/03-04/03 1.00/0.00 Y"}));
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
}

TEST_P(LeaveMaintenanceTest, BatchAddStopsWhenNoLeaveYearHoldsTheEndDate)
{
    calendar(QStringLiteral("E2"), QDate(2025, 1, 1), QDate(2025, 1, 31));
    runBatch(batch(QDate(2024, 12, 30), 1), {"E1"});
    try {
        runBatch(batch(QDate(2024, 12, 31), 3), {"E2", "E3"});
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Financial year not defined yet !");
    }
    EXPECT_EQ(apps(), QStringList({"E1 COMP 30/12-30/12 1.00/0.00 Y"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEAV_TRX WHERE EMPCODE <> 'E1'")), 0);
}

TEST_P(LeaveMaintenanceTest, BatchDeleteRemovesOnlyTheMatchingApplicationAndKeepsTheExportGuard)
{
    runBatch(batch(QDate(2024, 3, 4), 1), {"E1", "E2", "E3"});
    runBatch(batch(QDate(2024, 3, 6), 1), {"E1"});
    exec(QStringLiteral("UPDATE EMPLEAVE SET EXPORTED = :T WHERE EMPCODE = 'E3'"), {{QStringLiteral("T"), true}});
    LeaveBatchOptions o = batch(QDate(2024, 3, 4), 1);
    o.remove = true;
    const auto r = runBatch(o);
    EXPECT_EQ(r.removed, 2);
    EXPECT_EQ(apps(), QStringList({"E1 COMP 06/03-06/03 1.00/0.00 Y", "E3 COMP 04/03-04/03 1.00/0.00 Y"}));
    ASSERT_EQ(r.errorLog.size(), 1);
    EXPECT_TRUE(r.errorLog[0].startsWith("Employee No : E3 Record is exported")) << qPrintable(r.errorLog[0]);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEAV_TRX WHERE EMPCODE = 'E2'")), 0);
    EXPECT_EQ(money(QStringLiteral("SELECT TXTAKE FROM EMP_LVTX WHERE EMPCODE = 'E1' AND LEAVE_CODE = 'COMP' AND [MONTH] = '03'")),
              days(1));
}

TEST_P(LeaveMaintenanceTest, BatchAddAcrossTwoLeaveYearsClosesTheApplicationAndCountsBothLedgers)
{
    leaveYear(QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    payPeriods(QStringLiteral("MTH"), 2025);
    calendar(QStringLiteral("E1"), QDate(2025, 1, 1), QDate(2025, 1, 31));
    entitlement(QStringLiteral("E1"), QStringLiteral("2025"), QStringLiteral("COMP"));
    // Monday to Wednesday: two days in 2024, one in 2025.
    runBatch(batch(QDate(2024, 12, 30), 3), {"E1"});
    EXPECT_EQ(apps(), QStringList({"E1 COMP 30/12-01/01 3.00/0.00 Y"}));
    // YEAR and MONTH of the first day row; the rows carry the number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [YEAR] FROM EMPLEAVE WHERE EMPCODE = 'E1'")).asString(), "2024");
    EXPECT_EQ(scalar(QStringLiteral("SELECT [MONTH] FROM EMPLEAVE WHERE EMPCODE = 'E1'")).asString(), "12");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEAV_TRX L, EMPLEAVE A WHERE L.ID = A.AUTOINC AND L.EMPCODE = 'E1' "
                                   "AND A.EMPCODE = 'E1' AND L.STATUS = 'A' AND L.APPROVED = 'Y'")),
              3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATUS FROM EMPLEAVE WHERE EMPCODE = 'E1'")).asString(), "A");
    // Each leave year's ledger counts its own days.
    EXPECT_EQ(money(QStringLiteral("SELECT TXTAKE FROM EMP_LVTX WHERE EMPCODE = 'E1' AND FIN_PERIOD = '2024' AND [MONTH] = '12'")),
              days(2));
    EXPECT_EQ(money(QStringLiteral("SELECT TXBALANCE FROM EMP_LVTX WHERE EMPCODE = 'E1' AND FIN_PERIOD = '2024' AND [MONTH] = '12'")),
              days(12));
    EXPECT_EQ(money(QStringLiteral("SELECT TXTAKE FROM EMP_LVTX WHERE EMPCODE = 'E1' AND FIN_PERIOD = '2025' AND [MONTH] = '01'")),
              days(1));
    EXPECT_EQ(money(QStringLiteral("SELECT TXTAKE FROM EMP_LVTX WHERE EMPCODE = 'E1' AND FIN_PERIOD = '2025' AND [MONTH] = '12'")),
              days(1));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMP_LVTX WHERE EMPCODE = 'E1' AND FIN_PERIOD = '2025'")), 12);
}

TEST_P(LeaveMaintenanceTest, BatchAddLooksForApprovedLeaveOnEveryDayOfTheRange)
{
    // E1's leave of Wednesday was rejected; E2's is approved; E3 has none.
    dayRow(QStringLiteral("E1"), QStringLiteral("ANNU"), QDate(2024, 3, 6), 1, 98, QStringLiteral("N"), QStringLiteral("R"));
    dayRow(QStringLiteral("E2"), QStringLiteral("ANNU"), QDate(2024, 3, 6), 1, 99);
    const auto r = runBatch(batch(QDate(2024, 3, 4), 3));
    EXPECT_EQ(apps(), QStringList({"E1 COMP 04/03-06/03 3.00/0.00 Y", "E3 COMP 04/03-06/03 3.00/0.00 Y"}));
    EXPECT_EQ(r.errorLog, QStringList({"Employee No : E2 already taken leave on this day. [Date] 06/03/2024 Day 1.00"}));
    // Only employees with an entitlement of the year have a ledger to keep.
    exec(QStringLiteral("DELETE FROM EMPENT WHERE EMPCODE = 'E3'"), {});
    exec(QStringLiteral("DELETE FROM EMP_LVTX WHERE EMPCODE = 'E3'"), {});
    runBatch(batch(QDate(2024, 3, 11), 1), {"E1", "E3"});
    EXPECT_EQ(money(QStringLiteral("SELECT TXTAKE FROM EMP_LVTX WHERE EMPCODE = 'E1' AND LEAVE_CODE = 'COMP' AND [MONTH] = '03'")),
              days(4));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMP_LVTX WHERE EMPCODE = 'E3'")), 0);
}

TEST_P(LeaveMaintenanceTest, BatchAddAuditsEachApplicationWithItsOwnEmployee)
{
    runBatch(batch(QDate(2024, 3, 4), 1));
    for (const char* e : {"E1", "E2", "E3"}) {
        const QString emp = QLatin1String(e);
        db::Query q(db(), QStringLiteral("SELECT FIELD_NAME, NEW_VALUE, EMP_NAME FROM USERAUDIT WHERE TABLE_NAME = 'EMPLEAVE' "
                                         "AND OPERATION = 'New' AND EMP_NO = :E ORDER BY RID"));
        q.bind(QStringLiteral("E"), emp);
        QStringList lines;
        for (q.open(); !q.eof(); q.next())
            lines << q.text(QStringLiteral("FIELD_NAME")) + QLatin1Char('=') + q.text(QStringLiteral("NEW_VALUE"))
                    + QLatin1Char(' ') + q.text(QStringLiteral("EMP_NAME"));
        const QString name = QStringLiteral(" Name ") + emp;
        EXPECT_EQ(lines, QStringList({QStringLiteral("LEAVE_CODE=COMP") + name, QStringLiteral("START_DATE=04/03/2024") + name,
                                      QStringLiteral("END_DATE=04/03/2024") + name, QStringLiteral("DAY=1") + name,
                                      QStringLiteral("APPROVAL=Y") + name, QStringLiteral("REMARKS=Company trip") + name}))
            << e;
        // The lines of one application carry one time.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT CREATION_TIMES) FROM USERAUDIT WHERE EMP_NO = '") + emp
                        + QStringLiteral("'")),
                  1);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT")), 18);
}

TEST_P(LeaveMaintenanceTest, BatchAddOverManyEmployeesTakesEachOnesOwnCalendarAndCareer)
{
    // More employees than one read takes: the second block's employees keep
    // their own rows.
    QStringList emps;
    {
        db::Transaction tx(db());
        db::Query emp(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE) VALUES (:E, :E, 'MTH', :H)"));
        db::Query job(db(), QStringLiteral("INSERT INTO EMPLOYMT (EMP_NO) VALUES (:E)"));
        db::Query cal(db(), QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES (:E, :D, :W)"));
        for (int i = 0; i < 205; ++i) {
            const QString e = QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'));
            emps << e;
            emp.bind(QStringLiteral("E"), e).bind(QStringLiteral("H"), QDate(2015, 1, 1));
            emp.exec();
            job.bind(QStringLiteral("E"), e);
            job.exec();
            for (QDate d(2024, 3, 1); d.month() == 3; d = d.addDays(1)) {
                // B202 is off on Monday the 4th.
                const bool off = d.dayOfWeek() >= 6 || (i == 202 && d.day() == 4);
                cal.bind(QStringLiteral("E"), e).bind(QStringLiteral("D"), d).bind(QStringLiteral("W"), off ? QStringLiteral("O") : QStringLiteral("F"));
                cal.exec();
            }
        }
        // B201's increment later in March makes its day row "N".
        db::Query::run(db(), QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, INCREMENT_AMT) "
                                            "VALUES ('B201', :D, :D, 100)"),
                       {{QStringLiteral("D"), QDate(2024, 3, 20)}});
        tx.commit();
    }
    // An employee without a row stops the run where it is listed.
    emps.insert(203, QStringLiteral("NOPE"));
    try {
        runBatch(batch(QDate(2024, 3, 4), 1), emps);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Employee# NOPE not found");
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLEAVE WHERE ID = AUTOINC AND END_DATE = START_DATE")), 202);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLEAVE WHERE EMPCODE IN ('B203', 'B204')")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT END_DATE FROM EMPLEAVE WHERE EMPCODE = 'B202'")).asDate(), QDate(2024, 3, 5));
    EXPECT_EQ(scalar(QStringLiteral("SELECT [DATE] FROM LEAV_TRX WHERE EMPCODE = 'B202'")).asDate(), QDate(2024, 3, 5));
    EXPECT_EQ(scalar(QStringLiteral("SELECT C_L_TYPE FROM LEAV_TRX WHERE EMPCODE = 'B201'")).asString(), "N");
    EXPECT_EQ(scalar(QStringLiteral("SELECT C_L_TYPE FROM LEAV_TRX WHERE EMPCODE = 'B200'")).asString(), "C");
    EXPECT_EQ(scalar(QStringLiteral("SELECT C_L_TYPE FROM LEAV_TRX WHERE EMPCODE = 'B000'")).asString(), "C");
}

// The run holds a block of employees in one transaction, each in a
// savepoint of his own: its applications and day rows are those the same
// leave gives one employee at a time.
TEST_P(LeaveMaintenanceTest, BatchAddInBlocksWritesTheRowsOfOneEmployeeAtATime)
{
    constexpr int kEach = 230;   // past one block
    const auto code = [](char group, int i) { return QStringLiteral("%1%2").arg(QLatin1Char(group)).arg(i, 3, 10, QLatin1Char('0')); };
    QStringList blockRun, oneByOne;
    {
        db::Transaction tx(db());
        db::Query emp(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE) VALUES (:E, :N, 'MTH', :H)"));
        db::Query job(db(), QStringLiteral("INSERT INTO EMPLOYMT (EMP_NO) VALUES (:E)"));
        db::Query cal(db(), QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES (:E, :D, :W)"));
        for (int i = 0; i < kEach; ++i)
            for (char group : {'A', 'B'}) {
                const QString e = code(group, i);
                (group == 'A' ? blockRun : oneByOne) << e;
                emp.bind(QStringLiteral("E"), e).bind(QStringLiteral("N"), QStringLiteral("Name %1").arg(i));
                emp.bind(QStringLiteral("H"), QDate(2015, 1, 1));
                emp.exec();
                job.bind(QStringLiteral("E"), e);
                job.exec();
                for (QDate d(2024, 3, 1); d.month() == 3; d = d.addDays(1)) {
                    // Every seventh employee is off on Tuesday the 5th.
                    const bool off = d.dayOfWeek() >= 6 || (i % 7 == 0 && d.day() == 5);
                    cal.bind(QStringLiteral("E"), e).bind(QStringLiteral("D"), d);
                    cal.bind(QStringLiteral("W"), off ? QStringLiteral("O") : QStringLiteral("F"));
                    cal.exec();
                }
            }
        tx.commit();
    }
    const leave::LeaveBatchOptions twoDays = batch(QDate(2024, 3, 4), 2);
    for (const QString& e : oneByOne)
        runBatch(twoDays, {e});
    EXPECT_EQ(runBatch(twoDays, blockRun).added.size(), kEach);

    // The application's number and counter differ between the groups.
    const QSet<QString> counters{QStringLiteral("ID"), QStringLiteral("AUTOINC")};
    for (const QString& table : {QStringLiteral("EMPLEAVE"), QStringLiteral("LEAV_TRX")}) {
        const QStringList a = GroupRows(db(), table, QStringLiteral("EMPCODE"), u'A', counters),
                          b = GroupRows(db(), table, QStringLiteral("EMPCODE"), u'B', counters);
        EXPECT_FALSE(a.isEmpty()) << table.toStdString();
        EXPECT_TRUE(a == b) << table.toStdString() << ": " << a.join(QLatin1Char('\n')).toStdString() << "\nagainst\n"
                            << b.join(QLatin1Char('\n')).toStdString();
    }
    // The employee off on the 5th takes the 4th and the 6th.
    EXPECT_EQ(scalar(QStringLiteral("SELECT END_DATE FROM EMPLEAVE WHERE EMPCODE = 'A217'")).asDate(), QDate(2024, 3, 6));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEAV_TRX WHERE EMPCODE = 'A217'")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT END_DATE FROM EMPLEAVE WHERE EMPCODE = 'A216'")).asDate(), QDate(2024, 3, 5));
}

TEST_P(LeaveMaintenanceTest, BatchAddInBlocksAuditsEachApplicationAsOneAtATime)
{
    constexpr int kEach = 210;   // past one block
    const auto code = [](char group, int i) { return QStringLiteral("%1%2").arg(QLatin1Char(group)).arg(i, 3, 10, QLatin1Char('0')); };
    QStringList blockRun, oneByOne;
    {
        db::Transaction tx(db());
        db::Query emp(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE) VALUES (:E, :N, 'MTH', :H)"));
        db::Query job(db(), QStringLiteral("INSERT INTO EMPLOYMT (EMP_NO) VALUES (:E)"));
        db::Query cal(db(), QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES (:E, :D, 'F')"));
        for (int i = 0; i < kEach; ++i)
            for (char group : {'A', 'B'}) {
                const QString e = code(group, i);
                (group == 'A' ? blockRun : oneByOne) << e;
                emp.bind(QStringLiteral("E"), e).bind(QStringLiteral("N"), QStringLiteral("Name %1").arg(i));
                emp.bind(QStringLiteral("H"), QDate(2015, 1, 1));
                emp.exec();
                job.bind(QStringLiteral("E"), e);
                job.exec();
                cal.bind(QStringLiteral("E"), e).bind(QStringLiteral("D"), QDate(2024, 3, 4));
                cal.exec();
            }
        tx.commit();
    }
    const leave::LeaveBatchOptions day = batch(QDate(2024, 3, 4), 1);
    for (const QString& e : oneByOne)
        runBatch(day, {e});
    EXPECT_EQ(runBatch(day, blockRun).added.size(), kEach);
    // The lines' times differ between the groups.
    const QSet<QString> times{QStringLiteral("CREATION_DATE"), QStringLiteral("CREATION_TIMES")};
    const QStringList a = GroupRows(db(), QStringLiteral("USERAUDIT"), QStringLiteral("EMP_NO"), u'A', times),
                      b = GroupRows(db(), QStringLiteral("USERAUDIT"), QStringLiteral("EMP_NO"), u'B', times);
    EXPECT_EQ(a.size(), 6 * kEach);
    EXPECT_TRUE(a == b) << a.mid(0, 12).join(QLatin1Char('\n')).toStdString() << "\nagainst\n"
                        << b.mid(0, 12).join(QLatin1Char('\n')).toStdString();
    // Each application's lines carry one time of their own.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT EMP_NO FROM USERAUDIT WHERE EMP_NO LIKE 'A%' "
                                   "GROUP BY EMP_NO HAVING COUNT(DISTINCT CREATION_TIMES) = 1) X")),
              kEach);
}

TEST_P(LeaveMaintenanceTest, BatchAddEndedByAFailingEmployeeKeepsTheEarlierOnesWithTheirLinesAndNoneOfHis)
{
    // The second employee's day row is refused by the database after his
    // application and its lines were made.
    if (isPg()) {
        exec(QStringLiteral("CREATE FUNCTION refuse_e2() RETURNS trigger AS $$ BEGIN IF NEW.empcode = 'E2' THEN "
                            "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"),
             {});
        exec(QStringLiteral("CREATE TRIGGER refuse_e2 BEFORE INSERT ON leav_trx FOR EACH ROW EXECUTE FUNCTION refuse_e2()"), {});
    } else {
        exec(QStringLiteral("CREATE TRIGGER REFUSE_E2 BEFORE INSERT ON LEAV_TRX WHEN NEW.EMPCODE = 'E2' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
             {});
    }
    EXPECT_ANY_THROW(runBatch(batch(QDate(2024, 3, 4), 1)));
    EXPECT_EQ(apps(), QStringList({"E1 COMP 04/03-04/03 1.00/0.00 Y"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE EMP_NO = 'E1'")), 6);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE EMP_NO <> 'E1'")), 0);
}

// ---- mobile approvals ---------------------------------------------------------------------

TEST_P(LeaveMaintenanceTest, MobileRequestsSetTheApprovalOnceAndTheLedgerFollows)
{
    runBatch(batch(QDate(2024, 3, 4), 2), {"E1", "E2"});
    runBatch(batch(QDate(2024, 4, 1), 1), {"E3"});
    exec(QStringLiteral("UPDATE EMPLEAVE SET ZAX_MOBILE_APPROVED = 'CA', CANCEL_FLAG = 'Y' WHERE EMPCODE = 'E1'"), {});
    exec(QStringLiteral("UPDATE EMPLEAVE SET ZAX_MOBILE_APPROVED = 'AA' WHERE EMPCODE = 'E2'"), {});
    exec(QStringLiteral("UPDATE EMPLEAVE SET ZAX_MOBILE_APPROVED = 'AR' WHERE EMPCODE = 'E3'"), {});
    ui::CountingProgress progress;
    const auto first = leave::ApplyMobileLeaveRequests(ctx_, prompt_, progress);
    EXPECT_EQ(first.applied, 2);
    EXPECT_EQ(first.unchanged, 1);
    EXPECT_EQ(apps(), QStringList({"E1 COMP 04/03-05/03 2.00/0.00 Z", "E2 COMP 04/03-05/03 2.00/0.00 Y",
                                   "E3 COMP 01/04-01/04 1.00/0.00 N"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEAV_TRX WHERE EMPCODE = 'E1' AND APPROVED = 'Z'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEAV_TRX WHERE EMPCODE = 'E3' AND APPROVED = 'N'")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CANCEL_FLAG FROM EMPLEAVE WHERE EMPCODE = 'E1'")).asString(), "");
    // The cancelled days no longer count as taken; E2's approval stands.
    EXPECT_EQ(money(QStringLiteral("SELECT TXTAKE FROM EMP_LVTX WHERE EMPCODE = 'E1' AND LEAVE_CODE = 'COMP' AND [MONTH] = '03'")),
              Money());
    EXPECT_EQ(money(QStringLiteral("SELECT TXTAKE FROM EMP_LVTX WHERE EMPCODE = 'E2' AND LEAVE_CODE = 'COMP' AND [MONTH] = '03'")),
              days(2));

    // A user approves E3's leave after all; a second run leaves it so.
    exec(QStringLiteral("UPDATE EMPLEAVE SET APRROVED = 'Y' WHERE EMPCODE = 'E3'"), {});
    const auto second = leave::ApplyMobileLeaveRequests(ctx_, prompt_, progress);
    EXPECT_EQ(second.applied, 0);
    EXPECT_EQ(apps(), QStringList({"E1 COMP 04/03-05/03 2.00/0.00 Z", "E2 COMP 04/03-05/03 2.00/0.00 Y",
                                   "E3 COMP 01/04-01/04 1.00/0.00 Y"}));
}

TEST_P(LeaveMaintenanceTest, RefusedCancellationOnlyClearsTheFlag)
{
    runBatch(batch(QDate(2024, 3, 4), 1), {"E1", "E2"});
    exec(QStringLiteral("UPDATE EMPLEAVE SET ZAX_MOBILE_APPROVED = 'CR', CANCEL_FLAG = 'Y' WHERE EMPCODE = 'E1'"), {});
    exec(QStringLiteral("UPDATE EMPLEAVE SET ZAX_MOBILE_APPROVED = 'CR' WHERE EMPCODE = 'E2'"), {});
    ui::CountingProgress progress;
    const auto r = leave::ApplyMobileLeaveRequests(ctx_, prompt_, progress);
    EXPECT_EQ(r.applied, 1);
    EXPECT_EQ(r.unchanged, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLEAVE WHERE CANCEL_FLAG = 'Y'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEAV_TRX WHERE APPROVED = 'Y'")), 2);
}

// ---- repair -----------------------------------------------------------------------------

TEST_P(LeaveMaintenanceTest, RepairLinksOrphanDayRowsAndRenumbersWithTheApplications)
{
    // A full day of status "A" inside an approved application.
    const qint64 a = storedApp(QStringLiteral("E1"), QStringLiteral("COMP"), QDate(2024, 3, 4), QDate(2024, 3, 5), 2, 0);
    dayRow(QStringLiteral("E1"), QStringLiteral("COMP"), QDate(2024, 3, 4), 1, 0);
    // Two half days on one date: the PM row goes with the PM application.
    storedApp(QStringLiteral("E2"), QStringLiteral("COMP"), QDate(2024, 3, 6), QDate(2024, 3, 6), 0.5, 901, "Y", "A", "AM");
    const qint64 pm = storedApp(QStringLiteral("E2"), QStringLiteral("COMP"), QDate(2024, 3, 6), QDate(2024, 3, 6), 0.5, 0, "Y", "A", "PM");
    dayRow(QStringLiteral("E2"), QStringLiteral("COMP"), QDate(2024, 3, 6), 0.5, 0, "Y", "A", "PM");
    // Pending rows ("c") meet a pending application of empty status: the
    // half day is linked, the full day is not.
    const qint64 pend = storedApp(QStringLiteral("E3"), QStringLiteral("COMP"), QDate(2024, 3, 4), QDate(2024, 3, 8), 5, 0, "", "");
    dayRow(QStringLiteral("E3"), QStringLiteral("COMP"), QDate(2024, 3, 4), 1, 0, "c", "c");
    dayRow(QStringLiteral("E3"), QStringLiteral("COMP"), QDate(2024, 3, 5), 0.5, 0, "c", "c");
    // An application whose provisional number its rows still carry.
    const qint64 old = storedApp(QStringLiteral("E1"), QStringLiteral("COMP"), QDate(2024, 4, 1), QDate(2024, 4, 1), 1, 777);
    dayRow(QStringLiteral("E1"), QStringLiteral("COMP"), QDate(2024, 4, 1), 1, 777);
    exec(QStringLiteral("UPDATE EMPLEAVE SET STATUS = '' WHERE AUTOINC = :A"), {{QStringLiteral("A"), old}});

    ui::CountingProgress progress;
    leave::RepairLeaveStatusAndIds(ctx_, progress);
    auto idOn = [&](const char* emp, QDate d) {
        db::Query q(db(), QStringLiteral("SELECT ID FROM LEAV_TRX WHERE EMPCODE = :E AND [DATE] = :D"));
        q.bind(QStringLiteral("E"), QLatin1String(emp));
        q.bind(QStringLiteral("D"), d);
        q.open();
        return q.integer(QStringLiteral("ID"));
    };
    EXPECT_EQ(idOn("E1", QDate(2024, 3, 4)), a);
    EXPECT_EQ(idOn("E2", QDate(2024, 3, 6)), pm);
    EXPECT_EQ(idOn("E3", QDate(2024, 3, 4)), 0);
    EXPECT_EQ(idOn("E3", QDate(2024, 3, 5)), pend);
    EXPECT_EQ(idOn("E1", QDate(2024, 4, 1)), old);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLEAVE WHERE ID <> AUTOINC")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATUS FROM EMPLEAVE WHERE AUTOINC = %1").arg(old)).asString(), "A");
}

TEST_P(LeaveMaintenanceTest, CheckListsApplicationsAndLedgersThatDoNotTally)
{
    leaveCode(QStringLiteral("CHILD"), QStringLiteral("W"), QStringLiteral("COMP"));
    const qint64 none = storedApp(QStringLiteral("E1"), QStringLiteral("COMP"), QDate(2024, 3, 4), QDate(2024, 3, 4), 1, 0);
    exec(QStringLiteral("UPDATE EMPLEAVE SET ID = AUTOINC"), {});
    const qint64 half = storedApp(QStringLiteral("E2"), QStringLiteral("COMP"), QDate(2024, 3, 4), QDate(2024, 3, 5), 2, 0);
    exec(QStringLiteral("UPDATE EMPLEAVE SET ID = AUTOINC WHERE AUTOINC = :A"), {{QStringLiteral("A"), half}});
    dayRow(QStringLiteral("E2"), QStringLiteral("COMP"), QDate(2024, 3, 4), 1, half);
    // E3's COMP ledger says 1 taken: one COMP day and one CHILD day lie in
    // the year, so it is 2; CHILD has no line of its own.
    dayRow(QStringLiteral("E3"), QStringLiteral("COMP"), QDate(2024, 5, 6), 1, 500);
    dayRow(QStringLiteral("E3"), QStringLiteral("CHILD"), QDate(2024, 5, 7), 1, 501);
    ledger(QStringLiteral("E3"), QStringLiteral("CHILD"));
    exec(QStringLiteral("UPDATE EMP_LVTX SET TXTAKE = 1 WHERE EMPCODE = 'E3'"), {});
    exec(QStringLiteral("UPDATE EMP_LVTX SET TXTAKE = 1 WHERE EMPCODE = 'E2'"), {});
    ui::CountingProgress progress;
    const QList<leave::LeaveCheckLine> lines = leave::CheckLeaveRecords(ctx_, progress);
    QStringList got;
    for (const auto& l : lines)
        got << l.kind + QLatin1Char(' ') + l.empCode + QLatin1Char(' ') + l.leaveCode + QLatin1Char(' ') + l.id + QLatin1Char(' ')
                   + l.remark;
    EXPECT_EQ(got, QStringList({QStringLiteral("0 E1 COMP %1 Unable to locate LEAVTRX record").arg(none),
                                QStringLiteral("0 E2 COMP %1 EMPLEAVE Day : 2.00 LEAV_TRX Day : 1.00").arg(half),
                                "1 E3 COMP  YTD Leave taken not tally,Run the leave utility to fix it!  taken1 1.00 taken2 2.00"}));
    const report::PreparedReport report = leave::LeaveCheckReport(lines);
    EXPECT_EQ(report.report.name, "LEAVE TRANSACTION  CHECKING REPORT");
    EXPECT_EQ(report.report.caption, "Checking Report");
    ASSERT_EQ(report.rows.size(), 3);
    EXPECT_EQ(report.rows[1][9].asMoney(), days(1));   // Day(lvtrx)
}

TEST_P(LeaveMaintenanceTest, LieuRebuildTakesEachDayFromTheEarliestUsableRecords)
{
    auto lieu = [&](QDate d, double day, QDate expiry = QDate()) {
        exec(QStringLiteral("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, APPROVAL, EXPIRED_DATE, TAKEN, BALANCE) "
                            "VALUES ('E1', 'LIEU', :D, :V, 'Y', :X, 9, 9)"),
             {{QStringLiteral("D"), d}, {QStringLiteral("V"), days(day)}, {QStringLiteral("X"), expiry}});
    };
    lieu(QDate(2024, 1, 5), 1);
    lieu(QDate(2024, 1, 10), 1);
    lieu(QDate(2024, 3, 1), 1);               // earned after the day
    dayRow(QStringLiteral("E1"), QStringLiteral("LIEU"), QDate(2024, 2, 1), 1.5, 40);
    dayRow(QStringLiteral("E1"), QStringLiteral("LIEU"), QDate(2024, 2, 2), 1, 41, "N");   // not approved
    auto state = [&] {
        db::Query q(db(), QStringLiteral("SELECT TAKEN, BALANCE FROM EMPLIEU ORDER BY LEAVE_DATE"));
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << q.money(QStringLiteral("TAKEN")).toString(2) + QLatin1Char('/') + q.money(QStringLiteral("BALANCE")).toString(2);
        db::Query l(db(), QStringLiteral("SELECT ID, TRXID, TRXDAY FROM LIEUTRX1 ORDER BY ID"));
        for (l.open(); !l.eof(); l.next())
            out << QStringLiteral("link %1 %2 %3").arg(l.integer(QStringLiteral("ID"))).arg(l.integer(QStringLiteral("TRXID")))
                       .arg(l.money(QStringLiteral("TRXDAY")).toString(2));
        return out;
    };
    ui::CountingProgress progress;
    leave::RebuildLieuConsumption(ctx_, progress, QStringLiteral("E1"), QStringLiteral("LIEU"));
    const qint64 first = count(QStringLiteral("SELECT MIN(ID) FROM EMPLIEU"));
    EXPECT_EQ(state(), QStringList({"1.00/0.00", "0.50/0.50", "0.00/1.00", QStringLiteral("link %1 40 1.00").arg(first),
                                    QStringLiteral("link %1 40 0.50").arg(first + 1)}));

    // Lieu earned later may pay for the day when the lapse check is off;
    // the first two expired before it.
    exec(QStringLiteral("UPDATE EMPLIEU SET EXPIRED_DATE = :X WHERE LEAVE_DATE < :D"),
         {{QStringLiteral("X"), QDate(2024, 1, 31)}, {QStringLiteral("D"), QDate(2024, 2, 1)}});
    customSetting(QStringLiteral("CHK_LAPSED_DATE"), QStringLiteral("N"));
    leave::RebuildLieuConsumption(ctx_, progress, QStringLiteral("E1"), QStringLiteral("LIEU"));
    EXPECT_EQ(state(), QStringList({"0.00/1.00", "0.00/1.00", "1.00/0.00", QStringLiteral("link %1 40 1.00").arg(first + 2)}));
}

// ---- period conversion -------------------------------------------------------------------

TEST_P(LeaveMaintenanceTest, PeriodConversionStartsOnTheFirstOf2013)
{
    leaveYear(QStringLiteral("2012"), QDate(2012, 1, 1), QDate(2012, 12, 31));
    leaveYear(QStringLiteral("2013"), QDate(2013, 1, 1), QDate(2013, 12, 31));
    dayRow(QStringLiteral("E1"), QStringLiteral("COMP"), QDate(2012, 12, 31), 1, 1, "Y", "A", QString(), 0);
    dayRow(QStringLiteral("E1"), QStringLiteral("COMP"), QDate(2013, 1, 1), 1, 2, "Y", "A", QString(), 0);
    exec(QStringLiteral("UPDATE LEAV_TRX SET [MONTH] = 0"), {});
    auto rows = [&] {
        db::Query q(db(), QStringLiteral("SELECT [YEAR], [MONTH] FROM LEAV_TRX ORDER BY [DATE]"));
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << QStringLiteral("%1/%2").arg(q.integer(QStringLiteral("YEAR"))).arg(q.integer(QStringLiteral("MONTH")));
        return out;
    };
    ui::CountingProgress progress;
    prompt_.answerYes(QStringLiteral("Are you sure to perform leave record Period conversion?"));
    prompt_.answerNo(QStringLiteral("Please backup the database"));
    EXPECT_EQ(leave::ConvertLeaveRecordPeriods(ctx_, prompt_, progress, {}), -1);
    EXPECT_EQ(rows(), QStringList({"0/0", "0/0"}));
    prompt_.answerYes();
    prompt_.answerYes();
    EXPECT_EQ(leave::ConvertLeaveRecordPeriods(ctx_, prompt_, progress, {}), 1);
    EXPECT_EQ(rows(), QStringList({"0/0", "2013/1"}));
}

VELTO_DB_TEST_SUITE(LeaveMaintenanceTest);

} // namespace
} // namespace velto::test
