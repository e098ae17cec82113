// The login initialisation as the logon runs it: the shared rules over a
// company's tables, and the splash window's start driving its gauge.
#include "upgrade_fixture.h"

#include "common/session/session.h"
#include "common/sql/sql_filter.h"
#include "dbupgrade/forms/login_session.h"
#include "payengine/tables.h"
#include "shell/logon/forms/TSplashForm.h"

#include <QProgressBar>
#include <QTemporaryDir>

namespace velto::test {
namespace {

// Drives RunLoginInitialisation and SplashStart through a Session instead of calling the walk
// directly, so that query, rules and stored rows are tested together. SetUp supplies only pay
// periods, leave set-up and session; each test adds its own employees.
class LoginRefreshTest : public UpgradeDbTest {
protected:
    // The session's data sets go before the database they read.
    void TearDown() override
    {
        session_.closeDataSets();
        UpgradeDbTest::TearDown();
    }
    void SetUp() override
    {
        UpgradeDbTest::SetUp();
        createTables({"EMPLOYEE", "EMPSERV", "EMP_PROS", "EMPLOYMT", "PGRP_TRX", "LEAVESET", "CUSTOM"});
        // Middle and end follow from the first day: February 2025 gets the 15th as its middle and
        // 1 March less one day, the 28th, as its end.
        for (int m = 1; m <= 12; ++m) {
            const QDate start(2025, m, 1);
            db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, MID_DATE, END_DATE) VALUES ('M1', :P, :S, :M, :E)"),
                           {{QStringLiteral("P"), start.toString(QStringLiteral("yyyyMM"))}, {QStringLiteral("S"), start},
                            {QStringLiteral("M"), start.addDays(14)}, {QStringLiteral("E"), start.addMonths(1).addDays(-1)}});
        }
        // CUT_OFF_DATE holds a day of the month, not a date: for someone hired after the 15th the
        // hire month does not count as service.
        db::Query::run(db(), QStringLiteral("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, CUT_OFF_DATE) VALUES ('2025', :S, :E, 15)"),
                       {{QStringLiteral("S"), QDate(2025, 1, 1)}, {QStringLiteral("E"), QDate(2025, 12, 31)}});
        // Db only points at the fixture's database. EditCycle is the cycle expected in the CYCLE
        // column of the zero-pay records and is unrelated to the status E in EMPSERV.
        session_.Db = &db();
        session_.UserId = QStringLiteral("U1");
        session_.EditCycle = QStringLiteral("E");
        session_.setPeriod(QStringLiteral("202512"));
    }
    void employee(const char* no, QDate dob, QDate hired, QDate lastPaid, const char* department = "")
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, DOB, HIRED_DATE, LAST_PAYMENT_DATE, PAY_GROUP, DEPARTMENT_CODE) "
                                            "VALUES (:E, :D, :H, :L, 'M1', :C)"),
                       {{QStringLiteral("E"), QLatin1String(no)}, {QStringLiteral("D"), dob}, {QStringLiteral("H"), hired},
                        {QStringLiteral("L"), lastPaid}, {QStringLiteral("C"), QLatin1String(department)}});
    }
    // EMP_PROS names the employee EMP_CODE, not EMP_NO. The salary is the same in every record, so
    // only the cost centre and the department tell which record was used.
    void career(const char* no, int id, QDate paid, const char* costCentre, const char* department)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, ID, PAY_EFFECTIVE_DATE, COST_CENTRE, DEPARTMENT, NEW_SALARY) "
                                            "VALUES (:E, :I, :P, :C, :D, 4321.5)"),
                       {{QStringLiteral("E"), QLatin1String(no)}, {QStringLiteral("I"), id}, {QStringLiteral("P"), paid},
                        {QStringLiteral("C"), QLatin1String(costCentre)}, {QStringLiteral("D"), QLatin1String(department)}});
    }
    void typicalCompany()
    {
        employee("E1", QDate(1990, 3, 15), QDate(2020, 1, 20), QDate());                 // current
        career("E1", 1, QDate(2025, 6, 1), "C-JUNE", "D-JUNE");
        career("E1", 2, QDate(2026, 1, 1), "C-NEXT", "D-NEXT");                         // not yet in force
        employee("E2", QDate(1980, 1, 1), QDate(2010, 1, 1), QDate(2023, 5, 31));        // left in 2023
        employee("E3", QDate(1985, 7, 1), QDate(2015, 2, 1), QDate(2027, 1, 31));        // paid ahead
        career("E3", 3, QDate(2026, 3, 1), "C-LATE", "");                               // only a later record
    }
    // Gives age, years, months, status, cost centre, department and salary in that order; the
    // leaver test cuts out one field by its position and depends on it. A missing row gives
    // "none", which cannot be mistaken for a row of empty fields.
    QString serviceRow(const char* emp)
    {
        db::Query q(db(), QStringLiteral("SELECT * FROM EMPSERV WHERE EMP_NO = :E AND USERID = 'U1'"));
        q.bind(QStringLiteral("E"), QLatin1String(emp));
        q.open();
        if (q.eof())
            return QStringLiteral("none");
        return QStringList{q.money(QStringLiteral("AGE")).toString(2), q.money(QStringLiteral("LEN_OF_SVS_YRS")).toString(2),
                           QString::number(q.integer(QStringLiteral("LEN_OF_SVS_MTH"))), q.text(QStringLiteral("EMP_STATUS")),
                           q.text(QStringLiteral("COST_CENTRE")), q.text(QStringLiteral("DEPARTMENT")),
                           q.money(QStringLiteral("NEW_SALARY")).toString(2)}
            .join(QLatin1Char('|'));
    }
    common::Session session_;
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
};

