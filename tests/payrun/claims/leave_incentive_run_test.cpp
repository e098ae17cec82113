// The monthly leave allocation of daily-rated staff in the month-end run of
// the customer who credits it: the month's days on the item's leave-day row
// and as the item's amount; nobody else gets the item.

#include "pay_company.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"

#include "dbupgrade/tables.h"
#include "leave/tables.h"
#include "payrun/pay_run.h"
#include "payengine/program_steps.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace velto::test {
namespace {

using namespace payrun;

QString li(const char* text) { return QString::fromLatin1(text); }

class LeaveIncentiveRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        leave::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        db::Query::run(db(), li("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'LVINC', 'Leave incentive', 'N')"));
        for (const char* code : {"D1", "S1"}) {
            FixtureEmployee e;
            e.code = li(code);
            e.payType = li(code).left(1);
            e.salary = e.payType == li("D") ? m("100") : m("2600");
            e.hired = QDate(2015, 5, 4);
            company_->addEmployee(e);
        }
        db::Query::run(db(), li("UPDATE EMPLOYEE SET LEAVE_SCHEME='LS1'"));
        db::Query::run(db(), li("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, CURRENT_METHOD, CATEGORY) "
                                "VALUES ('2026', :S, :E, 'F', 'L')"),
                       {{li("S"), QDate(2026, 1, 1)}, {li("E"), QDate(2026, 12, 31)}});
        // 14 days a year from ten years' service.
        db::Query::run(db(), li("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('LS1', 0, 10, 12)"));
        db::Query::run(db(), li("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('LS1', 10, 0, 14)"));
        session_.customer = common::CustomerProfile({.customerId = li("CUSTOMLV"), .customerIdValue = li("LVINC")});
    }

    void run(int month, const char* runCode = "E", int employees = 2)
    {
        PayRunOptions o;
        o.period = company_->period(month);
        o.runCode = li(runCode);
        o.runYear = 2026;
        o.employeeCodes = {li("D1"), li("S1")};
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        const PayRunResult r = runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
        ASSERT_EQ(r.processed, employees);
    }

    // "DAY TYPE|AMOUNT" of the employee's leave-day row and item of the run.
    QString posted(const char* emp, int month, const char* runCode = "E")
    {
        const std::initializer_list<std::pair<QString, db::Value>> key = {
            {li("EMP"), li(emp)}, {li("PERIOD"), company_->period(month)}, {li("CYCLE"), li(runCode)}};
        db::Query day(db(), li("SELECT [DAY], [TYPE] FROM P_DTRXLV WHERE EMPCODE=:EMP AND PERIOD=:PERIOD AND CYCLE=:CYCLE "
                               "AND ALLW_DED_CODE='LVINC'"));
        for (const auto& [n, v] : key)
            day.bind(n, v);
        day.open();
        const QString d = day.eof() ? li("-") : Money::fromDouble(day.dbl(li("DAY"))).toString(2) + li(" ") + day.text(li("TYPE"));
        const db::Value amount = db::Query::scalar(db(), li("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMP AND PERIOD=:PERIOD "
                                                            "AND CYCLE=:CYCLE AND ALLW_DED_CODE='LVINC'"),
                                                   key);
        return d + li("|") + (amount.isNull() ? li("-") : amount.asMoney().toString(2));
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_ = [] {
        PayRunSession s;
        s.userId = li("PAYROLL");
        s.sessionYear = s.leaveYear = li("2026");
        return s;
    }();
};

TEST_P(LeaveIncentiveRunTest, DailyRatedStaffGetTheMonthsAllocationInTheMonthEndRun)
{
    // 14 days over the year: one a month, December the remaining three.
    run(4);
    EXPECT_EQ(posted("D1", 4), li("1.00 C|1.00"));
    EXPECT_EQ(posted("S1", 4), li("-|-"));
    run(12);
    EXPECT_EQ(posted("D1", 12), li("3.00 C|3.00"));
    // A second run of the month keeps one row.
    run(12);
    EXPECT_EQ(db::Query::scalar(db(), li("SELECT COUNT(*) FROM P_DTRXLV WHERE EMPCODE='D1' AND PERIOD='202612' "
                                         "AND ALLW_DED_CODE='LVINC'")).asInt(),
              1);
}

