// The login initialisation's walk over the employees, with recording rules
// standing in for the shared routines it applies.

#include "upgrade_fixture.h"

#include "dbupgrade/login_data.h"

namespace velto::test {
namespace {

using dbupgrade::EmpServValues;

// Stands in for the rules the walk applies and records the order in which they are called. The
// list is not cleared between two runs of one test. An employee number in failFor makes a rule
// throw, one in badColumnFor makes the later database write fail; left empty, neither matches an
// employee used here.
struct RecordingRules : dbupgrade::LoginDataRules {
    QStringList calls;
    QString failFor;
    QString badColumnFor;
    // The date comes back as an amount, so the stored age shows which date was passed: 15 March
    // 1990 gives 1990 * 100 + 3 = 199003 cents.
    Money ServiceYearsAtPeriod(const QString& period, const QDate& start) override
    {
        calls << QStringLiteral("age:") + period + QLatin1Char(':') + start.toString(Qt::ISODate);
        return Money::fromCents(start.year() * 100 + start.month());   // traceable, not a real age
    }
    // The value shows how the walk rounds: the tests expect 1.73 years, and 1.7251 * 12 = 20.70 to
    // be stored as 21 months, where cutting off would give 20.
    double LeaveServiceYears(const db::Record& e, const QString&) override
    {
        if (e.text(QStringLiteral("EMP_NO")) == failFor) throw Error(QStringLiteral("No leave set-up for ") + failFor);
        return 1.7251;
    }
    // An N in EMP_STATUS therefore means that this rule was asked; an E or an empty status comes
    // from the walk itself.
    QString CpfEmployeeStatus(const db::Record& e, const QString&) override
    {
        calls << QStringLiteral("status:") + e.text(QStringLiteral("EMP_NO"));
        return QStringLiteral("N");
    }
    void CareerSnapshot(const db::Record& e, const QString&, bool, EmpServValues& row) override
    {
        calls << QStringLiteral("career:") + e.text(QStringLiteral("EMP_NO"));
        row.insert(QStringLiteral("COST_CENTRE"), e.text(QStringLiteral("CC")));
        // EMPSERV has no such column, so the rule itself succeeds and the failure comes only when
        // the row is written.
        if (e.text(QStringLiteral("EMP_NO")) == badColumnFor) row.insert(QStringLiteral("NO_SUCH_COLUMN"), 1);
    }
    // CareerSnapshot above gives no department, so D-LATEST in a row shows that this fallback was
    // applied.
    void LatestCareer(const db::Record& e, EmpServValues& row) override
    {
        calls << QStringLiteral("latest:") + e.text(QStringLiteral("EMP_NO"));
        row.insert(QStringLiteral("DEPARTMENT"), QStringLiteral("D-LATEST"));
    }
};

class LoginDataTest : public UpgradeDbTest {
protected:
    void SetUp() override
    {
        UpgradeDbTest::SetUp();
        createTables({"CUSTOM"});
        rawTable(QStringLiteral("EMPLOYEE"), {{QStringLiteral("EMP_NO"), QStringLiteral("VARCHAR(12)")}, {QStringLiteral("DOB"), QStringLiteral("DATE")},
                                              {QStringLiteral("LAST_PAYMENT_DATE"), QStringLiteral("DATE")}, {QStringLiteral("CC"), QStringLiteral("VARCHAR(12)")}});
        rawTable(QStringLiteral("EMPSERV"), {{QStringLiteral("USERID"), QStringLiteral("VARCHAR(8)")}, {QStringLiteral("EMP_NO"), QStringLiteral("VARCHAR(12)")},
                                             {QStringLiteral("AGE"), QStringLiteral("NUMERIC(19,4)")}, {QStringLiteral("LEN_OF_SVS_YRS"), QStringLiteral("NUMERIC(19,4)")},
                                             {QStringLiteral("LEN_OF_SVS_MTH"), QStringLiteral("INTEGER")}, {QStringLiteral("EMP_STATUS"), QStringLiteral("VARCHAR(1)")},
                                             {QStringLiteral("COST_CENTRE"), QStringLiteral("VARCHAR(12)")}, {QStringLiteral("DEPARTMENT"), QStringLiteral("VARCHAR(8)")}});
    }
    // An empty date text parses to an invalid QDate, which is how a test says that the employee
    // was never paid.
    void employee(const char* no, const char* dob, const char* lastPaid, const char* cc = "CC1")
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, DOB, LAST_PAYMENT_DATE, CC) VALUES (:E, :D, :L, :C)"),
                       {{QStringLiteral("E"), QLatin1String(no)}, {QStringLiteral("D"), QDate::fromString(QLatin1String(dob), Qt::ISODate)},
                        {QStringLiteral("L"), QDate::fromString(QLatin1String(lastPaid), Qt::ISODate)}, {QStringLiteral("C"), QLatin1String(cc)}});
    }
    // The customer codes the refresh returns, for a session whose customer
    // code so far is customer.
    common::CustomerProfile run(const QString& period, const QString& customer = QString())
    {
        db::Query emps(db(), QStringLiteral("SELECT * FROM EMPLOYEE ORDER BY EMP_NO"));
        // No gauge callback and a count of 0, so progress is expected on progress_;
        // SplashGaugeInsteadOfProgressWindow passes both.
        dbupgrade::LoginDataParams p{QStringLiteral("U1"), period, customerCoded(customer), {}, 0};
        return dbupgrade::InitializeLoginData(db(), emps, p, rules_, prompt_, progress_);
    }
    static common::CustomerProfile customerCoded(const QString& code) { return common::CustomerProfile({.customerId = code}); }
    // An empty status or cost centre reads the same as a null one. DEPARTMENT and LEN_OF_SVS_MTH
    // are not coalesced, so a null in either makes the whole text null and the comparison fails.
    QString row(const char* emp)
    {
        return text(QStringLiteral("SELECT COALESCE(EMP_STATUS, '') || '|' || COALESCE(COST_CENTRE, '') || '|' || DEPARTMENT || '|' || LEN_OF_SVS_MTH FROM EMPSERV "
                                   "WHERE USERID = 'U1' AND EMP_NO = '%1'").arg(QLatin1String(emp)));
    }
    RecordingRules rules_;
};