// Age and service count both the first and the last month. E3, born in July 1985, has 40 * 12 + 6
// = 486 months, or 40.50 years; hired on 1 February 2015, before the cut-off day, E3 has 10 * 12 +
// 11 = 131 months of service, or 10.92 years. The empty department of E3's career record ends up
// as NONE.
TEST_P(LoginRefreshTest, RefreshWritesAgeServiceStatusAndCareer)
{
    typicalCompany();
    db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (PROGRAM, PARAMETER) VALUES ('CUSTOMID', 'ACME')"));
    // Picks the LEAVESET row whose PERIOD is 2025, and with it the cut-off day 15.
    session_.LeaveSetupKey = QStringLiteral("2025");
    dbupgrade::RunLoginInitialisation(session_, common::SqlFilter::constant(QStringLiteral("SELECT * FROM EMPLOYEE ORDER BY EMP_NO")),
                                      prompt_, progress_);
    EXPECT_EQ(prompt_.texts(), QStringList());
    // Born March 1990: 430 months at December 2025. Hired 20 January 2020,
    // after the cut-off day 15: 71 months of service.
    EXPECT_EQ(serviceRow("E1"), QStringLiteral("35.83|5.92|71|E|C-JUNE|D-JUNE|4321.50"));
    EXPECT_EQ(serviceRow("E2"), QStringLiteral("none"));
    // Paid beyond the period's year: "E"; its only career record is later
    // than the period, so the latest one fills the empty codes.
    EXPECT_EQ(serviceRow("E3"), QStringLiteral("40.50|10.92|131|E|C-LATE|NONE|4321.50"));
    EXPECT_EQ(session_.customer, common::CustomerProfile({.customerId = QStringLiteral("ACME")}));
    EXPECT_EQ(progress_.steps(), 3);

    // Without a leave set-up row there is no cut-off: the hire month counts.
    session_.LeaveSetupKey.clear();
    dbupgrade::RunLoginInitialisation(session_, common::SqlFilter::constant(QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = 'E1'")),
                                      prompt_, progress_);
    // January 2020 now counts, so 72 months make exactly 6.00 years; the other fields stay as they
    // were.
    EXPECT_EQ(serviceRow("E1"), QStringLiteral("35.83|6.00|72|E|C-JUNE|D-JUNE|4321.50"));
}

// An employee who left and was last paid in the month before the login period gets one zero record
// in P_HTRX and one in YTDEMPL, for the login period and cycle. The two tables are handled
// separately: a row already present in one is kept and does not stop the other from being made.
TEST_P(LoginRefreshTest, LeaverOfThePreviousPeriodGetsTheZeroPayRecordsOnce)
{
    payengine::registerTables();
    createTables({"P_HTRX", "YTDEMPL"});
    // Hired, gone and last paid in November; the login period is December.
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, HIRED_DATE, TERMINATION_DATE, LAST_PAYMENT_DATE, "
                                        "PAY_GROUP) VALUES ('NOV', :H, :T, :T, 'M1')"),
                   {{QStringLiteral("H"), QDate(2025, 11, 3)}, {QStringLiteral("T"), QDate(2025, 11, 28)}});
    employee("E1", QDate(1990, 3, 15), QDate(2020, 1, 20), QDate());
    // A record already there is left as it is.
    db::Query::run(db(), QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE) VALUES ('NOV', '202512', 'E', 12.34)"));
    const auto filter = common::SqlFilter::constant(QStringLiteral("SELECT * FROM EMPLOYEE ORDER BY EMP_NO"));
    for (int run = 0; run < 2; ++run)
        dbupgrade::RunLoginInitialisation(session_, filter, prompt_, progress_);

    EXPECT_EQ(serviceRow("NOV").section(QLatin1Char('|'), 3, 3), QStringLiteral("S"));
    const auto count = [&](const char* sql) { return db::Query::scalar(db(), QLatin1String(sql)).asInt(); };
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE = 'NOV' AND PERIOD = '202512' AND CYCLE = 'E' "
                    "AND BASIC = 0 AND NETT_WAGE = 0 AND TOTAL_CPF = 0 AND GROSS_WAGE = 0"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX"), 1);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT CPFOWWAGE FROM YTDEMPL WHERE EMPCODE = 'NOV'")).asMoney(),
              Money::fromCents(1234));
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDEMPL"), 1);
    // A current employee gets none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE = 'E1'"), 0);

    // Without a record of its own the YTD row is made with zeros.
    db::Query::run(db(), QStringLiteral("DELETE FROM YTDEMPL"));
    // P_HTRX still has its row from the earlier runs, so this run has only the YTD row to add.
    dbupgrade::RunLoginInitialisation(session_, filter, prompt_, progress_);
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE = 'NOV' AND PERIOD = '202512' AND CYCLE = 'E' "
                    "AND CPFOWWAGE = 0 AND CPFAWWAGE = 0 AND EMPLOYEECPF = 0 AND EMPLOYERCPF = 0"),
              1);
}