TEST_P(LeaveIncentiveRunTest, OnlyTheCustomersMonthEndRunAndANamedItem)
{
    // The mid-month run of a semi-monthly employee.
    db::Query::run(db(), li("UPDATE EMPLOYEE SET IS_SEMI_MTH='T' WHERE EMP_NO='D1'"));
    run(4, "M", 1);
    EXPECT_EQ(posted("D1", 4, "M"), li("-|-"));
    db::Query::run(db(), li("UPDATE EMPLOYEE SET IS_SEMI_MTH='F'"));
    session_.customer = common::CustomerProfile({.customerId = li("CUSTOMLV")});
    run(5);
    EXPECT_EQ(posted("D1", 5), li("-|-"));
    session_.customer = common::CustomerProfile({.customerId = li("OTHER"), .customerIdValue = li("LVINC")});
    run(6);
    EXPECT_EQ(posted("D1", 6), li("-|-"));
}

TEST_P(LeaveIncentiveRunTest, ATerminationInTheMonthEndsTheAllocation)
{
    // Leaving on 10 June: January to May one day each, nothing after.
    db::Query::run(db(), li("UPDATE EMPLOYEE SET TERMINATION_DATE=:T WHERE EMP_NO='D1'"), {{li("T"), QDate(2026, 6, 10)}});
    run(5);
    EXPECT_EQ(posted("D1", 5), li("1.00 C|1.00"));
    run(6);
    EXPECT_EQ(posted("D1", 6), li("-|-"));
}

VELTO_DB_TEST_SUITE(LeaveIncentiveRunTest);


