/*
 * Runs the making and resetting of employee passwords against a real test database. The characters
 * a random password may use come from PAYPARA.VALID_CHARS, and the customer's codes decide whether
 * one of them is required, so the tests vary both. The last test resets a portal password and then
 * reads the employee row and its history row back through separate queries.
 */
#include "support/qt_print.h"
#include "common/session/cipher.h"
#include "common/session/customer_profile.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

using namespace velto::common;
using velto::db::Query;
using velto::db::Table;
using velto::db::TableDef;

namespace {

class EmployeePasswords : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The table definitions are registered before createTables, which is given nothing but
        // their names.
        velto::setup::registerTables();
        velto::employee::registerTables();
        createTables({"PAYPARA", "EMPLOYEE"});
    }
    void checkShape(const QString& pwd, const QString& valid, bool needSpecial)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so a loop goes on
        // with its next password.
        ASSERT_EQ(pwd.size(), 8) << pwd.toStdString();
        EXPECT_TRUE(HasDigit(pwd) && HasUpperCaseLetter(pwd) && HasLowerCaseLetter(pwd)) << pwd.toStdString();
        if (needSpecial) {
            EXPECT_TRUE(HasCharFrom(pwd, valid)) << pwd.toStdString();
        }
        for (QChar c : pwd)
            EXPECT_TRUE(QString::fromLatin1(RandomPasswordLetters).contains(c) || valid.contains(c)) << pwd.toStdString();
        EXPECT_FALSE(pwd.contains(QLatin1Char('0')) || pwd.contains(QLatin1Char('I')) || pwd.contains(QLatin1Char('O')));
    }
};

TEST_P(EmployeePasswords, RandomPasswordsFollowTheCompanyCharacters)
{
    Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (VALID_CHARS) VALUES ('#!')"));
    CustomerProfile customer;
    // The passwords are random, so a single draw could meet the rule by luck; many draws make a
    // broken rule show.
    for (int i = 0; i < 200; ++i)
        checkShape(GenerateRandomPassword(db(), customer), QStringLiteral("#!"), true);

    // The STDPWD code lifts the need for a special character but does not forbid one, so
    // checkShape still accepts # and !.
    customer = CustomerProfile({.customId2 = QStringLiteral("STDPWD")});
    bool sawPlain = false;
    for (int i = 0; i < 300; ++i) {
        const QString p = GenerateRandomPassword(db(), customer);
        checkShape(p, QStringLiteral("#!"), false);
        sawPlain = sawPlain || !HasCharFrom(p, QStringLiteral("#!"));
    }
    EXPECT_TRUE(sawPlain);   // no special character required

    velto::ui::ScriptedPrompt sp;
    EXPECT_TRUE(MakeEmployeePassword(db(), customer, Table(db(), QStringLiteral("EMPLOYEE")), 2, false, sp).isEmpty());
}

TEST_P(EmployeePasswords, WithoutTheColumnTheDefaultSetApplies)
{
    // The table is made again without VALID_CHARS. A missing column is no error here and brings in
    // the default set.
    db().dropTable(QStringLiteral("PAYPARA"));
    db().execScript(QStringLiteral("CREATE TABLE PAYPARA (VERSION NUMERIC(19,4))"));
    CustomerProfile customer;
    for (int i = 0; i < 100; ++i)
        checkShape(GenerateRandomPassword(db(), customer), DefaultValidChars(), true);
}

TEST_P(EmployeePasswords, EmptyCharacterSetCannotSatisfyTheRule)
{
    // A column that is there but empty does not fall back to the default set. One special
    // character is then required and none is on offer, so the call throws; a customer without that
    // requirement still gets a password.
    Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (VALID_CHARS) VALUES ('')"));
    CustomerProfile customer;
    EXPECT_THROW(GenerateRandomPassword(db(), customer), velto::Error);
    customer = CustomerProfile({.customerId = QStringLiteral("DRUVAK")});
    checkShape(GenerateRandomPassword(db(), customer), QString(), false);
}

TEST_P(EmployeePasswords, PortalPasswordResetKeepsHistory)
{
    velto::ui::ScriptedPrompt sp;
    // The fixture does not create PASSSAVE, so the test makes it with the three columns checked
    // below.
    db().createTable(TableDef(QStringLiteral("PASSSAVE"), {{"ID", 'C', 12}, {"PASSWORD", 'C', 30}, {"CHANGE_DATE", 'Y'}}, {}));
    Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, NEW_IC, DOB) VALUES ('E1', 'S7654321A', :D)"),
               {{QStringLiteral("D"), QDate(1979, 12, 25)}});
    Table emp(db(), QStringLiteral("EMPLOYEE"));
    emp.setIndex(QStringLiteral("EMPLOYEE"));
    emp.open();
    Table history(db(), QStringLiteral("PASSSAVE"));
    history.open();
    // One second is taken off so that a database which stores times without fractions still passes
    // the comparison.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ResetEmployeePortalPassword(emp, history, true, sp);
    // The value is read by a fresh query and not from emp, which proves that the change was
    // written to the database. S7654321A and 25 December 1979 give 321A25Dec1979.
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT E_PASS FROM EMPLOYEE WHERE EMP_NO = 'E1'")).asString(),
              QStringLiteral("321A25Dec1979"));
    Query h(db(), QStringLiteral("SELECT * FROM PASSSAVE"));
    h.open();
    EXPECT_EQ(h.text(QStringLiteral("ID")), QStringLiteral("E1"));
    EXPECT_EQ(h.text(QStringLiteral("PASSWORD")), QStringLiteral("321A25Dec1979"));
    EXPECT_GE(h.value(QStringLiteral("CHANGE_DATE")).asDateTime(), before);
    EXPECT_TRUE(sp.shown().isEmpty());
}

// GoogleTest runs TEST_P cases once their suite is instantiated; this line has to stay with the
// suite, or the tests above would not run.
VELTO_DB_TEST_SUITE(EmployeePasswords);

} // namespace