// The year of the last payment against the year of the period decides the outcome. For 202512, a
// payment in 2025 or none at all asks the status rule (N), 2026 gives E, 2024 gives an empty
// status and 2023 gives no row.
TEST_P(LoginDataTest, RefreshesTheUsersRows)
{
    employee("E1", "1990-03-15", "");             // never paid
    employee("E2", "1980-01-01", "2025-06-30");   // paid in the year
    employee("E3", "1970-07-07", "2026-01-31");   // paid after the year
    employee("E4", "1975-05-05", "2023-12-31");   // left more than a year before
    employee("E5", "1985-02-02", "2024-12-31", "");   // paid the year before, no cost centre
    run(QStringLiteral("202512"));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM EMPSERV")), QStringLiteral("4"));
    EXPECT_EQ(row("E1"), QStringLiteral("N|CC1|D-LATEST|21"));
    EXPECT_EQ(row("E2"), QStringLiteral("N|CC1|D-LATEST|21"));
    EXPECT_EQ(row("E3"), QStringLiteral("E|CC1|D-LATEST|21"));
    EXPECT_EQ(row("E5"), QStringLiteral("||D-LATEST|21"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT AGE FROM EMPSERV WHERE EMP_NO = 'E1'")).asMoney(), Money::fromCents(199003));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT LEN_OF_SVS_YRS FROM EMPSERV WHERE EMP_NO = 'E1'")).asMoney(), Money::fromCents(173));
    // Status after the career step for a never-paid employee, before it for one paid in the year.
    const int e1career = int(rules_.calls.indexOf(QStringLiteral("career:E1")));
    // indexOf gives -1 for a call that was not made, but N and CC1 in the rows above already show
    // that both calls took place.
    EXPECT_LT(e1career, int(rules_.calls.indexOf(QStringLiteral("status:E1"))));
    EXPECT_LT(int(rules_.calls.indexOf(QStringLiteral("status:E2"))), int(rules_.calls.indexOf(QStringLiteral("career:E2"))));
    EXPECT_FALSE(rules_.calls.contains(QStringLiteral("status:E3")));
    EXPECT_FALSE(rules_.calls.contains(QStringLiteral("status:E5")));
    EXPECT_FALSE(rules_.calls.contains(QStringLiteral("career:E4")));
    // E4 counts as a step though it gets no row: progress follows the employees read, not the rows
    // written.
    EXPECT_EQ(progress_.maximum(), 5);
    EXPECT_EQ(progress_.steps(), 5);
    EXPECT_TRUE(progress_.ended());
    EXPECT_TRUE(prompt_.shown().isEmpty());

    // The same employee a year earlier is refreshed; rows are updated, not added.
    run(QStringLiteral("202412"));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM EMPSERV")), QStringLiteral("5"));
    EXPECT_EQ(row("E4"), QStringLiteral("|CC1|D-LATEST|21"));
    // E2 was paid in 2025, which now lies after the period's year, so the N of the first run is
    // overwritten with E.
    EXPECT_EQ(row("E2"), QStringLiteral("E|CC1|D-LATEST|21"));
}