// The contract-event customer settles, when a contract ends in the month,
// the annual leave earned under the previous scheme since the leave year's
// start, less the leave taken and plus the days brought forward.
class PreviousSchemeLeaveRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        leave::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        FixtureEmployee e;
        e.code = li("K1");
        e.salary = m("3000");
        e.hired = QDate(2020, 3, 20);
        company_->addEmployee(e);
        db::Query::run(db(), li("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, "
                                "INCREMENT_AMT, NEW_SALARY, PERCENT) VALUES ('K1', :D, :D, 'ENDCON', 3000, 0, 3000, 100)"),
                       {{li("D"), QDate(2026, 5, 31)}});
        db::Query::run(db(), li("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, CURRENT_METHOD, CATEGORY) "
                                "VALUES ('2026', :S, :E, 'F', 'L')"),
                       {{li("S"), QDate(2026, 1, 1)}, {li("E"), QDate(2026, 12, 31)}});
        db::Query::run(db(), li("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('OLDLS', 0, 5, 10)"));
        db::Query::run(db(), li("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('OLDLS', 5, 10, 14)"));
        // Annual leave: one day before the leave year's start (20 March),
        // one and a half within it, and an application not approved.
        for (const auto& [date, days, approved] : {std::tuple{QDate(2026, 3, 2), 1.0, "Y"}, std::tuple{QDate(2026, 4, 10), 1.0, "Y"},
                                                   std::tuple{QDate(2026, 5, 5), 0.5, "Y"}, std::tuple{QDate(2026, 5, 6), 1.0, "N"}})
            db::Query::run(db(), li("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], [DAY], [HOUR], APPROVED) "
                                    "VALUES ('ANNU', 'K1', :D, :N, 0, :A)"),
                           {{li("D"), date}, {li("N"), days}, {li("A"), li(approved)}});
        db::Query::run(db(), li("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY) VALUES ('K1', 'BF', :D, 2)"),
                       {{li("D"), QDate(2026, 5, 31)}});
        session_.customer = common::CustomerProfile({.customerId = li("KRUVEND")});
    }

    QStringList run(const QStringList& employees = {li("K1")})
    {
        PayRunOptions o;
        o.period = company_->period(5);
        o.runCode = li("E");
        o.runYear = 2026;
        o.employeeCodes = employees;
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        const PayRunResult r = runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
        EXPECT_EQ(r.processed, employees.size());
        QStringList log;
        db::Query q(db(), li("SELECT MSG FROM ERRORLOG ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            log << q.text(li("MSG"));
        return log;
    }

    // "DAY TYPE" of the "&ANL" leave-day row, and whether its item exists.
    QString settled()
    {
        db::Query day(db(), li("SELECT [DAY], [TYPE] FROM P_DTRXLV WHERE EMPCODE='K1' AND PERIOD='202605' AND ALLW_DED_CODE='&ANL'"));
        day.open();
        const QString d = day.eof() ? li("-") : Money::fromDouble(day.dbl(li("DAY"))).toString(2) + li(" ") + day.text(li("TYPE"));
        const qint64 items = db::Query::scalar(db(), li("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE='K1' AND PERIOD='202605' "
                                                        "AND ALLW_DED_CODE='&ANL'")).asInt();
        return d + li("|") + QString::number(items);
    }

    // Every row of the employee's record of May, his leave adjustments,
    // entitlement, ledger and report rows: every column but the row ids (a
    // rerun writes the leave adjustment anew, and the server does not hand
    // out a number twice).
    QStringList paidRows(const char* emp)
    {
        QStringList out;
        const struct {
            const char* table;
            const char* where;
        } tables[] = {{"P_HTRX", "PERIOD='202605' AND EMPCODE=:E"}, {"P_DTRXAW", "PERIOD='202605' AND EMPCODE=:E"},
                      {"P_DTRXLV", "PERIOD='202605' AND EMPCODE=:E"}, {"YTDEMPL", "PERIOD='202605' AND EMPCODE=:E"},
                      {"EMPLIEU", "EMP_NO=:E"}, {"EMPENT", "EMPCODE=:E"}, {"EMP_LVTX", "EMPCODE=:E"}, {"P_HIST1", "EMPCODE=:E"}};
        for (const auto& t : tables) {
            db::Query q(db(), li("SELECT * FROM %1 WHERE %2").arg(li(t.table), li(t.where)));
            q.bind(li("E"), li(emp));
            for (q.open(); !q.eof(); q.next()) {
                QStringList cells{li(t.table)};
                const QStringList names = q.columnNames();
                for (int i = 0; i < names.size(); ++i)
                    if (names.at(i).toUpper() != li("RID") && names.at(i).toUpper() != li("ID"))
                        cells << names.at(i).toUpper() + li("=") + q.value(i).asString();
                out << cells.join(li(" "));
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // "CODE TYPE DAYS" of the employee's leave-day rows of May.
    QStringList leaveDays(const char* emp)
    {
        QStringList out;
        db::Query q(db(), li("SELECT ALLW_DED_CODE, [TYPE], [DAY] FROM P_DTRXLV WHERE PERIOD='202605' AND EMPCODE=:E "
                             "ORDER BY ALLW_DED_CODE"));
        q.bind(li("E"), li(emp));
        for (q.open(); !q.eof(); q.next())
            out << q.text(li("ALLW_DED_CODE")) + li(" ") + q.text(li("TYPE")) + li(" ") + Money::fromDouble(q.dbl(li("DAY"))).toString(2);
        return out;
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_ = [] {
        PayRunSession s;
        s.userId = li("PAYROLL");
        s.sessionYear = s.leaveYear = li("2026");
        return s;
    }();
};

TEST_P(PreviousSchemeLeaveRunTest, EarnedLessTakenPlusBroughtForward)
{
    // Service 74.5 months (6.21 years): 14 days a year. From the leave
    // year's start on 20 March to 31 May: 2.5 months, 2.92 days up to 3;
    // less 1.5 taken, plus 2 brought forward.
    db::Query::run(db(), li("INSERT INTO EMPMISC (EMP_NO, CHAR1) VALUES ('K1', 'OLDLS')"));
    session_.maintenanceUser = true;
    const QStringList log = run();
    EXPECT_EQ(settled(), li("3.50 H|1"));
    EXPECT_TRUE(log.contains(li("result 2.92 service mth 2.50  allocated days 14.00"))) << log.join('|').toStdString();
    EXPECT_TRUE(log.contains(li("taken_bf 3.50"))) << log.join('|').toStdString();
}

TEST_P(PreviousSchemeLeaveRunTest, WithoutThePreviousSchemeOnlyTakenAndBroughtForwardCount)
{
    // No EMPMISC row: nothing earned, which the half-day rounding makes
    // 0.5; less 1.5 taken plus 2 brought forward. The log says why.
    QStringList log = run();
    EXPECT_EQ(settled(), li("1.00 H|1"));
    EXPECT_TRUE(log.contains(li("Unable to locate EMPMISC :K1"))) << log.join('|').toStdString();
    EXPECT_TRUE(log.contains(li("Employee#K1 Unable to locat previous Leave Scheme [CHAR1]!")));
    // No contract event in the month: nothing settled.
    db::Query::run(db(), li("DELETE FROM EMP_PROS WHERE CODE='ENDCON'"));
    db::Query::run(db(), li("DELETE FROM P_DTRXLV"));
    db::Query::run(db(), li("DELETE FROM P_DTRXAW"));
    run();
    EXPECT_EQ(settled(), li("-|0"));
}

// The leave settled on the contract's end is the employee's own: a leaver
// paid later in the same run encashes his balance on the run's leave item,
// and each of the two is paid exactly as he is alone.
TEST_P(PreviousSchemeLeaveRunTest, SettledLeaveStaysWithItsEmployee)
{
    db::Query::run(db(), li("INSERT INTO EMPMISC (EMP_NO, CHAR1) VALUES ('K1', 'OLDLS')"));
    company_->setCompanyParameter(li("CODE10"), li("T"));
    company_->setCompanyParameter(li("CODE7"), li("4"));
    db::Query::run(db(), li("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'ANNUAL', 'Leave pay', 'O')"));
    FixtureEmployee leaver;
    leaver.code = li("T1");
    leaver.salary = m("2600");
    leaver.hired = QDate(2020, 1, 6);
    leaver.terminated = QDate(2026, 5, 8);
    company_->addEmployee(leaver);
    db::Query::run(db(), li("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, BF, [CURRENT], AVAIL) VALUES ('T1', '2026', 'ANNU', 0, 0, 0)"));
    db::Query::run(db(), li("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXTAKE, TXBALANCE) "
                            "VALUES ('2026', 'T1', 'ANNU', '2026', '05', 4.3, 0, 4.3)"));

    run({li("K1"), li("T1")});
    const QStringList together[] = {paidRows("K1"), paidRows("T1")};
    EXPECT_EQ(leaveDays("K1"), QStringList{li("&ANL H 3.50")});
    // 4.3 days rounded up to the half day, taken off the entitlement.
    EXPECT_EQ(leaveDays("T1"), QStringList{li("ANNUAL C 4.50")});
    EXPECT_EQ(db::Query::scalar(db(), li("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE='T1' AND ALLW_DED_CODE='ANNUAL'")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), li("SELECT AVAIL FROM EMPENT WHERE EMPCODE='T1'")).asMoney().toString(2), li("-4.50"));
    EXPECT_EQ(db::Query::scalar(db(), li("SELECT COUNT(*) FROM P_HIST1")).asInt(), 0);

    run({li("T1")});
    EXPECT_EQ(paidRows("T1"), together[1]);
    run({li("K1")});
    EXPECT_EQ(paidRows("K1"), together[0]);
}

VELTO_DB_TEST_SUITE(PreviousSchemeLeaveRunTest);

} // namespace
} // namespace velto::test
