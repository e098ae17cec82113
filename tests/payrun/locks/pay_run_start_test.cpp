// What the pay-run form decides before a run: version and year checks,
// the audit text, the existing-record mode, the employee selection and the
// weekly checks; on both engines where the database is read.

#include "common/session/session.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "payrun/cpf_redistribution_run.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "payrun/pay_run_start.h"
#include "payrun/run_form_support.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace pay_run_start_test {

// Checks the decisions made before a pay run, in two groups. The plain tests call the text, mode
// and kind functions with literals and touch no database. The fixture's tests have the tables
// registered and created first, then insert rows and ask the checks and selections about them,
// through a session of user U1 set to May 2024. That session points at the fixture's database, so
// it is released before the base fixture is torn down.
QString q(const char* text) { return QString::fromLatin1(text); }
Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

TEST(PayRunStart, VersionWarnings)
{
    // The first argument is the database's version, the second the application's. The comparison
    // is by amount: 9.8 counts as 9.80, so it is newer than 9.78, and the text shows it with both
    // decimals.
    EXPECT_EQ(VersionWarning(m("9.7"), m("9.78")), q("The application version is 9.78.Please update the database version."));
    EXPECT_EQ(VersionWarning(m("9.8"), m("9.78")), q("The database version is [9.80]. Please use the latest application version."));
    EXPECT_EQ(VersionWarning(m("9.78"), m("9.78")), QString());
}

TEST(PayRunStart, ChoicesAuditTextsAndKinds)
{
    EXPECT_EQ(ExistingRecordMode(ExistingRecords::KeepEntries), q("0"));
    EXPECT_EQ(ExistingRecordMode(ExistingRecords::ClearEntries), q("2"));
    EXPECT_EQ(ExistingRecordMode(ExistingRecords::LeaveAlone), q("3"));
    EXPECT_EQ(InitAuditText(ExistingRecords::KeepEntries, q("ALL")), q("Initilize W/O clearing Pay Record Log [ALL]"));
    EXPECT_EQ(InitAuditText(ExistingRecords::ClearEntries, q("Q1")), q("Initilize with clearing Pay Record Log [Q1]"));
    EXPECT_EQ(InitAuditText(ExistingRecords::LeaveAlone, QString()),
              q("Initilize with do not process earlier selected staff Log []"));

    struct Case { const char* kind; const char* run; const char* result; };
    // A kind that is given wins over the run code, so TIMECLK with run 2 stays TIMECLK. Without
    // one, runs 1 and 5 mean WEEKLY, while E, M and 6 leave the kind empty.
    const Case cases[] = {{"", "1", "WEEKLY"}, {"", "5", "WEEKLY"}, {"", "E", ""}, {"", "M", ""},
                          {"VOLCPF", "E", "VOLCPF"}, {"TIMECLK", "2", "TIMECLK"}, {"", "6", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(RunKindFor(q(c.kind), q(c.run)), q(c.result)) << c.kind << "/" << c.run;
}

class PayRunStartTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        // Only names are passed here, so the registrations above have to come first to supply the
        // definitions.
        createTables({"PAYPARA", "PAYPARA1", "PGRP_TRX", "EMPLOYEE", "EMPSERV"});
        session_ = std::make_unique<common::Session>();
        session_->Db = &db();
        session_->UserId = q("U1");
        session_->setPeriod(q("202405"));
    }
    void TearDown() override
    {
        session_.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<common::Session> session_;
};

TEST_P(PayRunStartTest, YearParametersAndStoredVersion)
{
    // An empty PAYPARA reads as version zero instead of failing.
    EXPECT_TRUE(StoredDatabaseVersion(db()).isZero());
    db::Query::run(db(), q("INSERT INTO PAYPARA (VERSION) VALUES (9.78)"));
    EXPECT_EQ(StoredDatabaseVersion(db()), m("9.78"));

    EXPECT_FALSE(HasYearParameters(session_->TableCoSetup(), session_->PeriodYear));
    // The years on both sides of 2024 must not count: a neighbouring year's parameters do not
    // stand in for the period's own.
    db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR]) VALUES ('2023'), ('2025')"));
    EXPECT_FALSE(HasYearParameters(session_->TableCoSetup(), session_->PeriodYear));
    // A row added after the session first looked is found.
    db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR]) VALUES ('2024')"));
    EXPECT_TRUE(HasYearParameters(session_->TableCoSetup(), session_->PeriodYear));
}

TEST_P(PayRunStartTest, WeekFiveMustExistForRunFive)
{
    db::Query::run(db(), q("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, TOTAL) VALUES "
                           "('WEEKLY', 2024, '202405', 4), ('WEEKLY', 2024, '202406', 5), ('MONTH', 2024, '202407', 5)"));
    try {
        CheckWeekFive(db(), q("202405"), q("5"));
        FAIL() << "four weeks accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), q("Week 5 not defined!"));
    }
    EXPECT_THROW(CheckWeekFive(db(), q("202407"), q("5")), Error);   // another group's week 5
    EXPECT_NO_THROW(CheckWeekFive(db(), q("202406"), q("5")));
    // Four weeks are enough for run 4, so the month that refuses run 5 passes here.
    EXPECT_NO_THROW(CheckWeekFive(db(), q("202405"), q("4")));
}

TEST_P(PayRunStartTest, SelectionOfTheUsersEmployees)
{
    // The rows go in out of order, so the expected lists also prove the sorting by employee
    // number. E2 is the one with HIDE_WAGE set, and a NULL last payment date does not exclude an
    // employee.
    db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIDE_WAGE, LAST_PAYMENT_DATE) VALUES "
                           "('E3', 'C', 'F', NULL), ('E1', 'A', 'F', NULL), ('E2', 'B', 'T', NULL), "
                           "('E4', 'D', 'F', :OLD), ('E5', 'E', 'F', NULL)"),
                   {{q("OLD"), QDate(2022, 12, 31)}});
    for (const char* e : {"E1", "E2", "E3", "E4"})
        db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'U1')"), {{q("E"), q(e)}});
    db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E5', 'U2')"));

    // E4 was last paid before the selection's cut, E5 is another user's.
    EXPECT_EQ(SelectRunEmployees(RunLogonOf(*session_), QString()), (QStringList{q("E1"), q("E2"), q("E3")}));
    session_->HideWage = q("T");
    EXPECT_EQ(SelectRunEmployees(RunLogonOf(*session_), QString()), (QStringList{q("E1"), q("E3")}));
    // HideWage is still T, yet the TIMECLK kind brings E2 back, whom the empty kind has just left
    // out.
    EXPECT_EQ(SelectRunEmployees(RunLogonOf(*session_), q("TIMECLK")), (QStringList{q("E1"), q("E2"), q("E3")}));
    // The supplementary run forms hide the wages; the CPF split utility does not.
    EXPECT_EQ(SelectFormEmployees(RunLogonOf(*session_)), (QStringList{q("E1"), q("E3")}));
    EXPECT_EQ(CpfRedistributionEmployees(RunLogonOf(*session_)), (QStringList{q("E1"), q("E2"), q("E3")}));
    common::SqlFilter onlyB;
    // The text starts with AND because it is added to conditions that are already there.
    onlyB.appendText(q(" AND EMPLOYEE.EMP_NAME = 'B'"));
    // The false lifts the hidden-wage rule, so E2 is found although the session still has HideWage
    // at T.
    EXPECT_EQ(SelectFormEmployees(RunLogonOf(*session_), onlyB, false), (QStringList{q("E2")}));
}

VELTO_DB_TEST_SUITE(PayRunStartTest);

} // namespace pay_run_start_test