// A failing employee query ends the refresh with a single message and no rows. Only the end of the
// text is compared, since the wording before it belongs to the database error.
TEST_P(LoginRefreshTest, BadEmployeeQueryShowsItsText)
{
    typicalCompany();
    dbupgrade::RunLoginInitialisation(session_, common::SqlFilter::constant(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")),
                                      prompt_, progress_);
    ASSERT_EQ(prompt_.texts().size(), 1);
    EXPECT_TRUE(prompt_.texts().first().endsWith(QStringLiteral(" SQL Text SELECT * FROM NO_SUCH_TABLE")));
    EXPECT_EQ(serviceRow("E1"), QStringLiteral("none"));
}

// The test leaves LeaveSetupKey empty: SplashStart has to find the leave set-up itself, and the 71
// months of E1 show that its cut-off day was applied in the refresh that follows.
TEST_P(LoginRefreshTest, SplashStartRunsTheRefreshOverTheProfilesEmployees)
{
    typicalCompany();
    // An EMPLOYEE-only profile narrows the splash query.
    common::SqlFilter profile = common::SqlFilter::constant(QStringLiteral("AND EMPLOYEE.EMP_NO <> "));
    // addParam takes the value as a parameter and returns the text that stands for it, which must
    // directly follow the operator at the end of the fragment.
    profile.sql += profile.addParam(QStringLiteral("E3"));
    session_.QueryProfileFilter = profile;
    QTemporaryDir programFolder;
    shell::TSplashForm splash(programFolder.path() + QLatin1Char('/'), prompt_);
    QList<int> gauge;
    // valueChanged is sent only when the value differs, so a repeated percentage would not appear
    // in the list.
    QObject::connect(splash.gauge(), &QProgressBar::valueChanged, [&](int v) { gauge << v; });
    dbupgrade::SplashStart(session_, prompt_, splash.progress());
    EXPECT_EQ(splash.rowCount(), 2) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(session_.LeaveSetupKey, QStringLiteral("2025"));
    // Two employees give 1 * 100 / 2 = 50 and then 100. E2 moves the gauge although it gets no
    // row.
    EXPECT_EQ(gauge, (QList<int>{50, 100})) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(splash.gauge()->value(), 100);
    EXPECT_EQ(progress_.steps(), 0);   // the gauge counted, not the progress window
    EXPECT_EQ(serviceRow("E1"), QStringLiteral("35.83|5.92|71|E|C-JUNE|D-JUNE|4321.50"));
    // E3 gets a row in an unfiltered refresh, so "none" here is the effect of the profile.
    EXPECT_EQ(serviceRow("E3"), QStringLiteral("none"));
}

VELTO_DB_TEST_SUITE(LoginRefreshTest);

} // namespace
} // namespace velto::test
