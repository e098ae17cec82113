// The retirement age of all current employees, through the form.
#include "common/forms/TFormGlobalUtil.h"
#include "common/records/retirement_age.h"
#include "common/session/session.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

TEST(RetirementAgeDate, DayBeforeTheBirthday)
{
    EXPECT_EQ(common::RetirementAgeDate(QDate(1964, 2, 29), 63), QDate(2027, 2, 27));
    EXPECT_EQ(common::RetirementAgeDate(QDate(1960, 3, 1), 63), QDate(2023, 2, 28));
    EXPECT_EQ(common::RetirementAgeDate(QDate(1961, 1, 1), 63), QDate(2023, 12, 31));
}

class RetirementAgeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        employee::registerTables();
        setup::registerTables();
        createTables({"EMPLOYEE", "PAYPARA1", "AUDITDET", "AUDITDTL"});
        session_.Db = &db();
        session_.UserId = QStringLiteral("HR1");
        for (const char* y : {"2024", "2025"})
            db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, RETIRE_AGE) VALUES (:Y, 62)"),
                           {{QStringLiteral("Y"), QLatin1String(y)}});
    }

    void TearDown() override
    {
        // The session's audit cursors hold statements of the test database,
        // which the fixture closes: they go first.
        session_.closeDataSets();
        DbTest::TearDown();
    }

    void addEmployee(const char* no, QDate dob, QDate retireDate, QDate termination)
    {
        db::Query::run(db(),
                       QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, DOB, RETIRE_AGE, RETIRE_AGE_DATE, TERMINATION_DATE) "
                                      "VALUES (:E, :D, 62, :R, :T)"),
                       {{QStringLiteral("E"), QLatin1String(no)},
                        {QStringLiteral("D"), dob},
                        {QStringLiteral("R"), retireDate},
                        {QStringLiteral("T"), termination}});
    }

    common::Session session_;
};

TEST_P(RetirementAgeTest, CurrentEmployeesGet63AndChangedDatesAreAudited)
{
    addEmployee("E1", QDate(1964, 2, 29), QDate(2026, 2, 27), QDate());
    addEmployee("E2", QDate(1970, 5, 10), QDate(2033, 5, 9), QDate());       // already right: no audit row
    addEmployee("E3", QDate(1965, 7, 1), QDate(2027, 6, 30), QDate(2024, 1, 31));   // gone: untouched
    ui::ScriptedPrompt prompt;
    common::TFormGlobalUtil form(session_, prompt);
    form.show();

    // Not confirmed: nothing happens.
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_TRUE(form.memo()->toPlainText().isEmpty());
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT RETIRE_AGE FROM EMPLOYEE WHERE EMP_NO = 'E1'")).asInt(), 62);

    form.confirmBox()->setChecked(true);
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_EQ(form.memo()->toPlainText(),
              QStringLiteral("Updating Employee :E1\nUpdating Employee :E2\n- completed -"));
    struct Row {
        const char* no;
        int age;
        QDate date;
    };
    for (const Row& r : {Row{"E1", 63, QDate(2027, 2, 27)}, Row{"E2", 63, QDate(2033, 5, 9)},
                         Row{"E3", 62, QDate(2027, 6, 30)}}) {
        SCOPED_TRACE(r.no);
        db::Query q(db(), QStringLiteral("SELECT RETIRE_AGE, RETIRE_AGE_DATE FROM EMPLOYEE WHERE EMP_NO = :E"));
        q.bind(QStringLiteral("E"), QLatin1String(r.no));
        q.open();
        EXPECT_EQ(q.integer(QStringLiteral("RETIRE_AGE")), r.age);
        EXPECT_EQ(q.date(QStringLiteral("RETIRE_AGE_DATE")), r.date);
    }
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE RETIRE_AGE = 63")).asInt(), 2);
    // One audit entry: E1's old and new date.
    db::Query audit(db(), QStringLiteral("SELECT d.EMPCODE, d.OPERATION, l.FIELD, l.OLD_VALUE, l.NEW_VALUE "
                                         "FROM AUDITDET d JOIN AUDITDTL l ON l.TRNNO = d.TRNNO"));
    audit.open();
    ASSERT_FALSE(audit.eof());
    EXPECT_EQ(audit.text(QStringLiteral("EMPCODE")), QStringLiteral("E1"));
    EXPECT_EQ(audit.text(QStringLiteral("OPERATION")), QStringLiteral("Change Retired Age"));
    EXPECT_EQ(audit.text(QStringLiteral("FIELD")), QStringLiteral("RETIRE_AGE_DATE"));
    EXPECT_EQ(audit.text(QStringLiteral("OLD_VALUE")), QStringLiteral("27/02/2026"));
    EXPECT_EQ(audit.text(QStringLiteral("NEW_VALUE")), QStringLiteral("27/02/2027"));
    audit.next();
    EXPECT_TRUE(audit.eof());
    EXPECT_TRUE(prompt.texts().isEmpty());
}

VELTO_DB_TEST_SUITE(RetirementAgeTest);

} // namespace
} // namespace velto::test