// A CUSTOMID row replaces the session's code. With the code used here a never-paid employee keeps
// an empty status and the status rule is not asked, where RefreshesTheUsersRows gets N from it.
TEST_P(LoginDataTest, CustomerCodeAndItsStatusException)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (PROGRAM, PARAMETER) VALUES ('CUSTOMID', 'HOLVANE_DRIMSEK')"));
    employee("E1", "1990-03-15", "");
    EXPECT_EQ(run(QStringLiteral("202512"), QStringLiteral("OLD")), customerCoded(QStringLiteral("HOLVANE_DRIMSEK")));
    EXPECT_FALSE(rules_.calls.contains(QStringLiteral("status:E1")));
    EXPECT_EQ(row("E1"), QStringLiteral("|CC1|D-LATEST|21"));
}

// CUSTOM and EMPLOYEE are both empty here, so the walk also has to cope with having no employees.
TEST_P(LoginDataTest, KeepsTheCustomerCodeWithoutSetting)
{
    EXPECT_EQ(run(QStringLiteral("202512"), QStringLiteral("OLD")), customerCoded(QStringLiteral("OLD")));
}

TEST_P(LoginDataTest, OneEmployeesErrorDoesNotStopTheOthers)
{
    employee("E1", "1990-03-15", "");
    employee("E2", "1980-01-01", "");
    rules_.failFor = QStringLiteral("E1");
    run(QStringLiteral("202512"));
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("No leave set-up for E1")});
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM EMPSERV")), QStringLiteral("1"));
    EXPECT_EQ(row("E2"), QStringLiteral("N|CC1|D-LATEST|21"));
}

TEST_P(LoginDataTest, DatabaseErrorUndoesThatEmployeeOnly)
{
    // The refused write of E2 must neither keep part of E2 nor break the
    // transaction the other employees are written in.
    for (const char* e : {"E1", "E2", "E3"}) employee(e, "1990-03-15", "");
    rules_.badColumnFor = QStringLiteral("E2");
    run(QStringLiteral("202512"));
    EXPECT_EQ(prompt_.shown().size(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM EMPSERV")), QStringLiteral("2"));
    EXPECT_EQ(row("E1"), QStringLiteral("N|CC1|D-LATEST|21"));
    EXPECT_EQ(row("E3"), QStringLiteral("N|CC1|D-LATEST|21"));
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(LoginDataTest, SplashGaugeInsteadOfProgressWindow)
{
    for (const char* e : {"E1", "E2", "E3", "E4"}) employee(e, "1990-03-15", "");
    QList<int> gauge;
    db::Query emps(db(), QStringLiteral("SELECT * FROM EMPLOYEE ORDER BY EMP_NO"));
    // With a callback and a count of 4, each employee reports done * 100 / count, so the third
    // gives 3 * 100 / 4 = 75, and progress_ is not started at all.
    dbupgrade::LoginDataParams p{QStringLiteral("U1"), QStringLiteral("202512"), {}, [&](int g) { gauge << g; }, 4};
    dbupgrade::InitializeLoginData(db(), emps, p, rules_, prompt_, progress_);
    EXPECT_EQ(gauge, (QList<int>{25, 50, 75, 100}));
    EXPECT_EQ(progress_.starts(), 0);
}

VELTO_DB_TEST_SUITE(LoginDataTest);

} // namespace
} // namespace velto::test
